#pragma once
// The user's trash as the desktops share it (the freedesktop.org trash): the info file that lets a trash restore the
// file is made first, under a name no other file of the trash has, then the file is renamed into the trash. Qt's
// own move tries the info file's names for as long as its creation fails (on a file system without a free inode,
// for ever); this one gives up at once on any failure but a name in use, and after a bounded number of names.
// Every step looks at a user's path: not for the window's thread.

#include <QString>

namespace sonavi {

// Moves the file at path into the trash of its file system (the home trash where the data home lies on the same);
// false, with the file whole where it was and nothing of it left in the trash, when it cannot: error then takes the
// reason in the user's words. trashed, when given, takes where the file went.
bool moveToTrashChecked(const QString& path, QString* error = nullptr, QString* trashed = nullptr);
// Puts a file that moveToTrashChecked moved back at path and drops its info file; false when it cannot (a file
// stands at path again).
bool restoreFromTrash(const QString& trashed, const QString& path);

} // namespace sonavi
