// Files on which a sound library spun, blocked or read without end: each is refused or played, and the
// open that meets it returns.
#include "audio_test_support.h"
#include "platform/audio/bufferedfile.h"
#include "platform/audio/decoder.h"
#include "platform/audio/oggdoor.h"
#include "support/file_bytes.h"
#include "support/hostilesoundfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <limits>
#include <optional>
#include <sndfile.h>
#include <thread>
#include <unistd.h>

namespace sonavi::test {
namespace {

using namespace sonavi::audio;

// What an open and a decode to the end found: the frames the file claims and the frames it gave; -1 for a
// refused file.
struct Outcome {
    qint64 frames = -1;
    qint64 decoded = -1;
};

// openDecoder and a decode to the end on a worker, waited for far longer than any of them takes: nothing
// when the worker has not come back by then (it is left behind; it holds nothing of the test's).
std::optional<Outcome> openAndDecode(const QString& path)
{
    auto done = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> result = done->get_future();
    std::thread([path, done] {
        Outcome outcome;
        if (const auto decoder = openDecoder(path)) {
            outcome.frames = decoder->frames();
            std::vector<qint16> pcm(std::size_t(4096) * std::size_t(decoder->channels()));
            outcome.decoded = 0;
            for (int n; (n = decoder->read(pcm.data(), 4096)) > 0;)
                outcome.decoded += n;
        }
        done->set_value(outcome);
    }).detach();
    if (result.wait_for(std::chrono::seconds(120)) != std::future_status::ready)
        return std::nullopt;
    return result.get();
}

QByteArray fileBytes(const QString& path) { return readAll(path); }

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

qint64 oggDoor(const QByteArray& bytes)
{
    return oggVorbisDoor(
        [&bytes](qint64 offset, char* out, qint64 count) {
            const qint64 n = std::clamp<qint64>(bytes.size() - offset, 0, count);
            std::memcpy(out, bytes.constData() + offset, std::size_t(n));
            return n;
        },
        bytes.size());
}

TEST_F(AudioTest, AFileOfFakeOggPagesPlaysItsVorbisAndNoMore)
{
    const QString path = dir_.filePath("seiten.ogg");
    ASSERT_TRUE(writeFakePageOgg(path));
    const std::optional<Outcome> outcome = openAndDecode(path);
    ASSERT_TRUE(outcome) << "the open or the decode did not come back";
    EXPECT_EQ(outcome->frames, qint64(kFakePageOggSeconds * 44100));
    EXPECT_EQ(outcome->decoded, outcome->frames);
}

TEST_F(AudioTest, AChainOfVorbisAndOpusPlaysItsVorbis)
{
    const QString path = dir_.filePath("kette.ogg");
    ASSERT_TRUE(writeChainedVorbisOpus(path, 1.0));
    const std::optional<Outcome> outcome = openAndDecode(path);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->frames, 44100);
    EXPECT_EQ(outcome->decoded, 44100);
}

// A pipe, a device or a folder is refused before a library sees it, whatever it is called, and the open
// does not wait for a writer.
TEST_F(AudioTest, OnlyRegularFilesOpen)
{
    const QString pipe = dir_.filePath("rohr.mp3");
    ASSERT_TRUE(makeNamedPipe(pipe));
    const QString wavPipe = dir_.filePath("rohr.wav");
    ASSERT_TRUE(makeNamedPipe(wavPipe));
    const QString device = dir_.filePath("null.wav");
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    const QString folder = dir_.filePath("ordner.ogg");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("ordner.ogg"));
    for (const QString& path : {pipe, wavPipe, device, folder}) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<Outcome> outcome = openAndDecode(path);
        EXPECT_TRUE(outcome) << "the open waits";
        if (outcome)
            EXPECT_EQ(outcome->frames, -1);
        BufferedFile file;
        EXPECT_FALSE(file.open(QFile::encodeName(path), 0));
    }
    // Let a worker that waits for a writer go, should one be waiting.
    for (const QString& path : {pipe, wavPipe})
        if (const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
            ::close(fd);
}

// Tracker modules padded with zeros are the module library's to take or refuse (it works through the
// padding for seconds, more under the sanitizers, so they are padded less here than the largest).
TEST_F(AudioTest, PaddedModulesComeBack)
{
    for (const ModuleKind kind : {ModuleKind::Mod, ModuleKind::Xm}) {
        const QString path = dir_.filePath(kind == ModuleKind::Mod ? "gepolstert.mod" : "gepolstert.xm");
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(writePaddedModule(path, kind, qint64(8) << 20));
        const std::optional<Outcome> outcome = openAndDecode(path);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->decoded, outcome->frames);
    }
}

// An RF64 whose sizes are the largest 64-bit number: libsndfile's seeks by them fail rather than overflow.
TEST_F(AudioTest, AnRf64OfEndlessSizesComesBack)
{
    const QString path = dir_.filePath("endlos.wav");
    ASSERT_TRUE(writeRf64WithEndlessSizes(path));
    const std::optional<Outcome> outcome = openAndDecode(path);
    ASSERT_TRUE(outcome);
    EXPECT_LE(outcome->decoded, outcome->frames);
}

