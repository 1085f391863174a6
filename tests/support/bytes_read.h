// What this process has read so far, for tests that count a routine's reading instead of timing it.
#pragma once

#include <QByteArray>
#include <QFile>

namespace sonavi::test {

// All bytes this process has read (Linux counts them per process); -1 where it cannot tell.
inline qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace sonavi::test
