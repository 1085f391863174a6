#include "support/hostiletagfiles.h"

#include "support/tag_fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <sys/stat.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace sonavi::test {

namespace {

QByteArray le(quint64 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The CRC of an Ogg page (polynomial 0x04C11DB7, not reflected), over the page with its CRC field zero.
quint32 oggCrc(const QByteArray& bytes, quint32 crc = 0)
{
    static const auto table = [] {
        std::array<quint32, 256> t {};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 r = i << 24;
            for (int b = 0; b < 8; ++b)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    for (const char c : bytes)
        crc = (crc << 8) ^ table[((crc >> 24) ^ uchar(c)) & 0xFF];
    return crc;
}

QByteArray oggPageHead(quint8 flags, quint32 sequence, const QByteArray& lacing)
{
    return QByteArray("OggS", 4) + char(0) + char(flags) + le(0, 8) + le(0x50A0, 4) + le(sequence, 4) + le(0, 4)
           + char(lacing.size()) + lacing;
}

// A FLAC file of a 3-second tone: "fLaC", then the stream information block (4-byte head, 34 bytes) that
// every FLAC file starts with, and the tone's other blocks and frames. Empty when flac fails.
QByteArray toneFlac()
{
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.flac"));
    const QByteArray flac = makeFlac(tone, 44100, 2, 3.0) ? readFile(tone) : QByteArray();
    return flac.size() >= 42 && flac.startsWith("fLaC") && (flac[4] & 0x7F) == 0 ? flac : QByteArray();
}

} // namespace

bool writeFlacWithEmptyPadding(const QString& path, qint64 blocks)
{
    const QByteArray flac = toneFlac();
    if (flac.isEmpty())
        return false;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray streamInfo = flac.mid(4, 38);
    streamInfo[0] = char(0); // more blocks follow
    out.write("fLaC");
    out.write(streamInfo);
    QByteArray chunk;
    for (int i = 0; i < 1 << 18; ++i)
        chunk += QByteArray("\x01\0\0\0", 4);
    for (qint64 left = blocks; left > 0;) {
        const qint64 n = qMin<qint64>(left, 1 << 18);
        if (out.write(chunk.constData(), n * 4) != n * 4)
            return false;
        left -= n;
    }
    // The tone's own blocks and frames follow as they were; where the stream information was the last block,
    // a last padding block ends the metadata.
    if ((flac[4] & 0x80) != 0)
        out.write(QByteArray("\x81\0\0\0", 4));
    return out.write(flac.mid(42)) == flac.size() - 42;
}

bool writeFlacWithWrappingCommentField(const QString& path)
{
    const QByteArray flac = toneFlac();
    if (flac.isEmpty())
        return false;
    QByteArray image = makeJpeg();
    image += QByteArray((1 << 20) - image.size(), 'j');
    const QByteArray mime("image/jpeg");
    const auto be = [](quint32 v) { return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v); };
    const QByteArray picture = be(3) + be(quint32(mime.size())) + mime + be(0) + be(16) + be(12) + be(24) + be(0)
                               + be(quint32(image.size())) + image;
    const QByteArray field = "METADATA_BLOCK_PICTURE=" + picture.toBase64();
    // The second field's length sits at `second`; the position behind it, modulo 4 GiB, is the first field's.
    const qint64 second = 12 + field.size();
    const qint64 size = second + 4;
    const quint32 count = quint32((size - 8) / 4);
    const QByteArray comment = le(0, 4) + le(count, 4) + le(quint64(field.size()), 4) + field
                               + le(quint64((qint64(1) << 32) + 8 - second - 4), 4);
    QByteArray streamInfo = flac.mid(4, 38);
    streamInfo[0] = char(0);
    const QByteArray block = QByteArray(1, char(4)) + char(comment.size() >> 16) + char(comment.size() >> 8)
                             + char(comment.size()) + comment;
    QFile out(path);
    const QByteArray bytes = "fLaC" + streamInfo + block + flac.mid(42);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

bool writeMp3WithApeClaimingTheRest(const QString& path, qint64 size)
{
    if (!makeMp3(path, 44100, 2, {}, 3.0))
        return false;
    QFile out(path);
    const qint64 sound = out.size();
    if (size < sound + 32 || size - sound > 0xFFFFFFFF || !out.open(QIODevice::ReadWrite) || !out.resize(size - 32))
        return false;
    // Version 2.0, the size of items and footer, a million items, no header.
    const QByteArray footer = QByteArray("APETAGEX") + le(2000, 4) + le(quint64(size - sound), 4) + le(1000000, 4)
                              + le(0, 4) + QByteArray(8, '\0');
    return out.seek(size - 32) && out.write(footer) == 32;
}

bool writeMp3WithZeroTail(const QString& path, qint64 size)
{
    if (!makeMp3(path, 44100, 2, {"-b", "128", "-t"}, 3.0))
        return false;
    {
        TagLib::MPEG::File file(QFile::encodeName(path).constData());
        file.ID3v2Tag(true)->setTitle("Nullen");
        if (!file.save(TagLib::MPEG::File::ID3v2))
            return false;
    }
    return QFile(path).size() < size && QFile(path).resize(size);
}

bool writeWithZeroTail(const QString& path, const QByteArray& head, qint64 size, const QByteArray& tail)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(head) == head.size()
           && out.resize(size - tail.size()) && out.seek(size - tail.size()) && out.write(tail) == tail.size();
}

bool sparseFilesWork(const QString& folder)
{
    const QString path = folder + QStringLiteral("/sparse-probe");
    QFile probe(path);
    struct stat info {};
    const bool sparse = probe.open(QIODevice::WriteOnly) && probe.resize(qint64(64) << 20) && ::stat(QFile::encodeName(path).constData(), &info) == 0
                        && qint64(info.st_blocks) * 512 < (qint64(1) << 20);
    QFile::remove(path);
    return sparse;
}

bool writeOggWithLongCommentPacket(const QString& path, OggCodec codec, qint64 bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool opus = codec == OggCodec::Opus;
    // The identification header: 2 channels, 48 kHz Opus or 44.1 kHz Vorbis.
    const QByteArray id = opus ? QByteArray("OpusHead") + char(1) + char(2) + le(312, 2) + le(48000, 4) + le(0, 2) + char(0)
                               : QByteArray("\x01vorbis") + le(0, 4) + char(2) + le(44100, 4) + le(0, 4) + le(128000, 4)
                                     + le(0, 4) + char(0xB8) + char(1);
    const auto writePage = [&out](quint8 flags, quint32 sequence, const QByteArray& lacing, const QByteArray& data,
                                  qint64 dataSize) {
        QByteArray head = oggPageHead(flags, sequence, lacing);
        QByteArray whole = head + data;
        whole.append(QByteArray(dataSize - data.size(), '\0'));
        qToLittleEndian<quint32>(oggCrc(whole), head.data() + 22);
        const qint64 at = out.pos();
        // Only the heads and the packet's start are written: the zeros between stay holes.
        return out.write(head) == head.size() && out.write(data) == data.size() && out.seek(at + head.size() + dataSize);
    };
    if (!writePage(0x02, 0, QByteArray(1, char(id.size())), id, id.size()))
        return false;
    // The comment: an empty vendor text and one field that claims the rest of the packet.
    const QByteArray start = (opus ? QByteArray("OpusTags") : QByteArray("\x03vorbis")) + le(0, 4) + le(1, 4)
                             + le(quint64(qMax<qint64>(bytes - 24, 0)), 4);
    quint32 sequence = 1;
    for (qint64 done = 0; done < bytes; ++sequence) {
        const qint64 page = qMin<qint64>(bytes - done, 255 * 255);
        QByteArray lacing(int(page / 255), char(255));
        if (page < 255 * 255)
            lacing += char(page % 255);
        const QByteArray data = done < start.size() ? start.mid(int(done)) : QByteArray();
        if (!writePage(done > 0 ? 0x01 : 0x00, sequence, lacing, data.left(int(page)), page))
            return false;
        done += page;
    }
    // A packet that fills its last page whole is ended by an empty segment on a page of its own.
    if (bytes % (255 * 255) == 0 && !writePage(0x01, sequence++, QByteArray(1, '\0'), {}, 0))
        return false;
    return writePage(0x04, sequence, QByteArray(1, char(1)), QByteArray(1, '\0'), 1) && out.resize(out.pos());
}

} // namespace sonavi::test
