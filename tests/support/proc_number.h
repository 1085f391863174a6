#pragma once
// A number from a "Name: value [unit]" line of a file under /proc (a process's io counters, its status).

#include <QByteArray>
#include <QFile>
#include <QString>

namespace sonavi::test {

// -1 when the file or the line cannot be read.
inline qint64 procNumber(const QString& file, const QByteArray& field)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : in.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace sonavi::test
