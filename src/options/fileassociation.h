#pragma once
// "Sonavi als Standard-Player verwenden": the running program becomes the user's default player for MP3
// and Ogg Vorbis files, through a desktop entry in the user's applications folder and the defaults of the
// user's mimeapps.list. Nothing undoes it; a file that could not be written is said.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sonavi {

inline const QString kDesktopFileName = QStringLiteral("sonavi.desktop");

// The media types whose default becomes the program: audio/mpeg, audio/ogg and audio/x-vorbis+ogg.
const QStringList& associatedMediaTypes();

// The Exec value for the program: its path quoted where the desktop entry rules require it, then " %f".
QString desktopExecValue(const QString& programPath);
// The whole desktop entry.
QString desktopEntryText(const QString& programPath);
// mimeapps.list content with the program as default for the media types in every group of defaults (one is added
// where there is none); every other byte stays as it was.
QByteArray withDefaultApplications(const QByteArray& mimeapps);

// Writes the desktop entry, the icon and the defaults for programPath (the others are still tried where one
// fails): "" when all were written, else a line for each file that was not, with its name and why. Reads and writes
// the user's files: not for the window's thread.
QString registerFileTypes(const QString& programPath);
// What the options window says when failures is not "".
QString fileAssociationFailureText(const QString& failures);

} // namespace sonavi
