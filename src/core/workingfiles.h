#pragma once
// Files the program finishes under a temporary name beside their target and then renames over it: the mode
// the finished file gets, and the names of the program's own working files.

#include <QString>

namespace sonavi {

// Gives file the mode target has, or, when there is no target yet, the mode a file newly created by this
// process gets (0666 less the umask): a temporary file is made for the owner alone. False when the mode
// cannot be set.
bool giveTargetMode(const QString& file, const QString& target);

// A template for a working file of target (its "XXXXXX" to be replaced by QTemporaryFile): hidden, marked as
// the program's own, in target's folder, with target's extension for whatever reads the file as it grows.
// The name stays within the file system's 255 bytes.
QString workingFileTemplate(const QString& target);
// Whether a file name is that of one of the program's working files.
bool isWorkingFileName(const QString& name);
// Whether a file name is that of a working file of target.
bool isWorkingFileOf(const QString& name, const QString& target);

// The file a write to path changes: the file a link leads to, else path itself.
QString fileBehindLinks(const QString& path);
// A new, empty working file of target for this process or another program to write into (named after
// workingFileTemplate, readable by the owner alone until it is finished); "" when it cannot be made.
QString createWorkingFile(const QString& target);
// Puts the finished working file in target's place in one rename, with the mode giveTargetMode gives it;
// false, with target as it was and the working file still there, when it cannot (a name holding a NUL or
// half a surrogate pair too: the file system would get another name).
bool replaceByWorkingFile(const QString& working, const QString& target);
// The same where no file stands at target: false, with whatever appeared there kept, when one does.
bool placeWorkingFile(const QString& working, const QString& target);
// Removes the working files of target that killed runs left beside it: regular files whose names
// isWorkingFileOf gives to target, and nothing else.
void removeWorkingFilesOf(const QString& target);

} // namespace sonavi
