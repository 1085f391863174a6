/*
 * Converts text to and from the one-byte form the image uses, and reduces identifiers to an
 * allowed character set. Going to bytes and back shows what a name looks like on the disc, which
 * imageText does in one step.
 */
#include "isotext.h"

#include <QList>

#include <array>

namespace discwright {

namespace {

// Windows-1252 codes 0x80..0x9F; the five unassigned codes keep their C1 control code point.
constexpr std::array<char16_t, 32> kCp1252High {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D,
    0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x009D, 0x017E, 0x0178};

char imageByteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The position in the table gives the byte: U+20AC is at index 0 and becomes 0x80.
    for (size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == c)
            return static_cast<char>(0x80 + i);
    return '_';
}

QString keepOnly(const QString& text, QLatin1StringView allowed)
{
    QString result;
    // Characters outside the set are dropped, not replaced, so "a b" filtered as a name gives
    // "AB", and the result can be empty.
    for (QChar c : text.toUpper())
        if (allowed.contains(c))
            result.append(c);
    return result;
}

} // namespace

QByteArray toImageBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Going through UCS-4 joins surrogate pairs, so an emoji becomes one "_" and not two.
    for (const uint c : text.toUcs4())
        bytes.append(imageByteOf(c));
    return bytes;
}

QString fromImageBytes(const char* data, qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i) {
        // A plain char may be signed, which would make bytes from 0x80 up negative and miss the
        // table.
        const auto b = static_cast<unsigned char>(data[i]);
        text[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

QString fromImageBytes(const QByteArray& bytes)
{
    return fromImageBytes(bytes.constData(), bytes.size());
}

QString imageText(const QString& text)
{
    return fromImageBytes(toImageBytes(text));
}

QString FilterACharacters(const QString& text)
{
    return keepOnly(text, QLatin1StringView("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _!\"%&'()*+,-./:;<=>?"));
}

QString FilterNameCharacters(const QString& text)
{
    return keepOnly(text, QLatin1StringView("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_.-"));
}

} // namespace discwright
