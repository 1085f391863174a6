#pragma once
// "Sonavi als Standard-Player verwenden": the running program becomes the user's default player for MP3
// and Ogg Vorbis files, through a desktop entry in the user's applications folder and the defaults of the
// user's mimeapps.list. Nothing undoes it.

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
// mimeapps.list content with the program as default for the media types; other lines stay as they were.
QString withDefaultApplications(const QString& mimeapps);

// Writes the desktop entry, the icon and the defaults for programPath; false when a file could not be
// written (the others are still tried).
bool registerFileTypes(const QString& programPath);
// The button's click: the association for the running program; nothing is shown.
void AlsStandardPlayer();

} // namespace sonavi
