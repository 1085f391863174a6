// The WAV writer: the header it writes, the samples it copies and how its window ends.
#include "core/endingwork.h"
#include "core/filesizesignal.h"
#include "soundtools/frmWriteWave.h"
#include "soundtools/wavwriter.h"
#include "support/audio_fixtures.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/fake_seams.h"
#include "support/filesizelimit.h"
#include "support/held_read.h"
#include "support/stalled_open.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace sonavi {
namespace {

TEST(WaveHeader, GoldenBytes)
{
    // Mono, 16 bit, 22050 Hz, 1000 data bytes: block align 2, byte rate 44100.
    EXPECT_EQ(waveHeader({1, 22050, 16}, 1000).toHex(),
              QByteArray("52494646" "0c040000" "57415645" "666d7420" "10000000" "0100" "0100" "22560000"
                         "44ac0000" "0200" "1000" "64617461" "e8030000"));
    // Stereo, 8 bit, 8000 Hz, no data: block align 2, RIFF size 36.
    EXPECT_EQ(waveHeader({2, 8000, 8}, 0).toHex(),
              QByteArray("52494646" "24000000" "57415645" "666d7420" "10000000" "0100" "0200" "401f0000"
                         "803e0000" "0200" "0800" "64617461" "00000000"));
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class WavWriterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(audio::InitOffline(0)); }
    void TearDown() override
    {
        while (audio::Free()) {
        }
    }
    // The PCM that the engine decodes from path.
    static QByteArray decoded(const QString& path)
    {
        QByteArray all;
        const audio::Handle stream = audio::StreamCreateFile(false, path, 0, 0, audio::kStreamDecode);
        QByteArray block(4096, 0);
        for (qint32 n; (n = audio::ChannelGetData(stream, block.data(), quint32(block.size()))) > 0;)
            all.append(block.constData(), n);
        audio::StreamFree(stream);
        return all;
    }
    // Opens both ends and copies until the writer stops; how it stopped.
    static WaveFileWriter::Step copyAll(WaveFileWriter& writer, const QString& source, const QString& target,
                                        QString* error)
    {
        if (!writer.openSource(audio::openDecoder(source)) || !writer.openTarget(target, error))
            return WaveFileWriter::Step::Failed;
        WaveFileWriter::Step step;
        while ((step = writer.copyBlock(error)) == WaveFileWriter::Step::More) {
        }
        return step;
    }
    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

TEST_F(WavWriterTest, WritesTheDecodedSamplesBehindAMatchingHeader)
{
    enum Kind { Wav16, Wav8, Mp3, Module };
    const struct {
        const char* name;
        int rate;
        int channels;
        Kind kind;
    } cases[] = {{"mono22.wav", 22050, 1, Wav16}, {"stereo.mp3", 44100, 2, Mp3}, {"stereo8.wav", 11025, 2, Wav8},
                 {"mono8.wav", 8000, 1, Wav8}, {"tune.mod", audio::kModuleRate, 2, Module}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wav = file("source.wav");
        ASSERT_TRUE(test::writeWav(wav, test::wobble(0.7, c.rate, c.channels), c.kind == Wav8 ? 8 : 16));
        QString source = wav;
        if (c.kind == Mp3) {
            source = file(c.name);
            ASSERT_TRUE(test::encodeMp3(wav, source));
        } else if (c.kind == Module) {
            source = file(c.name);
            ASSERT_TRUE(test::writeModule(source));
        }
        // An older, longer file of the target's name loses its tail.
        const QString target = file("target.wav");
        ASSERT_TRUE(writeBytes(target, QByteArray(400000, 'x')));
        WaveFileWriter writer;
        QString error;
        EXPECT_EQ(copyAll(writer, source, target, &error), WaveFileWriter::Step::Done) << error.toStdString();
        EXPECT_EQ(writer.progress(), 100);
        writer.finish();

        // An 8-bit source keeps its own bytes; the others are written as the engine decodes them.
        const QByteArray pcm = c.kind == Wav8 ? test::fileBytes(wav).mid(44) : decoded(source);
        const QByteArray written = test::fileBytes(target);
        ASSERT_GT(pcm.size(), 0);
        EXPECT_EQ(written.size(), 44 + pcm.size());
        EXPECT_EQ(written.left(44), waveHeader({c.channels, c.rate, c.kind == Wav8 ? 8 : 16}, quint32(pcm.size())));
        EXPECT_TRUE(written.mid(44) == pcm);
    }
}

// An MP3 that lost a few bytes at its end (a download that broke off) converts to all it holds before its
// damaged last frame.
TEST_F(WavWriterTest, AnMp3CutShortConvertsUpToItsDamagedLastFrame)
{
    const QString wav = file("whole.wav");
    ASSERT_TRUE(test::writeWav(wav, test::wobble(3.0)));
    const QString mp3 = file("whole.mp3");
    ASSERT_TRUE(test::encodeMp3(wav, mp3));
    const QByteArray whole = test::fileBytes(mp3);
    const qsizetype fullPcm = decoded(mp3).size();
    constexpr int kFrameBytes = 417;             // of an MP3 frame at 128 kbit/s and 44100 Hz
    constexpr int kFramePcm = 1152 * 4;          // the stereo samples it holds
    for (const int cut : {100, 1000, 5000}) {
        SCOPED_TRACE(cut);
        const QString source = file("cut.mp3");
        ASSERT_TRUE(writeBytes(source, whole.chopped(cut)));
        const QString target = file("cut.wav");
        QFile::remove(target);
        WaveFileWriter writer;
        QString error;
        EXPECT_EQ(copyAll(writer, source, target, &error), WaveFileWriter::Step::Done) << error.toStdString();
        EXPECT_TRUE(writer.finish(&error)) << error.toStdString();

        const QByteArray pcm = decoded(source);
        const QByteArray written = test::fileBytes(target);
        EXPECT_EQ(written.left(44), waveHeader({2, 44100, 16}, quint32(pcm.size())));
        EXPECT_TRUE(written.mid(44) == pcm);
        EXPECT_GE(pcm.size(), fullPcm - (cut / kFrameBytes + 2) * kFramePcm) << "all but the frames cut";
    }
}

// A full disk (here a file size limit) stops the copy: the half-written file goes, an older file of the
// target's name stays as it was, and the message names the target that could not be written.
TEST_F(WavWriterTest, ATargetThatDoesNotFitLeavesNoFileAndIsNamed)
{
    test::FakeSeams fakes;
    const QString source = file("long.wav");
    ASSERT_TRUE(test::writeWav(source, test::sine(1, 440)));
    const QString target = file("out.wav");
    ASSERT_TRUE(writeBytes(target, "older"));
    auto* window = frmWriteWave::create(nullptr);
    int done = 0;
    QObject::connect(window, &frmWriteWave::KonvertierungFertig, [&done] { ++done; });
    bool converted = true;
    QObject::connect(window, &frmWriteWave::KonvertierungFertig, [&] { converted = window->converted(); });
    window->start(source, target);
    {
        const test::FileSizeLimit limit(100000);
        window->Timer1_Timer();
        ASSERT_TRUE(test::processEventsUntil([&done] { return done > 0; }));
    }
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(converted);
    const QString message = fakes.dialogs.texts().value(0);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Die WAV-Datei konnte nicht geschrieben werden:\n") + target))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("Die Datei wäre größer, als das Ziel erlaubt."))) << message.toStdString();
    EXPECT_EQ(test::fileBytes(target), QByteArray("older"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"long.wav", "out.wav"}));
}

