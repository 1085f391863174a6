/*
 * Provides temporary paths, exclusive file creation and a checksum, with failures reported as an
 * empty string or false.
 */
#include "util/discutil.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace discwright {

QString GetTempDir()
{
    QString dir = QDir::tempPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

bool PathExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString MakePrivateTempDir(const QString& parent)
{
    QByteArray pattern = QFile::encodeName(QDir(parent).filePath(QStringLiteral("discwright-XXXXXX")));
    // mkdtemp replaces the X characters in the buffer itself, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data()))
        return {};
    return QFile::decodeName(pattern);
}

bool CreateFileExclusive(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

quint16 Crc16(const QByteArray& data)
{
    quint16 crc = 0;
    for (const char c : data) {
        // Each byte enters at the high end: a single 01h shifts up to 8000h in seven steps, and
        // the eighth yields 1021h.
        crc ^= quint16(quint8(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

} // namespace discwright
