#pragma once
// Finding the audio files of the import window: one folder alone, or a folder tree in the two scan
// orders. Names are sorted, letter case ignored first; symbolic links to folders are never entered, so
// a link loop ends. The program's own working files are never listed. Folders are given and returned with a
// trailing "/".

#include <QString>
#include <QStringList>
#include <functional>

namespace sonavi {

// The extension test: the last four characters of name, in lower case, are ".mp3" or ".ogg".
bool isImportExtension(const QString& name);

// Text of an import row: the file name without folder and extension.
QString importRowText(const QString& path);

// folder with a trailing "/" (nothing added to an empty text).
QString withTrailingSlash(const QString& folder);

// The standard scan refuses a folder text that names no absolute folder (such as the design text
// "bitte warten ...").
bool isScanFolderText(const QString& text);

// Whether folder is there to be listed (a look at the disk: beside the window).
bool isImportFolder(const QString& folder);

// Full paths of the audio files directly in folder, sorted by name; those of undecodableAudioFiles go to
// undecodable when it is given.
QStringList listAudioFiles(const QString& folder, QStringList* undecodable = nullptr);

// Audio files directly in folder whose names are not valid UTF-8, sorted by name: the program cannot
// name them to the file system, and the folder listing of Qt leaves them out. Each path shows U+FFFD
// in place of the bytes that are no UTF-8.
QStringList undecodableAudioFiles(const QString& folder);
// Why the import refuses such a file.
QString undecodableNameReason();

// Called with each folder a scan enters (standard scan) or finds (alternative scan); the window
// shows it in its status line and lets pending events run.
using FolderVisit = std::function<void(const QString& folder)>;

// Standard scan: every file path of the tree, depth-first, a folder's files before those of its
// subfolders; the audio files among them, in that order. The audio files with names that are no
// UTF-8 go to undecodable when it is given, in the same order.
QStringList scanFolderTree(const QString& folder, const FolderVisit& visit = {}, QStringList* undecodable = nullptr);

// Alternative scan, first step: folder and every folder below it, each before the ones below it.
QStringList scanSubFolders(const QString& folder, const FolderVisit& visit = {});

} // namespace sonavi
