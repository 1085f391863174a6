// Building blocks of the expected bytes of fixed-width record files.
#pragma once

#include <QByteArray>

namespace sonavi::test {

// text padded with blanks to width bytes.
inline QByteArray field(const QByteArray& text, int width) { return text + QByteArray(width - text.size(), ' '); }
// A little-endian 16-bit integer.
inline QByteArray int16(int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); }

} // namespace sonavi::test
