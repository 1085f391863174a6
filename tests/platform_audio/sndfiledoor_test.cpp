// The door in front of libsndfile: the chunk lists it loops on are kept from it, the containers it is let
// read play whole, and every other start of a file is refused.
#include "audio_test_support.h"

#include "platform/audio/sndfiledoor.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <sndfile.h>

namespace sonavi::test {
namespace {

using namespace sonavi::audio;

QByteArray fromHex(const char* hex) { return QByteArray::fromHex(hex); }

QByteArray u32(quint32 v, bool big = false)
{
    QByteArray b(4, '\0');
    if (big)
        qToBigEndian(v, b.data());
    else
        qToLittleEndian(v, b.data());
    return b;
}

QByteArray u64(quint64 v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A chunk with its size as written (`size` overrides it), padded to an even length.
QByteArray chunk(const char* id, const QByteArray& body, qint64 size = -1, bool big = false)
{
    QByteArray c = QByteArray(id, 4) + u32(quint32(size < 0 ? body.size() : size), big) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

QByteArray riff(const QByteArray& chunks, const char* form = "RIFF")
{
    return QByteArray(form, 4) + u32(quint32(chunks.size() + 4), std::strcmp(form, "RIFX") == 0) + "WAVE" + chunks;
}

// Half a second of a 440 Hz tone, 16-bit stereo at 8 kHz.
const Pcm& tone()
{
    static const Pcm pcm = sine(0.5, 440, 0.5, 8000, 2);
    return pcm;
}
QByteArray samples() { return QByteArray(reinterpret_cast<const char*>(tone().samples.data()), int(tone().bytes())); }
QByteArray bigEndianSamples()
{
    QByteArray big = samples();
    for (int i = 0; i + 1 < big.size(); i += 2)
        std::swap(big[i], big[i + 1]);
    return big;
}

QByteArray fmt() { return chunk("fmt ", u32(0x00020001) + u32(8000) + u32(32000) + u32(0x00100004)); }
QByteArray data() { return chunk("data", samples()); }

QByteArray info() { return chunk("LIST", "INFO" + chunk("INAM", "Titel") + chunk("IART", "Interpret")); }
QByteArray cue() { return chunk("cue ", u32(1) + u32(1) + u32(0) + "data" + u32(0) + u32(0) + u32(400)); }
QByteArray adtl() { return chunk("LIST", "adtl" + chunk("labl", u32(1) + "Marke") + chunk("note", u32(1) + "n")); }
QByteArray smpl() { return chunk("smpl", QByteArray(28, '\0') + u32(1) + u32(0) + QByteArray(24, '\0')); }
QByteArray bext() { return chunk("bext", QByteArray(602, 'b') + "A=PCM,F=8000\r\n"); }

QByteArray aiff(const QByteArray& chunks)
{
    return "FORM" + u32(quint32(chunks.size() + 4), true) + "AIFF" + chunks;
}
QByteArray aiffSound()
{
    // 8000 Hz as an 80-bit float.
    const QByteArray comm = QByteArray("\x00\x02", 2) + u32(quint32(tone().frames()), true) + QByteArray("\x00\x10", 2)
                            + QByteArray("\x40\x0B\xFA\x00\x00\x00\x00\x00\x00\x00", 10);
    return chunk("COMM", comm, -1, true) + chunk("SSND", u32(0) + u32(0) + bigEndianSamples(), -1, true);
}

// Half a second of a tone at 8 kHz, mono.
const Pcm& monoTone()
{
    static const Pcm pcm = sine(0.5, 440, 0.5, 8000, 1);
    return pcm;
}
// The same as 8-bit samples read back as 16 bits: the lower byte is gone.
const Pcm& monoTone8()
{
    static const Pcm pcm = [] {
        Pcm p = monoTone();
        for (qint16& v : p.samples)
            v = qint16(v & ~0xFF);
        return p;
    }();
    return pcm;
}

// The PCM as libsndfile writes it in `format`.
QByteArray written(int format, const Pcm& pcm)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("sound")));
    SF_INFO info{};
    info.samplerate = pcm.rate;
    info.channels = pcm.channels;
    info.format = format;
    SNDFILE* file = sf_open(path.constData(), SFM_WRITE, &info);
    if (!file)
        return {};
    sf_writef_short(file, pcm.samples.data(), pcm.frames());
    sf_close(file);
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An IFF sound file with the given type ("8SVX", "16SV") whose chunk of `id` runs back to itself, as
// small as libsndfile needs to loop on it.
QByteArray svxLoop(const char* type, const char* id)
{
    return QByteArray("FORM\0\0\0\x11", 8) + type + id + "\xff\xff\xff\xf8" + "aaaaa";
}

qint64 walk(const QByteArray& bytes)
{
    return sndfileDoor(
        [&bytes](qint64 at, char* out, qint64 count) {
            count = std::min(count, bytes.size() - at);
            std::memcpy(out, bytes.constData() + at, size_t(count));
            return count;
        },
        bytes.size());
}

constexpr qint64 kWhole = -2; // the whole file
constexpr qint64 kRefused = -1;

struct Case {
    const char* name;
    QByteArray bytes;
    qint64 end;       // kWhole, kRefused, or where libsndfile's view of it ends
    qint64 frames;    // what a decode stream gives; -1: refused
    const Pcm* sound = &tone(); // what it decodes to
};

// libsndfile loops for ever on the first two; the others are their kin: sub-chunks of size -8 and -12 in an
// INFO or adtl list, an unknown list type and id, sizes whose 32-bit sums wrap past 4 GiB.
std::vector<Case> cases()
{
    const qint64 frames = tone().frames();
    const QByteArray sound = fmt() + data();
    const qint64 soundEnd = 12 + sound.size();
    auto list = [](const char* type, const char* id, quint32 size) {
        return chunk("LIST", QByteArray(type, 4) + QByteArray(id, 4) + u32(size));
    };
    const QByteArray svx16 = written(SF_FORMAT_SVX | SF_FORMAT_PCM_16, monoTone());
    const QByteArray rf64Tail = chunk("ds64", u64(0) + u64(quint64(tone().bytes())) + u64(quint64(frames)) + u32(0))
                                + fmt() + "data" + u32(0xFFFFFFFF) + samples();
    return {
        {"info -8", fromHex("5249464618000000574156454c4953540c000000494e464f5a5a5a5af8ffffff"), kRefused, -1},
        {"unknown list of unknown id",
         fromHex("5249464680020000574156454c495354ffffffffffffffffffffffff49c25254f0ffffff61"), kRefused, -1},
        {"adtl -8", riff(list("adtl", "ZZZZ", 0xFFFFFFF8)), kRefused, -1},
        {"info -12", riff(list("INFO", "ZZZZ", 0xFFFFFFF4)), kRefused, -1},
        {"adtl -12", riff(list("adtl", "labl", 0xFFFFFFF4)), kRefused, -1},
        {"unknown id -8 before the sound", riff(fmt() + list("INFO", "\x01\x02\x03\x04", 0xFFFFFFF8) + data()),
         kRefused, -1},
        {"sub-chunk wraps past 4 GiB", riff(fmt() + chunk("LIST", "INFO" + chunk("INAM", "x", 0xFFFFFFF6)) + data()),
         kRefused, -1},
        {"chunk wraps past 4 GiB", riff(fmt() + chunk("junk", "", 0xFFFFFFF8) + data()), kRefused, -1},
        {"list runs past the file", riff(fmt() + chunk("LIST", "INFO", 0x1000) + data()), kRefused, -1},
        {"ID3 tag before a looping list", "ID3\x03" + QByteArray(6, '\0') + riff(list("INFO", "ZZZZ", 0xFFFFFFF8)),
         kRefused, -1},
        {"looping list after the sound", riff(sound + list("INFO", "ZZZZ", 0xFFFFFFF8)), soundEnd, frames},
        {"unknown id -12 after the sound", riff(sound + list("ABCD", "\xff\xfe\xfd\xfc", 0xFFFFFFF4)), soundEnd,
         frames},
        {"list, cue, smpl and bext", riff(bext() + fmt() + info() + cue() + data() + adtl() + smpl()), kWhole, frames},
        {"RIFX", "RIFX" + u32(quint32(4 + sound.size()), true) + "WAVE"
                     + chunk("fmt ", fromHex("0001000200001f4000007d0000040010"), -1, true)
                     + chunk("data", bigEndianSamples(), -1, true),
         kWhole, frames},
        {"cut short", riff(fmt() + info() + data()).chopped(400), kWhole, frames - 100},
        {"RF64", "RF64" + u32(0xFFFFFFFF) + "WAVE" + rf64Tail + info(), kWhole, frames},
        {"RF64 looping list", "RF64" + u32(0xFFFFFFFF) + "WAVE" + list("INFO", "ZZZZ", 0xFFFFFFF8) + rf64Tail,
         kRefused, -1},
        {"RF64 looping INFO chunk", "RF64" + u32(0xFFFFFFFF) + "WAVE" + chunk("INFO", "INFOZZZZ" + u32(0xFFFFFFF8))
                                        + rf64Tail,
         kRefused, -1},
        {"looping INFO chunk", riff(fmt() + chunk("INFO", "INFOZZZZ" + u32(0xFFFFFFF8)) + data()), kRefused, -1},
        {"AIFF", aiff(chunk("NAME", "Titel", -1, true) + aiffSound() + chunk("ANNO", "x", -1, true)), kWhole, frames},
        {"AIFF chunk past the file", aiff(chunk("ANNO", "x", 0x10000, true) + aiffSound()), kRefused, -1},
        {"AIFF chunk wraps past 4 GiB", aiff(chunk("ANNO", "x", 0xFFFFFFF8, true) + aiffSound()), kRefused, -1},
        {"not a RIFF", "RIFF" + u32(0xFFFFFFF8) + "AVI " + list("INFO", "ZZZZ", 0xFFFFFFF8), kRefused, -1},
        {"8SVX looping ANNO", svxLoop("8SVX", "ANNO"), kRefused, -1},
        {"8SVX looping AUTH", svxLoop("8SVX", "AUTH"), kRefused, -1},
        {"8SVX looping (c)", svxLoop("8SVX", "(c) "), kRefused, -1},
        {"16SV looping ANNO", svxLoop("16SV", "ANNO"), kRefused, -1},
        {"16SV looping AUTH", svxLoop("16SV", "AUTH"), kRefused, -1},
        {"16SV looping (c)", svxLoop("16SV", "(c) "), kRefused, -1},
        {"16SV", svx16, kWhole, monoTone().frames(), &monoTone()},
        {"8SVX", written(SF_FORMAT_SVX | SF_FORMAT_PCM_S8, monoTone()), kWhole, monoTone().frames(), &monoTone8()},
        {"16SV with a looping ANNO after the sound", svx16 + "ANNO" + u32(0xFFFFFFF8, true) + "aaaaa", svx16.size(),
         monoTone().frames(), &monoTone()},
        {"16SV with its VHDR too long", svx16.left(16) + u32(28, true) + svx16.mid(20), kRefused, -1},
        {"FLAC", written(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, tone()), kWhole, frames},
        {"FLAC behind an ID3v2 tag", "ID3\x03" + QByteArray(5, '\0') + "\x0a" + QByteArray(10, '\0')
                                         + written(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, tone()),
         kWhole, frames},
        {"ID3v2 tag with nothing behind it", "ID3\x03" + QByteArray(5, '\0') + "\x0a" + QByteArray(10, 'x'),
         kRefused, -1},
        // Well-formed files of every other container libsndfile knows, and one it finds by a resource fork.
        {"Wave64", written(SF_FORMAT_W64 | SF_FORMAT_PCM_16, tone()), kRefused, -1},
        {"CAF", written(SF_FORMAT_CAF | SF_FORMAT_PCM_16, tone()), kRefused, -1},
        {"AU", written(SF_FORMAT_AU | SF_FORMAT_PCM_16, tone()), kRefused, -1},
        {"VOC", written(SF_FORMAT_VOC | SF_FORMAT_PCM_16, monoTone()), kRefused, -1},
        {"IRCAM", written(SF_FORMAT_IRCAM | SF_FORMAT_PCM_16, tone()), kRefused, -1},
        {"NIST", written(SF_FORMAT_NIST | SF_FORMAT_PCM_16, tone()), kRefused, -1},
        {"PAF", written(SF_FORMAT_PAF | SF_FORMAT_PCM_16, tone()), kRefused, -1},
        {"MAT4", written(SF_FORMAT_MAT4 | SF_FORMAT_PCM_16, tone()), kRefused, -1},
        {"MAT5", written(SF_FORMAT_MAT5 | SF_FORMAT_PCM_16, tone()), kRefused, -1},
        {"XI", written(SF_FORMAT_XI | SF_FORMAT_DPCM_16, monoTone()), kRefused, -1},
        {"AVR", written(SF_FORMAT_AVR | SF_FORMAT_PCM_16, tone()), kRefused, -1},
        {"SD2's sound without its resource fork", bigEndianSamples(), kRefused, -1},
        {"SDS", written(SF_FORMAT_SDS | SF_FORMAT_PCM_16, monoTone()), kRefused, -1},
        {"MPC2K", written(SF_FORMAT_MPC2K | SF_FORMAT_PCM_16, tone()), kRefused, -1},
        {"WVE", written(SF_FORMAT_WVE | SF_FORMAT_ALAW, monoTone()), kRefused, -1},
        {"PVF", written(SF_FORMAT_PVF | SF_FORMAT_PCM_16, tone()), kRefused, -1},
        {"HTK", written(SF_FORMAT_HTK | SF_FORMAT_PCM_16, monoTone()), kRefused, -1},
    };
}

TEST(ChunkList, AFileIsReadWholeUpToTheSoundBeforeABreakOrNotAtAll)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty()) << "libsndfile wrote it";
        EXPECT_EQ(walk(c.bytes), c.end == kWhole ? c.bytes.size() : c.end);
    }
}