// With a file size limit (ulimit -f) the kernel ends a process at its first write past the limit, unless
// the program ignores that signal as it does at start: then the write fails and the writer says so.
TEST(WavWriterSizeLimit, AWritePastTheLimitIsAFailureNotTheEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const QString source = dir.filePath("long.wav");
    ASSERT_TRUE(test::writeWav(source, test::sine(1, 440)));
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            ignoreFileSizeSignal();
            rlimit small{};
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 100000;
            setrlimit(RLIMIT_FSIZE, &small);
            audio::InitOffline(0);
            WaveFileWriter writer;
            QString error;
            writer.openSource(audio::openDecoder(source));
            writer.openTarget(dir.filePath("out.wav"), &error);
            WaveFileWriter::Step step;
            while ((step = writer.copyBlock(&error)) == WaveFileWriter::Step::More) {
            }
            // The write runs beside the decoding: its failure shows at a later block or at the finish.
            const bool failed = step == WaveFileWriter::Step::Failed || !writer.finish(&error);
            const bool reported = failed && writer.targetFailed() && !error.isEmpty()
                                  && !QFile::exists(dir.filePath("out.wav"));
            std::exit(reported ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A read that does not answer in the middle of the source (a network share whose server pauses) holds the copy,
// not the window: its timers run and its close answers at once, saying it is done. The copy then ends its file
// when the read comes back: an earlier file of the target's name stays as it was; without one, the cut file
// takes the name with a header that matches what was written.
TEST_F(WavWriterTest, AReadThatDoesNotAnswerHoldsNeitherTheWindowNorItsClose)
{
    const QString target = file("x.wav");
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier);
        test::FakeSeams fakes;
        QFile::remove(target);
        const QByteArray whole = "RIFF, an earlier whole export";
        if (earlier)
            ASSERT_TRUE(writeBytes(target, whole));
        test::HeldRead held;
        auto* window = frmWriteWave::create(nullptr);
        int done = 0;
        QObject::connect(window, &frmWriteWave::KonvertierungFertig, [&done] { ++done; });
        window->setOpen(held.open(), audio::kOpenDeadline);
        window->show();
        window->start(file("langsam.mp3"), target);
        window->Timer1_Timer();
        ASSERT_TRUE(test::processEventsUntil([&held] { return held.reached(); }));
        bool fired = false;
        bool firedWhileHeld = false;
        QTimer::singleShot(50, window, [&] {
            fired = true;
            firedWhileHeld = held.held();
        });
        ASSERT_TRUE(test::processEventsUntil([&fired] { return fired; }));
        EXPECT_TRUE(firedWhileHeld) << "the window's timer waited for the read";
        EXPECT_EQ(window->ProgressBar1->value(), 49) << "the progress up to the middle";

        window->close();
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(held.held()) << "the close waited for the read";
        // The program's end, which may follow the close at once, waits for the file's end.
        EXPECT_FALSE(waitForEndingWork(std::chrono::milliseconds(0))) << "the end would cut the file's last writes";
        held.release();
        EXPECT_TRUE(waitForEndingWork(test::kGenerousWait));
        if (!earlier)
            EXPECT_TRUE(QFile::exists(target)) << "the end would find no file";
        ASSERT_TRUE(held.waitUntilFreed());
        if (earlier) {
            test::processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
            EXPECT_EQ(test::fileBytes(target), whole);
        } else {
            ASSERT_TRUE(test::processEventsUntil([&target] { return QFile::exists(target); }));
            const QByteArray written = test::fileBytes(target);
            ASSERT_GT(written.size(), 44);
            EXPECT_LT(written.size(), 44 + 10 * 44100 * 4) << "the copy stopped early";
            EXPECT_EQ(written.left(44), waveHeader({2, 44100, 16}, quint32(written.size() - 44)));
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"x.wav"});
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    }
}

