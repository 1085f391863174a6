// A file's bytes, and little-endian integers for building file fixtures.
#pragma once

#include "core/filewrites.h"
#include "support/events_until.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

namespace sonavi::test {

// The whole file, once the writes the program handed over beside the window are done; empty when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    waitForWritesBeside(kGenerousWait);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

} // namespace sonavi::test
