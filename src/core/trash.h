#pragma once
// The user's trash, checked: QFile::moveToTrash answers success where it could not write the info file that lets
// a trash restore the file (on a full disk), so its work is checked and undone when it is not whole.

#include <QString>

namespace sonavi {

// Moves the file at path into the trash; false, with the file back at path and the reason, when the file or its
// info file did not arrive whole. trashed, when given, takes where the file went.
bool moveToTrashChecked(const QString& path, QString* error = nullptr, QString* trashed = nullptr);
// Puts a file that moveToTrashChecked moved back at path and drops its info file; false when it cannot.
bool restoreFromTrash(const QString& trashed, const QString& path);

} // namespace sonavi
