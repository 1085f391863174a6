/*
 * Names a sound file's format from its content and works out its average bit rate. readSoundHead
 * fetches the first bytes after any ID3v2 tag, and containerName compares them with known
 * signatures; isModuleName then picks out the tracker formats among its results. An unreadable
 * file gives an empty head, and that an empty name. formatCaption is a separate way to a name,
 * from the tag library's format code.
 */
#include "decks/titleformat.h"

#include "platform/tags/tagfile.h"

#include <QFile>

namespace sonavi {

namespace {

constexpr qint64 kHeadBytes = 1084; // a MOD names its channels at 1080

bool at(const QByteArray& head, qsizetype offset, QByteArrayView magic)
{
    // The length is checked first because sliced requires a range within the data.
    return head.size() >= offset + magic.size() && QByteArrayView(head).sliced(offset, magic.size()) == magic;
}

QString oggName(const QByteArray& head)
{
    // The first page holds the first stream's first packet, after 26 bytes of header and the segment table.
    if (head.size() < 27)
        return QStringLiteral("OGG");
    // Byte 26 holds the number of table entries, one byte each: with one entry the packet starts
    // at 28. The cast keeps counts above 127 from turning negative.
    const qsizetype packet = 27 + quint8(head[26]);
    if (at(head, packet, "OpusHead"))
        return QStringLiteral("OPUS");
    // The literal is split because F is a hex digit and would otherwise become part of the escape.
    if (at(head, packet, "\x7F" "FLAC"))
        return QStringLiteral("FLAC");
    return QStringLiteral("OGG");
}

bool modSignature(const QByteArray& head)
{
    // Also guarantees that the tag has all four bytes, which the index accesses below need.
    if (head.size() < kHeadBytes)
        return false;
    const QByteArray tag = head.mid(1080, 4);
    for (const char* known : {"M.K.", "M!K!", "M&K!", "FLT4", "FLT8", "CD81", "OKTA", "OCTA", "FA04", "FA06", "FA08"})
        if (tag == known)
            return true;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // "6CHN", "8CHN", "16CH", "32CN"
    return (digit(tag[0]) && tag.mid(1) == "CHN") || (digit(tag[0]) && digit(tag[1]) && (tag.mid(2) == "CH" || tag.mid(2) == "CN"));
}

} // namespace

QString formatCaption(qint16 formatCode)
{
    switch (formatCode) {
    case platform::tags::FormatOggVorbis:
        return QStringLiteral("OGG");
    case platform::tags::FormatWav:
        return QStringLiteral("WAV");
    case platform::tags::FormatFlac:
        return QStringLiteral("FLAC");
    // Every other code is captioned MP3, unknown ones included.
    default:
        return QStringLiteral("MP3");
    }
}

QString containerName(const QByteArray& head)
{
    if ((at(head, 0, "RIFF") || at(head, 0, "RIFX") || at(head, 0, "RF64")) && at(head, 8, "WAVE"))
        return QStringLiteral("WAV");
    if (at(head, 0, "FORM")) {
        if (at(head, 8, "AIFF") || at(head, 8, "AIFC"))
            return QStringLiteral("AIFF");
        if (at(head, 8, "8SVX"))
            return QStringLiteral("8SVX");
        if (at(head, 8, "16SV"))
            return QStringLiteral("16SV");
        return {};
    }
    if (at(head, 0, "fLaC"))
        return QStringLiteral("FLAC");
    if (at(head, 0, "OggS"))
        return oggName(head);
    if (at(head, 0, "Extended Module: "))
        return QStringLiteral("XM");
    if (at(head, 0, "IMPM"))
        return QStringLiteral("IT");
    if (at(head, 44, "SCRM"))
        return QStringLiteral("S3M");
    if (modSignature(head))
        return QStringLiteral("MOD");
    // Tested last because eleven set bits are the weakest evidence: FF FB passes, as FB & E0 is
    // E0.
    if (head.size() >= 2 && quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0)
        return QStringLiteral("MP3");
    return {};
}

bool isModuleName(const QString& name)
{
    return name == QLatin1String("MOD") || name == QLatin1String("XM") || name == QLatin1String("S3M")
           || name == QLatin1String("IT");
}

std::optional<int> averageKbps(qint64 fileBytes, qint64 frames, int rate)
{
    if (fileBytes <= 0 || frames <= 0 || rate <= 0)
        return std::nullopt;
    // Bits divided by the playing time, frames / rate: 4000000 bytes with 11025000 frames at 44100
    // last 250 s and give 128. Fractions are cut off, and the double arithmetic keeps the product
    // from overflowing an integer.
    return int(double(fileBytes) * 8.0 * rate / double(frames) / 1000.0);
}

QByteArray readSoundHead(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray head = file.read(kHeadBytes);
    // An ID3v2 tag in front: its size is 28 bits in four bytes of seven, plus a footer when flagged.
    if (head.size() >= 10 && head.startsWith("ID3")) {
        qint64 size = 0;
        for (int i = 6; i < 10; ++i)
            size = size * 128 + (quint8(head[i]) & 0x7F);
        // The stored size leaves out the tag's own 10-byte header. Size bytes 0, 0, 2, 1 give 2 *
        // 128 + 1 = 257, so the sound starts at 267, or at 277 with a footer.
        size += 10;
        if (quint8(head[5]) & 0x10)
            size += 10;
        if (!file.seek(size))
            return {};
        head = file.read(kHeadBytes);
    }
    return head;
}

} // namespace sonavi
