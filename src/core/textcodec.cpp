/*
 * Converts between text and file bytes, with one table serving both directions of Windows-1252.
 * The encoding is decided for a whole byte string at once, so a single invalid sequence turns all
 * of it over to Windows-1252. The three cut functions all end in cutUtf8.
 */
#include "core/textcodec.h"

#include <QStringDecoder>

namespace sonavi {

namespace {
// Windows-1252 codes 0x80..0x9F; the unassigned ones keep their C1 control code point.
const char16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QByteArray toSystemBytes(const QString& text) { return text.toUtf8(); }

QString fromWindows1252(const QByteArray& bytes)
{
    QString result;
    result.reserve(bytes.size());
    // Where char is signed, byte 0x80 would arrive as -128 without the cast, miss the table and
    // give U+0080 instead of the euro sign.
    for (char b : bytes)
        result.append(windows1252Char(static_cast<unsigned char>(b)));
    return result;
}

QString fromSystemBytes(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs only on conversion to QString, so hasError has to be asked after this
    // line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return fromWindows1252(bytes);
    return text;
}

QByteArray cutToBytes(const QString& text, int maxBytes) { return cutUtf8(text.toUtf8(), maxBytes); }

QByteArray cutUtf8(const QByteArray& utf8, int maxBytes)
{
    QByteArray bytes = utf8;
    if (bytes.size() <= maxBytes)
        return bytes;
    // "aü" is 61 C3 BC: with maxBytes 2, bytes[2] is a continuation byte, so the cut moves to 1
    // and leaves "a". A negative maxBytes gives an empty result.
    int end = std::max(0, maxBytes);
    // Step back over continuation bytes so that no character is split.
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    return bytes;
}

QString cutTextToBytes(const QString& text, int maxBytes) { return QString::fromUtf8(cutToBytes(text, maxBytes)); }

int windows1252Code(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // U+20AC is found at index 0 and gives 0x80, while U+0080 is not in the table and gives -1.
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] == u)
            return 0x80 + i;
    return -1;
}

QChar windows1252Char(int code)
{
    if (code >= 0x80 && code <= 0x9F)
        return QChar(kHighTable[code - 0x80]);
    return QChar(static_cast<char16_t>(code & 0xFF));
}

} // namespace sonavi
