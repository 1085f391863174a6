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

} // namespace sonavi
