#pragma once
// Why a write failed, in the user's words: what the system, SQLite or Qt said (in English) turned into German
// where the cause is one the user can act on. A full disk is always named as such.

#include <QString>

class QFileDevice;
class QSqlError;

namespace sonavi {

// The words for a system error code (errno): ENOSPC and EDQUOT "Der Datenträger ist voll", and so on.
QString systemErrorText(int code);
// The same for a file that could not be made in folder: a disk with room but none for another file (no free
// inode) is named as such, not as full.
QString createErrorText(int code, const QString& folder);
// The words for what the system, SQLite or Qt said: a known cause in German, anything else as it stands.
QString germanErrorText(const QString& said);
QString fileErrorText(const QFileDevice& file);
QString sqlErrorText(const QSqlError& error);

// Why writes into the file at path stopped short, where the writer (a library) did not say: one more block is
// written at its end and the system's answer turned into words. For a file about to be dropped.
QString whyWriteStopped(const QString& path);

// "Der Datenträger ist voll" where the file system that holds path has no room left for this process, else "": for
// a program that stopped writing without saying why. A look at the file system, not for the window's thread.
QString diskFullAt(const QString& path);

// Whether what was said means a full disk.
bool isDiskFullText(const QString& said);

} // namespace sonavi
