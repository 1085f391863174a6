/*
 * Builds sound files that are valid at the start but carry misleading sizes, padding or
 * continuations, plus a named pipe. Real audio comes from the fixture writers, while header fields
 * are assembled in a QByteArray through add(), so their order and widths are the file format
 * itself. The file is then written whole, appended to, or lengthened by a resize. Each public
 * function returns false when a step it checks fails, and a partly made file may then remain at
 * the path.
 */
#include "support/hostilesoundfiles.h"

#include "support/audio_fixtures.h"

#include <QFile>
#include <QtEndian>
#include <sndfile.h>
#include <sys/stat.h>

namespace sonavi::test {

namespace {

bool append(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::Append) && f.write(bytes) == bytes.size();
}

// `v` in little-endian order.
template <typename T> void add(QByteArray& b, T v)
{
    char bytes[sizeof(T)];
    // The template argument sets the field's width, so callers spell it out: add<quint16>(b,
    // 0x0104) appends 04 01, whereas a bare literal would take four bytes as an int.
    qToLittleEndian(v, bytes);
    b.append(bytes, sizeof(T));
}

// An Extended Module with no instruments: one empty pattern of 16 rows, played once.
QByteArray xm()
{
    QByteArray b = "Extended Module: ";
    b += QByteArray(20, '\0'); // name
    b += char(0x1A);
    b += QByteArray(20, '\0'); // tracker
    add<quint16>(b, 0x0104);
    // 4 for this field, 8 fields of 2 bytes and the 256-byte order table: 4 + 16 + 256 = 276.
    // Adding a field changes the sum.
    add<quint32>(b, 276);             // this header from its size on
    add<quint16>(b, 1);               // song length
    add<quint16>(b, 0);               // restart position
    add<quint16>(b, 2);               // channels
    add<quint16>(b, 1);               // patterns
    add<quint16>(b, 0);               // instruments
    add<quint16>(b, 1);               // linear frequencies
    add<quint16>(b, 6);               // ticks a row
    add<quint16>(b, 125);             // tempo
    b += QByteArray(256, '\0'); // every position plays pattern 0
    // 4 + 1 + 2 + 2 bytes, this length included.
    add<quint32>(b, 9);               // the pattern's header
    b += char(0);
    add<quint16>(b, 16); // rows
    add<quint16>(b, 0);  // no data: the rows are empty
    return b;
}

} // namespace

bool writeFakePageOgg(const QString& path, qint64 fakeBytes)
{
    if (!writeSoundFile(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, sine(kFakePageOggSeconds, 440)))
        return false;
    // The explicit length keeps the two zero bytes, version and flags, which would otherwise end
    // the string.
    QByteArray header("OggS\0\0", 6);
    header += QByteArray(8, '\0'); // granule position
    add<quint32>(header, 0x5EED);         // stream
    add<quint32>(header, 1);              // page number
    add<quint32>(header, 0xBADC0DE);      // checksum
    header += char(255);
    header += QByteArray(255, char(255));
    // Whole headers only, so the size rounds down: 20,000,000 / 282 gives 70,921 copies, or
    // 19,999,722 bytes.
    return append(path, header.repeated(int(fakeBytes / header.size())));
}

bool writePaddedModule(const QString& path, ModuleKind kind, qint64 size)
{
    bool written = false;
    if (kind == ModuleKind::Mod) {
        written = writeModule(path, 64);
    } else {
        QFile f(path);
        const QByteArray bytes = xm();
        written = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    // The resize only adds bytes while `size` exceeds the module's own length; a smaller value
    // would cut the module short.
    return written && QFile(path).resize(size);
}

bool makeNamedPipe(const QString& path) { return mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

bool writeRf64WithEndlessSizes(const QString& path)
{
    constexpr quint64 kEndless = 0x7FFFFFFFFFFFFFFF;
    const Pcm pcm = sine(0.1, 440);
    QByteArray b = "RF64";
    // All ones in a 32-bit size field sends the reader to the 64-bit value in ds64; the data chunk
    // below does the same.
    add<quint32>(b, 0xFFFFFFFF);
    b += "WAVEds64";
    // Three 64-bit values and the 32-bit table length: 3 * 8 + 4 = 28.
    add<quint32>(b, 28);
    add<quint64>(b, kEndless); // the file's size
    add<quint64>(b, kEndless); // the sound's
    add<quint64>(b, quint64(pcm.frames()));
    add<quint32>(b, 0); // no table
    b += "fmt ";
    add<quint32>(b, 16);
    add<quint16>(b, 1);
    add<quint16>(b, quint16(pcm.channels));
    add<quint32>(b, quint32(pcm.rate));
    add<quint32>(b, quint32(pcm.rate * pcm.channels * 2));
    add<quint16>(b, quint16(pcm.channels * 2));
    add<quint16>(b, 16);
    b += "data";
    add<quint32>(b, 0xFFFFFFFF);
    for (const qint16 sample : pcm.samples)
        add<qint16>(b, sample);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

bool writeChainedVorbisOpus(const QString& path, double vorbisSeconds)
{
    const QString opus = path + ".opus";
    // The && chain keeps the order: the Vorbis stream must exist before the Opus bytes go behind
    // it. Opus does not take 44.1 kHz, hence the 48000.
    const bool written = writeSoundFile(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, sine(vorbisSeconds, 440))
                         && writeSoundFile(opus, SF_FORMAT_OGG | SF_FORMAT_OPUS, sine(1.0, 660, 0.5, 48000))
                         && append(path, [&opus] {
                                QFile f(opus);
                                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                            }());
    // Runs whether or not the chain succeeded, so the helper file does not stay beside the result.
    QFile::remove(opus);
    return written;
}

} // namespace sonavi::test