// Every path that opens a file goes through the decoder: a deck, a decode stream of the tools, the pads.
// Whatever a file is called, what it holds decides.
TEST_F(AudioTest, FilesWhoseChunksRunBackwardsAreRefusedAndWellFormedOnesPlay)
{
    for (const Case& c : cases())
        for (const char* name : {"file.wav", "file.mp3"}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(name);
            const QString path = dir_.filePath(QString::fromLatin1(name));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(c.bytes), c.bytes.size());
            f.close();
            const Handle h = StreamCreateFile(false, path, 0, 0, kStreamDecode);
            EXPECT_EQ(h != 0, c.frames >= 0);
            if (!h)
                continue;
            const int channels = c.sound->channels;
            EXPECT_EQ(StreamGetLength(h), c.frames * channels * 2);
            const std::vector<qint16> pcm = decodeAll(path);
            ASSERT_EQ(qint64(pcm.size()), c.frames * channels);
            EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), c.sound->samples.begin())) << "the samples as written";
            StreamFree(h);
        }
}

// Ogg Vorbis is libvorbisfile's; an Ogg stream of another codec is handed on to libsndfile.
TEST_F(AudioTest, AnOggOpusFilePlaysThroughTheDoor)
{
    const Pcm pcm = sine(0.5, 440, 0.5, 48000, 2);
    const QByteArray opus = written(SF_FORMAT_OGG | SF_FORMAT_OPUS, pcm);
    ASSERT_FALSE(opus.isEmpty());
    const QString path = dir_.filePath(QStringLiteral("opus.ogg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(opus), opus.size());
    f.close();
    const Handle h = StreamCreateFile(false, path, 0, 0, kStreamDecode);
    ASSERT_NE(h, 0u);
    EXPECT_NEAR(ChannelBytes2Seconds(h, quint64(StreamGetLength(h))), 0.5, 0.02);
    StreamFree(h);
}

} // namespace
} // namespace sonavi::test
