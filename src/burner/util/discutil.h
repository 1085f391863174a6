#pragma once
// Small helpers the writer and the control share.

#include <QString>

namespace discwright {

// The system's temporary folder with a trailing separator.
QString GetTempDir();
bool PathExists(const QString& path);
// A new folder only this user can enter (mode 700) below parent; "" when it cannot be made.
QString MakePrivateTempDir(const QString& parent);
// Creates the file exclusively (mode 600); false when it exists already or cannot be made.
bool CreateFileExclusive(const QString& path);
// CRC-16, polynomial 1021h, start value 0, no reflection.
quint16 Crc16(const QByteArray& data);

} // namespace discwright
