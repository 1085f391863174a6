#pragma once
// Files the program finishes under a temporary name beside their target and then renames over it: the mode
// the finished file gets, the names of the program's own working files, and their making, noted so that what a
// killed run leaves can be told from the user's files.

#include <QString>
#include <functional>

namespace sonavi {

class LeftoverNote;

// Gives file what target has (owner where allowed, group, mode, ACL and other extended attributes:
// fileattributes.h), or, when there is no target yet, the mode a file newly created by this process gets (0666 less
// the umask; in a folder with a default ACL what the folder gave it). False when that cannot be set.
bool giveTargetMode(const QString& file, const QString& target);

// The name of a working file of target, "XXXXXX" where its six random letters or digits go: hidden, named as the
// program's own (the name alone proves nothing: a user may give a file any name), in target's folder, with target's
// extension for whatever reads the file as it grows. The name stays within the file system's 255 bytes.
QString workingFileTemplate(const QString& target);
// Whether a file name is that of one of the program's working files.
bool isWorkingFileName(const QString& name);
// Whether a file name is that of a working file of target.
bool isWorkingFileOf(const QString& name, const QString& target);

// The file a write to path changes: the file a link leads to, else path itself; path where its links go round in a
// loop or too deep (a write there is refused: replaceByWorkingFile).
QString fileBehindLinks(const QString& path);
// Makes a new file, with mode (less the umask; readable by the owner alone by default), named before + six random
// letters or digits + after, and gives its path ("" when none can be made). prepare(fd, path) runs with the file
// open; where the system allows (Linux' O_TMPFILE) the file gets its name only after it, so that a kill in between
// leaves nothing under that name.
QString makeNewFile(const QString& before, const QString& after,
                    const std::function<bool(int fd, const QString& path)>& prepare, int mode = 0600);
// A new, empty working file of target for this process or another program to write into (named after
// workingFileTemplate; readable by the owner alone until it is finished where it replaces a file, else with the
// rights the folder grants a new file), noted in note before it has its name: what a killed run leaves of it is
// told by what it is, not by its name. "" when it cannot be made.
QString createWorkingFile(const QString& target, LeftoverNote& note);
// Puts the finished working file in target's place in one rename, with what giveTargetMode gives it;
// false, with target as it was and the working file still there, when it cannot (a name holding a NUL or
// half a surrogate pair too: the file system would get another name; a link at target, ELOOP).
bool replaceByWorkingFile(const QString& working, const QString& target);
// The same where no file stands at target: false, with whatever appeared there kept, when one does.
bool placeWorkingFile(const QString& working, const QString& target);
// Renames from to to where nothing stands at to, in one step where the file system can; false, with errno set (EEXIST
// where something stands there), when it cannot.
bool renameWithoutReplacing(const QString& from, const QString& to);

} // namespace sonavi
