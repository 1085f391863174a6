#pragma once
// Four-character tag identifiers (ID3v2 frames, RIFF INFO chunks, MP4 items) cross the tag library as a
// long with the first character in the most significant byte: "TALB" is 0x54414C42.

#include <QByteArray>
#include <QtGlobal>

namespace sonavi::platform::tags {

constexpr qint32 frameId(const char (&id)[5])
{
    return qint32((quint32(quint8(id[0])) << 24) | (quint32(quint8(id[1])) << 16)
                  | (quint32(quint8(id[2])) << 8) | quint32(quint8(id[3])));
}

inline QByteArray frameIdText(qint32 id)
{
    const quint32 v = quint32(id);
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

} // namespace sonavi::platform::tags
