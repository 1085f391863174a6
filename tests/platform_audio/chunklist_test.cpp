// The walk over a WAV's or an AIFF's chunks that keeps libsndfile from the chunk lists it loops on, and the
// files it must still let through.
#include "audio_test_support.h"

#include "platform/audio/chunklistend.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace sonavi::test {
namespace {

using namespace sonavi::audio;

QByteArray fromHex(const char* hex) { return QByteArray::fromHex(hex); }

// Little-endian as RIFF stores it; RIFX and AIFF need the big-endian form.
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
    // An overriding size changes only the header, and the body is stored as it is; that is how the
    // broken files are made. The padding byte is not counted: "Titel" has size 5 but takes 6
    // bytes.
    QByteArray c = QByteArray(id, 4) + u32(quint32(size < 0 ? body.size() : size), big) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

QByteArray riff(const QByteArray& chunks, const char* form = "RIFF")
{
    // The size covers the form type "WAVE" and the chunks, but not the 8 bytes before it.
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

// Each of the outer values packs two 16-bit fields, low half first: 0x00020001 is PCM (1) with 2
// channels, 0x00100004 is 4 bytes per frame with 16 bits per sample. Between them stand 8000
// frames and 32000 bytes per second.
QByteArray fmt() { return chunk("fmt ", u32(0x00020001) + u32(8000) + u32(32000) + u32(0x00100004)); }
QByteArray data() { return chunk("data", samples()); }

QByteArray info() { return chunk("LIST", "INFO" + chunk("INAM", "Titel") + chunk("IART", "Interpret")); }
// One cue point with the id 1, at sample 400 of the data chunk. The label and the note in adtl()
// refer to it by that id.
QByteArray cue() { return chunk("cue ", u32(1) + u32(1) + u32(0) + "data" + u32(0) + u32(0) + u32(400)); }
QByteArray adtl() { return chunk("LIST", "adtl" + chunk("labl", u32(1) + "Marke") + chunk("note", u32(1) + "n")); }
// 36 bytes of header, whose loop count is 1, followed by the 24 bytes of that one loop.
QByteArray smpl() { return chunk("smpl", QByteArray(28, '\0') + u32(1) + u32(0) + QByteArray(24, '\0')); }
// 602 bytes of fixed fields, then the coding history as free text.
QByteArray bext() { return chunk("bext", QByteArray(602, 'b') + "A=PCM,F=8000\r\n"); }

QByteArray aiff(const QByteArray& chunks)
{
    return "FORM" + u32(quint32(chunks.size() + 4), true) + "AIFF" + chunks;
}
// The rate's exponent 0x400B less the bias 16383 is 12, and the mantissa 0xFA00... stands for
// 1.953125; times 4096 this gives 8000. The two zeros in SSND are its offset and block size, which
// come before the samples.
QByteArray aiffSound()
{
    // 8000 Hz as an 80-bit float.
    const QByteArray comm = QByteArray("\x00\x02", 2) + u32(quint32(tone().frames()), true) + QByteArray("\x00\x10", 2)
                            + QByteArray("\x40\x0B\xFA\x00\x00\x00\x00\x00\x00\x00", 10);
    return chunk("COMM", comm, -1, true) + chunk("SSND", u32(0) + u32(0) + bigEndianSamples(), -1, true);
}

qint64 walk(const QByteArray& bytes)
{
    return chunkListEnd(
        [&bytes](qint64 at, char* out, qint64 count) {
            // Near the end fewer bytes are handed out than asked for, and the returned count says
            // so. The position must not lie beyond the size, or the count would turn negative.
            count = std::min(count, bytes.size() - at);
            std::memcpy(out, bytes.constData() + at, size_t(count));
            return count;
        },
        bytes.size());
}

// Negative, so neither can be mistaken for an offset. kRefused is the walk's own answer, while
// kWhole is replaced by the byte count before comparing.
constexpr qint64 kWhole = -2; // the whole file
constexpr qint64 kRefused = -1;

struct Case {
    const char* name;
    QByteArray bytes;
    qint64 end;       // kWhole, kRefused, or where libsndfile's view of it ends
    qint64 frames;    // what a decode stream gives; -1: refused
};

// libsndfile loops for ever on the first two; the others are their kin: sub-chunks of size -8 and -12 in an
// INFO or adtl list, an unknown list type and id, sizes whose 32-bit sums wrap past 4 GiB.
std::vector<Case> cases()
{
    const qint64 frames = tone().frames();
    const QByteArray sound = fmt() + data();
    // The 12 bytes are "RIFF", the size and "WAVE", so this is the offset right behind the data
    // chunk.
    const qint64 soundEnd = 12 + sound.size();
    // A list whose sub-chunk is a bare header with a false size. Read as signed, 0xFFFFFFF8 is -8:
    // the 8 header bytes plus -8 move the reader by 0, to the same sub-chunk again. 0xFFFFFFF4 is
    // -12 and leads 4 bytes back.
    auto list = [](const char* type, const char* id, quint32 size) {
        return chunk("LIST", QByteArray(type, 4) + QByteArray(id, 4) + u32(size));
    };
    // The data chunk's size of 0xFFFFFFFF sends the reader to ds64 for the real one, which is the
    // second value there.
    const QByteArray rf64Tail = chunk("ds64", u64(0) + u64(quint64(tone().bytes())) + u64(quint64(frames)) + u32(0))
                                + fmt() + "data" + u32(0xFFFFFFFF) + samples();
    // A break before the sound refuses the file; one after it only ends the view at soundEnd, and
    // all frames still play. A data chunk cut short is no break: 400 bytes less at 4 bytes a frame
    // cost 100 frames. The last case is not a WAVE, so the walk leaves it whole and the refusal
    // comes from the decoder.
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
        {"not a RIFF", "RIFF" + u32(0xFFFFFFF8) + "AVI " + list("INFO", "ZZZZ", 0xFFFFFFF8), kWhole, -1},
    };
}

// Checks the walk alone on bytes in memory, so a wrong offset shows up apart from anything the
// decoder does.
TEST(ChunkList, AFileIsReadWholeUpToTheSoundBeforeABreakOrNotAtAll)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk(c.bytes), c.end == kWhole ? c.bytes.size() : c.end);
    }
}

// Every path that opens a file goes through the decoder: a deck, a decode stream of the tools, the pads.
TEST_F(AudioTest, FilesWhoseChunksRunBackwardsAreRefusedAndWellFormedOnesPlay)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // The AIFF cases get this name too, so the content and not the extension has to decide the
        // format.
        const QString path = dir_.filePath(QStringLiteral("file.wav"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        // QFile buffers its writes, so without closing the stream might open an incomplete file.
        f.close();
        const Handle h = StreamCreateFile(false, path, 0, 0, kStreamDecode);
        EXPECT_EQ(h != 0, c.frames >= 0);
        if (!h)
            continue;
        // Lengths are in bytes, 4 to a frame of 16-bit stereo, while decodeAll() below counts
        // samples, 2 to a frame.
        EXPECT_EQ(StreamGetLength(h), c.frames * 4);
        const std::vector<qint16> pcm = decodeAll(path);
        ASSERT_EQ(qint64(pcm.size()), c.frames * 2);
        // The same native samples are expected from the big-endian files. For the file cut short
        // only its own length is compared, with the start of the tone.
        EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), tone().samples.begin())) << "the samples as written";
        StreamFree(h);
    }
}

} // namespace
} // namespace sonavi::test