// The copy runs beside the window: its progress reaches the window as it goes, and the whole file is copied.
TEST_F(WavWriterTest, TheCopyShowsItsProgressAndCopiesTheWholeFile)
{
    test::FakeSeams fakes;
    const QString source = file("long.wav");
    ASSERT_TRUE(test::writeWav(source, test::sine(3, 440))); // 27 blocks
    const QString target = file("out.wav");
    auto* window = frmWriteWave::create(nullptr);
    int blocks = 0;
    bool done = false;
    QObject::connect(window->ProgressBar1, &QProgressBar::valueChanged, [&blocks] { ++blocks; });
    QObject::connect(window, &frmWriteWave::KonvertierungFertig, [&done] { done = true; });
    window->show();
    window->start(source, target);
    window->Timer1_Timer();
    ASSERT_TRUE(test::processEventsUntil([&done] { return done; }));

    EXPECT_GT(blocks, 1);
    EXPECT_TRUE(test::fileBytes(target).mid(44) == test::fileBytes(source).mid(44)) << "the whole file was copied";
}

TEST_F(WavWriterTest, FailuresAreReportedAndTheWindowAlwaysFinishes)
{
    const QString good = file("good.wav");
    ASSERT_TRUE(test::writeWav(good, test::sine(0.2, 440)));
    const QString notSound = file("text.mp3");
    ASSERT_TRUE(writeBytes(notSound, "not a sound file"));
    const struct {
        QString source;
        QString target;
        QString message;
    } cases[] = {
        {notSound, file("a.wav"), "Error: Can't play the file"},
        {good, file("missing folder/b.wav"), "Die WAV-Datei konnte nicht geschrieben werden:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        test::FakeSeams fakes;
        auto* window = frmWriteWave::create(nullptr);
        int done = 0;
        QObject::connect(window, &frmWriteWave::KonvertierungFertig, [&done] { ++done; });
        window->start(c.source, c.target);
        window->Timer1_Timer();
        ASSERT_TRUE(test::processEventsUntil([&done] { return done > 0; }));
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(fakes.dialogs.texts().value(0).startsWith(c.message));
        EXPECT_FALSE(QFile::exists(c.target)) << "no file for a source that cannot be decoded";
    }
}

// The source opens beside the window: the tick returns at once and the copy follows the open's answer;
// an open that never answers is a file that cannot be played, at the deadline.
TEST_F(WavWriterTest, TheSourceOpensBesideTheWindow)
{
    const QString target = file("out.wav");
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers);
        test::FakeSeams fakes;
        QFile::remove(target);
        test::StalledOpen slow(answers ? audio::kOpenDeadline : std::chrono::milliseconds(100));
        auto* window = frmWriteWave::create(nullptr);
        int done = 0;
        bool converted = false;
        QObject::connect(window, &frmWriteWave::KonvertierungFertig, [&] {
            ++done;
            converted = window->converted();
        });
        window->setOpen(slow.open(), slow.deadline());
        window->start(file("langsam.mp3"), target);
        window->Timer1_Timer();
        EXPECT_EQ(done, 0);
        ASSERT_TRUE(test::processEventsUntil([&slow] { return slow.opens() == 1; }));
        EXPECT_FALSE(QFile::exists(target));
        if (answers)
            slow.release();
        ASSERT_TRUE(test::processEventsUntil([&done] { return done > 0; }));
        EXPECT_EQ(converted, answers);
        EXPECT_EQ(fakes.dialogs.texts(), answers ? QStringList() : QStringList {"Error: Can't play the file"});
        // The stand-in's second of silence.
        EXPECT_EQ(QFile::exists(target), answers);
        if (answers)
            EXPECT_EQ(test::fileBytes(target).size(), 44 + 44100 * 4);
    }
}

// A window closed while its source still opens writes nothing and says it is done once.
TEST_F(WavWriterTest, AWindowClosedWhileItsSourceOpensWritesNothing)
{
    test::FakeSeams fakes;
    test::StalledOpen slow(audio::kOpenDeadline);
    auto* window = frmWriteWave::create(nullptr);
    int done = 0;
    QObject::connect(window, &frmWriteWave::KonvertierungFertig, [&done] { ++done; });
    window->setOpen(slow.open(), slow.deadline());
    window->start(file("langsam.mp3"), file("out.wav"));
    window->Timer1_Timer();
    ASSERT_TRUE(test::processEventsUntil([&slow] { return slow.opens() == 1; }));
    window->close();
    slow.release();
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(QFile::exists(file("out.wav")));
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty());
}

} // namespace
} // namespace sonavi