TEST(OggDoor, AdmitsWholePagesOfTheVorbisLinksOnly)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.ogg");
    ASSERT_TRUE(writeSoundFile(plain, SF_FORMAT_OGG | SF_FORMAT_VORBIS, sine(0.5, 440)));
    const QByteArray vorbis = fileBytes(plain);
    const QString opusPath = dir.filePath("plain.opus");
    ASSERT_TRUE(writeSoundFile(opusPath, SF_FORMAT_OGG | SF_FORMAT_OPUS, sine(0.5, 440, 0.5, 48000)));
    const QByteArray opus = fileBytes(opusPath);
    const QString fakes = dir.filePath("fakes.ogg");
    ASSERT_TRUE(writeFakePageOgg(fakes, 10 * 282));
    QByteArray flipped = vorbis;
    flipped[flipped.size() - 10] = char(flipped[flipped.size() - 10] ^ 1);
    const qint64 lastPage = vorbis.lastIndexOf("OggS");
    const struct {
        const char* name;
        QByteArray bytes;
        qint64 admitted;
    } cases[] = {
        {"Vorbis", vorbis, vorbis.size()},
        {"Vorbis, Vorbis", vorbis + vorbis, 2 * vorbis.size()},
        {"Vorbis, Opus, Vorbis", vorbis + opus + vorbis, vorbis.size()},
        {"Opus", opus, 0},
        {"fake pages after", fileBytes(fakes), -2}, // the Vorbis that fakes.ogg starts with
        {"a byte changed in the last page", flipped, lastPage},
        {"cut in the last page", vorbis.left(vorbis.size() - 1), lastPage},
        {"junk after", vorbis + QByteArray(1000, 'x'), vorbis.size()},
        {"nothing", QByteArray(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 admitted = oggDoor(c.bytes);
        if (c.admitted == -2)
            EXPECT_EQ(c.bytes.size() - admitted, 10 * 282);
        else
            EXPECT_EQ(admitted, c.admitted);
    }
}

// A file of `bytes` bytes, open from `base` on.
class BufferedFileTest : public ::testing::Test {
protected:
    bool open(int bytes, qint64 base)
    {
        const QString path = dir_.filePath("klein.bin");
        return writeBytes(path, QByteArray(bytes, 'a')) && file_.open(QFile::encodeName(path), base);
    }

    QTemporaryDir dir_;
    BufferedFile file_;
};

TEST_F(BufferedFileTest, ASeekByTheLargestOffsetFailsFromAnywhere)
{
    ASSERT_TRUE(open(100, 10));
    BufferedFile& file = file_;
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
    EXPECT_EQ(file.seek(20, SEEK_SET), 20);
    EXPECT_EQ(file.seek(kLargest, SEEK_CUR), -1);
    EXPECT_EQ(file.seek(kLargest, SEEK_END), -1);
    EXPECT_EQ(file.seek(std::numeric_limits<qint64>::min(), SEEK_END), -1);
    EXPECT_EQ(file.seek(-11, SEEK_SET), -1);
    EXPECT_EQ(file.seek(-90, SEEK_END), 0);
}

// A library that keeps reading the end of a file, or keeps going back for a byte, gives up: its reads find
// the end and its seeks fail, until the decoder starts a new piece of work.
TEST_F(BufferedFileTest, ReadingWithoutEndRunsOutOfItsAllowance)
{
    ASSERT_TRUE(open(1000, 0));
    BufferedFile& file = file_;
    char bytes[1000];
    ASSERT_EQ(file.read(bytes, 1000), 1000);
    // The calls until the file gives up.
    const auto loop = [&file, &bytes](bool back) {
        qint64 calls = 0;
        for (; calls < qint64(1) << 30 && !file.spent(); ++calls) {
            if (back)
                file.seek(0, SEEK_SET);
            file.read(bytes, 1);
        }
        return calls;
    };
    EXPECT_GT(loop(false), 1000);
    EXPECT_TRUE(file.spent()) << "reads at the end go on for ever";
    EXPECT_EQ(file.seek(0, SEEK_SET), -1);
    file.renewAllowance();
    EXPECT_FALSE(file.spent());
    EXPECT_GT(loop(true), 1000);
    EXPECT_TRUE(file.spent()) << "a byte read again and again";
}

// A deck's seeks and loops: each seek starts a new allowance, so a long session never runs out, and every
// seek lands on the frame asked for.
TEST_F(AudioTest, ManySeeksLandExactlyAndTheWholeFileStillDecodes)
{
    const Pcm pcm = wobble(10.0);
    const QString flac = dir_.filePath("lang.flac");
    ASSERT_TRUE(writeFlac(flac, pcm, false));
    for (const QString& path : {make("lang", pcm, "wav"), make("lang", pcm, "mp3"), make("lang", pcm, "ogg"), flac}) {
        SCOPED_TRACE(path.toStdString());
        const std::vector<qint16> whole = decodeAll(path);
        const auto decoder = openDecoder(path);
        ASSERT_NE(decoder, nullptr);
        ASSERT_EQ(decoder->frames() * decoder->channels(), qint64(whole.size()));
        ASSERT_TRUE(seeksLandExactly(*decoder, whole, 300));
        std::vector<qint16> block(std::size_t(1000) * std::size_t(decoder->channels()));
        for (int loop = 0; loop < 3; ++loop) {
            ASSERT_TRUE(decoder->seek(0));
            qint64 decoded = 0;
            for (int n; (n = decoder->read(block.data(), 1000)) > 0;)
                decoded += n;
            EXPECT_EQ(decoded, decoder->frames());
        }
    }
}

} // namespace
} // namespace sonavi::test
