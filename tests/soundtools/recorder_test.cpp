// The recorder: inputs chosen on the card's mixer, recording through lame into temp.mp3, the time display,
// lame's failures and the saving of a copy.
#include "core/workingfiles.h"
#include "platform/audio/capture.h"
#include "platform/mixer/scriptedmixer.h"
#include "soundtools/frmRecTest.h"
#include "soundtools/recorder.h"
#include "support/audio_fixtures.h"
#include "support/data_folder.h"
#include "support/date_readers.h"
#include "support/device_thread.h"
#include "support/events_until.h"
#include "support/fake_seams.h"
#include "support/full_disk.h"
#include "support/recorder_tone.h"
#include "support/stalled_open.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <cmath>
#include <ctime>
#include <optional>
#include <gtest/gtest.h>

namespace sonavi {
namespace {

using test::RecorderToneSource;

// An input that gives samples without time, as ALSA's null PCM does: its thread hands block after block through
// the device's sink and never waits of itself. At its end it tells the processor time it used.
class UntimedInput final : public audio::CaptureDevice {
public:
    explicit UntimedInput(double* cpuSeconds) : cpuSeconds_(cpuSeconds) {}
    ~UntimedInput() override { stop(); }
    bool open(int rate, Sink sink) override
    {
        sink_.emplace(rate, std::chrono::microseconds(0), std::move(sink));
        return true;
    }
    bool start() override
    {
        thread_.start([this, block = std::vector<qint16>(2 * 441)] { (*sink_)(block.data(), 441); },
                      [this] {
                          timespec used {};
                          ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
                          *cpuSeconds_ = double(used.tv_sec) + double(used.tv_nsec) / 1e9;
                      });
        return true;
    }
    void stop() override { thread_.stop(); }

private:
    double* cpuSeconds_;
    std::optional<audio::PacedSink> sink_;
    test::DeviceThread thread_;
};

class RecorderTest : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        test::useFreshDataFolder(settings);
        ASSERT_TRUE(audio::InitOffline(0));
        mixer->captures = {{"Mic", true, 30}, {"Line", true, 40}, {"CD", false, 50}};
    }
    void TearDown() override
    {
        while (audio::Free()) {
        }
    }
    std::shared_ptr<platform::ScriptedMixer> mixer = std::make_shared<platform::ScriptedMixer>();
    RecorderToneSource* source = nullptr;
    RecorderDevices useSource {[this] { return std::make_unique<RecorderToneSource>(&source); }, mixer};
    QTemporaryDir dir;
    Processes* real = seams().processes;
    test::FakeSeams fakes;
};

TEST_F(RecorderTest, OpeningChoosesTheLastInputThatIsOnAtFullLevel)
{
    Recorder recorder(dir.filePath("temp.mp3"), nullptr, useSource);
    ASSERT_TRUE(recorder.load());
    EXPECT_EQ(recorder.inputNames(), (QStringList {"Mic", "Line", "CD"}));
    EXPECT_EQ(recorder.inputIndex(), 1);
    EXPECT_FALSE(mixer->captures[0].on) << "the earlier input was switched off";
    EXPECT_TRUE(mixer->captures[1].on);
    EXPECT_EQ(mixer->captures[1].level, 100);
    EXPECT_EQ(mixer->captures[0].level, 30);
    EXPECT_EQ(recorder.inputSetting(2), 50 | kInputOff);
    for (int outside : {-1, 3}) {
        EXPECT_FALSE(recorder.inputSetting(outside));
        EXPECT_FALSE(recorder.setInput(outside, kInputOn));
    }

    recorder.chooseInput(2);
    EXPECT_EQ(recorder.inputIndex(), 2);
    EXPECT_FALSE(mixer->captures[1].on);
    EXPECT_TRUE(mixer->captures[2].on);
}

TEST_F(RecorderTest, WithNoInputOnTheListChangesNothingUntilTheFirstRecording)
{
    for (auto& input : mixer->captures)
        input.on = false;
    Recorder recorder(dir.filePath("temp.mp3"), nullptr, useSource);
    ASSERT_TRUE(recorder.load());
    EXPECT_EQ(recorder.inputIndex(), -1);
    recorder.chooseInput(0);
    EXPECT_EQ(recorder.inputIndex(), -1);
    EXPECT_FALSE(mixer->captures[0].on);
    recorder.record(0);
    EXPECT_TRUE(mixer->captures[0].on) << "the recording switches the selected input on";
    EXPECT_EQ(recorder.inputIndex(), 0);

    // Without a card the list is empty; recording still works from the default input.
    mixer->cardPresent = false;
    Recorder bare(dir.filePath("temp2.mp3"), nullptr, useSource);
    ASSERT_TRUE(bare.load());
    EXPECT_TRUE(bare.inputNames().isEmpty());
}

TEST_F(RecorderTest, TheTimeIsRoundedToWholeSecondsHalvesToEven)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{75.5, "01:16"}, {74.5, "01:14"}, {0.4, "00:00"}, {-3, "00:00"}, {3599.6, "60:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(recordTimeText(c.seconds), c.text) << c.seconds;

    frmRecTest* window = frmRecTest::open(nullptr, settings, dir.filePath("temp.mp3"), useSource);
    ASSERT_TRUE(window);
    window->btnRecord_Click();
    EXPECT_EQ(window->btnRecord->text(), "Stop");
    source->deliver(75.5, 0);
    window->UpdateRecDisplay();
    EXPECT_EQ(window->txtVR->text(), "01:16");
    delete window;
}

TEST_F(RecorderTest, ARecordingThroughLameHoldsTheToneAtItsLength)
{
    seams().processes = real;
    const QString file = dir.filePath("temp.mp3");
    Recorder recorder(file, nullptr, useSource);
    ASSERT_TRUE(recorder.load());
    int finished = 0;
    bool ok = false;
    QObject::connect(&recorder, &Recorder::recordingFinished, [&](bool good) {
        ++finished;
        ok = good;
    });
    recorder.record(1);
    ASSERT_TRUE(recorder.recording());
    for (int i = 0; i < 20; ++i) { // two seconds, fed as the timer would
        source->deliver(0.1);
        recorder.feedEncoder();
    }
    EXPECT_GT(recorder.level() & 0xFFFF, 55) << "the left channel's peak of a half-scale tone";
    recorder.stopRecording();
    EXPECT_EQ(recorder.state(), Recorder::State::Finishing);
    const QDeadlineTimer deadline(test::kGenerousWait);
    while (!finished && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(finished, 1);
    EXPECT_TRUE(ok) << fakes.dialogs.texts().join('\n').toStdString();
    EXPECT_NE(recorder.previewStream(), 0u) << "the preview opens only on the finished file";

    const audio::Handle stream = audio::StreamCreateFile(false, file, 0, 0, audio::kStreamDecode);
    audio::ChannelInfo info;
    ASSERT_TRUE(audio::ChannelGetInfo(stream, info));
    EXPECT_EQ(info.freq, 44100);
    EXPECT_EQ(info.chans, 2);
    std::vector<qint16> pcm;
    std::vector<qint16> block(8192);
    for (qint32 n; (n = audio::ChannelGetData(stream, block.data(), quint32(block.size() * 2))) > 0;)
        pcm.insert(pcm.end(), block.begin(), block.begin() + n / 2);
    audio::StreamFree(stream);
    const qint64 frames = qint64(pcm.size()) / 2;
    EXPECT_NEAR(double(frames), 88200, 3500) << "two seconds, give or take lame's delay and padding";
    int ups = 0;
    for (qint64 f = frames / 5 + 1; f < frames * 4 / 5; ++f)
        ups += pcm[size_t((f - 1) * 2)] < 0 && pcm[size_t(f * 2)] >= 0;
    EXPECT_NEAR(ups * 44100.0 / double(frames * 3 / 5), 1000, 20);

    // Other programs read its tag without a word: the comment, and the length of the take or none (lame
    // takes the size of the stream it was handed, which no recording knows beforehand).
    const QStringList others = test::tagsReadByOthers(file);
    const std::string read = others.join("; ").toStdString();
    EXPECT_TRUE(others.filter(QRegularExpression("^(warning|failed): ")).isEmpty()) << read;
    EXPECT_TRUE(others.contains("COMM Mitschnitt")) << read;
    EXPECT_TRUE(others.contains("ffprobe comment=Mitschnitt")) << read;
    for (const QString& length : others.filter(QRegularExpression("^(TLEN |ffprobe TLEN=)")))
        EXPECT_NEAR(length.section(QRegularExpression("[ =]"), -1).toDouble(), 2000, 100) << read;
}

// The wall clock by nature: a recording holds no more than the time it took, and the clock shows what it holds.
TEST_F(RecorderTest, AnInputThatGivesSamplesWithoutTimeRecordsToTheClock)
{
    double cpuSeconds = -1;
    const RecorderDevices untimed {[&cpuSeconds] { return std::make_unique<UntimedInput>(&cpuSeconds); }, mixer};
    frmRecTest* window = frmRecTest::open(nullptr, settings, dir.filePath("temp.mp3"), untimed);
    ASSERT_TRUE(window);
    QElapsedTimer wall;
    wall.start();
    window->btnRecord_Click();
    ASSERT_TRUE(window->recorder().recording());
    while (wall.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    window->UpdateRecDisplay();
    const double recorded = window->recorder().seconds();
    const QString clock = window->txtVR->text();
    const double wallSeconds = double(wall.elapsed()) / 1000;
    window->btnRecord_Click();
    ASSERT_FALSE(window->recorder().recording());

    // A thread that spun would have recorded minutes by now; one that keeps to the clock stands at most a quarter
    // second and a block ahead of it.
    EXPECT_LE(recorded, wallSeconds + 0.5);
    EXPECT_GE(recorded, 1.0);
    EXPECT_EQ(clock, recordTimeText(recorded));
    EXPECT_TRUE(clock == "00:01" || clock == "00:02" || clock == "00:03") << clock.toStdString();
    EXPECT_GE(cpuSeconds, 0);
    EXPECT_LT(cpuSeconds, 0.5) << "the input's thread waits for the clock";
    delete window;
}

// A take lame did not finish, or left in the middle of the recording, is none: it is reported, there is nothing to
// play or save, and the take before it stays in the recording file as it was.
TEST_F(RecorderTest, AFailingOrKilledLameIsReportedAndTheTakeBeforeStays)
{
    const QString file = dir.filePath("temp.mp3");
    ASSERT_TRUE(test::writeWav(file, test::sine(0.2, 440))); // the take before
    const QByteArray before = test::fileBytes(file);
    const struct {
        const char* what;
        bool stopFirst;
        int exitCode;
    } cases[] = {{"killed while recording", false, -1},
                 {"ending on its own while recording", false, 0},
                 {"failing at the end", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fakes.dialogs.asked.clear();
        fakes.processes.started.clear();
        frmRecTest* window = frmRecTest::open(nullptr, settings, file, useSource);
        ASSERT_TRUE(window);
        window->btnRecord_Click();
        ASSERT_EQ(fakes.processes.started.size(), 1u);
        const QStringList arguments = fakes.processes.calls.last().arguments;
        EXPECT_EQ(arguments.mid(0, 11),
                  (QStringList {"--alt-preset", "standard", "--ignorelength", "--id3v2-latin1", "--tt", "Titel", "--ta",
                                "Artist", "--tc", "Mitschnitt", "-"}));
        // lame writes beside the recording file.
        EXPECT_EQ(QFileInfo(arguments.last()).absolutePath(), dir.path());
        EXPECT_TRUE(isWorkingFileOf(QFileInfo(arguments.last()).fileName(), file)) << arguments.last().toStdString();
        source->deliver(0.5);
        if (c.stopFirst) {
            window->btnRecord_Click();
            EXPECT_FALSE(window->btnRecord->isEnabled()) << "a new recording waits for lame";
        }
        ASSERT_TRUE(test::writeWav(arguments.last(), test::sine(0.1, 880))); // what lame wrote so far
        emit fakes.processes.started[0]->finished(c.exitCode, "lame: bang");
        ASSERT_TRUE(test::processEventsUntil([window] { return window->recorder().state() == Recorder::State::Idle; }));
        EXPECT_EQ(window->btnRecord->text(), "Aufnahme");
        EXPECT_TRUE(window->btnRecord->isEnabled());
        EXPECT_FALSE(window->btnPlay->isEnabled());
        EXPECT_FALSE(window->Command1->isEnabled());
        EXPECT_FALSE(window->recorder().recording());
        ASSERT_EQ(fakes.dialogs.asked.size(), 1);
        EXPECT_EQ(fakes.dialogs.asked[0].title, "Error");
        EXPECT_TRUE(fakes.dialogs.asked[0].text.endsWith(QStringLiteral("\n\nError Code : %1").arg(c.exitCode)))
            << fakes.dialogs.asked[0].text.toStdString();
        EXPECT_EQ(window->recorder().previewStream(), 0u);
        EXPECT_EQ(test::fileBytes(file), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"temp.mp3"});
        delete window;
    }
}

// On a full data folder lame stops partway: the window says so, offers nothing to play or save, and the user's MP3
// that "Speichern" would have replaced stays byte for byte, as does the take before in the recording file.
TEST_F(RecorderTest, AFailedTakeOnAFullDiskReplacesNoFile)
{
    seams().processes = real;
    const QString users = dir.filePath("Lied.mp3");
    ASSERT_TRUE(test::writeWav(users, test::sine(0.3, 330)));
    const QByteArray usersBytes = test::fileBytes(users);
    for (const test::SpaceLeft left : {test::SpaceLeft::Nothing, test::SpaceLeft::ALittle}) {
        SCOPED_TRACE(test::spaceLeftName(left));
        fakes.dialogs.asked.clear();
        test::FullDisk disk({}, 512);
        FULL_DISK_OR_SKIP(disk);
        const QString file = disk.path() + QStringLiteral("/temp.mp3");
        ASSERT_TRUE(test::writeWav(file, test::sine(0.1, 440))); // the take before
        const QByteArray before = test::fileBytes(file);
        disk.fill(test::bytesLeft(left));
        frmRecTest* window = frmRecTest::open(nullptr, settings, file, useSource);
        ASSERT_TRUE(window);
        window->btnRecord_Click();
        ASSERT_TRUE(window->recorder().recording());
        for (int i = 0; i < 30; ++i) {
            source->deliver(0.1);
            window->recorder().feedEncoder();
        }
        window->btnRecord_Click();
        ASSERT_TRUE(test::processEventsUntil([window] { return window->recorder().state() == Recorder::State::Idle; }));
        ASSERT_EQ(fakes.dialogs.asked.size(), 1);
        EXPECT_EQ(fakes.dialogs.asked[0].title, "Error");
        EXPECT_FALSE(window->btnPlay->isEnabled());
        EXPECT_FALSE(window->Command1->isEnabled());

        // The user's click on "Speichern", choosing the MP3 and answering "Ja".
        fakes.dialogs.fileNames.push_back(users);
        fakes.dialogs.buttons = {QMessageBox::Yes};
        window->Command1->click();
        ASSERT_TRUE(test::processEventsUntil([window] { return !window->saving(); }));
        EXPECT_EQ(test::fileBytes(users), usersBytes);
        disk.release();
        EXPECT_EQ(test::fileBytes(file), before);
        delete window;
    }
}

// lame says only that it could not write ("Error writing mp3 output"): where the recording's folder is full, the
// message names the file and says so.
TEST_F(RecorderTest, ARecordingThatFillsItsFolderSaysSo)
{
    test::FullDisk disk({}, 512);
    FULL_DISK_OR_SKIP(disk);
    const QString file = disk.path() + QStringLiteral("/temp.mp3");
    frmRecTest* window = frmRecTest::open(nullptr, settings, file, useSource);
    ASSERT_TRUE(window);
    window->btnRecord_Click();
    ASSERT_EQ(fakes.processes.started.size(), 1u);
    source->deliver(0.5);
    disk.fill();
    emit fakes.processes.started[0]->finished(1, "Error writing mp3 output");
    ASSERT_TRUE(test::processEventsUntil([window] { return window->recorder().state() == Recorder::State::Idle; }));
    EXPECT_EQ(fakes.dialogs.texts().join('|').toStdString(),
              QStringLiteral("Die Aufnahme konnte nicht als MP3-Datei geschrieben werden.\nDie Datei \"%1\" kann nicht "
                             "geschrieben werden: Der Datenträger ist voll.\nError writing mp3 output\n\nError Code : 1")
                  .arg(file)
                  .toStdString());
    delete window;
}

TEST_F(RecorderTest, SavingCopiesWholeOrReportsAndACancelIsAFailure)
{
    const QString file = dir.filePath("temp.mp3");
    ASSERT_TRUE(test::writeWav(file, test::sine(0.2, 440))); // what an earlier recording left
    frmRecTest* window = frmRecTest::open(nullptr, settings, file, useSource);
    ASSERT_TRUE(window);
    const QString target = dir.filePath("Mitschnitt.mp3");
    const struct {
        QString chosen;
        bool saved;
    } cases[] = {{"", false}, {dir.filePath("missing/folder/x.mp3"), false}, {target, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        fakes.dialogs.asked.clear();
        fakes.dialogs.fileNames.push_back(c.chosen);
        window->cmdSaveRecording_Click();
        // The copy runs beside the window; a new recording waits for it.
        EXPECT_EQ(window->saving(), !c.chosen.isEmpty());
        EXPECT_EQ(window->btnRecord->isEnabled(), c.chosen.isEmpty());
        ASSERT_TRUE(test::processEventsUntil([&] { return !window->saving(); }));
        EXPECT_TRUE(window->btnRecord->isEnabled());
        EXPECT_EQ(fakes.dialogs.texts(),
                  c.saved ? QStringList() : QStringList {"Mittschnitt konnte nicht gespeichert werden!"});
    }
    EXPECT_EQ(test::fileBytes(target), test::fileBytes(file));
    EXPECT_FALSE(QDir(dir.filePath("missing")).exists());

    // During a recording the copy waits until lame has finished the file.
    fakes.dialogs.asked.clear();
    window->btnRecord_Click();
    fakes.dialogs.fileNames.push_back(target);
    fakes.dialogs.buttons = {QMessageBox::Yes}; // the dialog's question: replace the earlier copy
    window->cmdSaveRecording_Click();
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    ASSERT_TRUE(test::writeWav(fakes.processes.calls.last().arguments.last(), test::sine(0.3, 660))); // lame's take
    emit fakes.processes.started.back()->finished(0, {});
    ASSERT_TRUE(test::processEventsUntil([this] { return !fakes.dialogs.asked.isEmpty(); }));
    ASSERT_EQ(fakes.dialogs.asked.size(), 2);
    EXPECT_EQ(fakes.dialogs.asked[0].kind, "saveFileName");
    EXPECT_EQ(fakes.dialogs.asked[1].kind, "overwriteQuestion");
    EXPECT_TRUE(window->btnPlay->isEnabled());
    ASSERT_TRUE(test::processEventsUntil([&] { return !window->saving(); }));
    EXPECT_EQ(test::fileBytes(target), test::fileBytes(file));

    // A recording that lame did not finish is not saved: lame's failure is told, and no file is asked for.
    fakes.dialogs.asked.clear();
    window->btnRecord_Click();
    window->cmdSaveRecording_Click();
    emit fakes.processes.started.back()->finished(1, {});
    ASSERT_TRUE(test::processEventsUntil([this] { return !fakes.dialogs.asked.isEmpty(); }));
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].title, "Error");
    EXPECT_FALSE(window->saving());
    delete window;
}

// A data folder without a free inode has no room for lame's file: no recording starts, and the window says why.
TEST_F(RecorderTest, ADataFolderWithoutAFreeInodeStartsNoRecording)
{
    test::FullDisk disk({}, 512, 16);
    FULL_DISK_OR_SKIP(disk);
    disk.takeInodes();
    frmRecTest* window = frmRecTest::open(nullptr, settings, disk.path() + QStringLiteral("/temp.mp3"), useSource);
    ASSERT_TRUE(window);
    window->btnRecord_Click();
    EXPECT_FALSE(window->recorder().recording());
    EXPECT_TRUE(fakes.processes.started.empty());
    EXPECT_EQ(window->btnRecord->text(), "Aufnahme");
    EXPECT_EQ(fakes.dialogs.texts(),
              QStringList {QStringLiteral("Die Aufnahme kann nicht beginnen: Im Ordner \"%1\" kann keine Datei angelegt "
                                          "werden: Der Datenträger kann keine weiteren Dateien aufnehmen.")
                               .arg(disk.path())});
    delete window;
}

// A copy that fills the disk partway leaves the file it would replace as it was, and nothing beside it.
TEST_F(RecorderTest, ASaveThatFillsTheDiskLeavesTheFileItWouldReplace)
{
    test::FullDisk disk({}, 512);
    FULL_DISK_OR_SKIP(disk);
    const QString file = dir.filePath("temp.mp3");
    ASSERT_TRUE(test::writeWav(file, test::sine(1.0, 440))); // a take larger than the space left
    const QString users = disk.path() + QStringLiteral("/Lied.mp3");
    ASSERT_TRUE(test::writeWav(users, test::sine(0.01, 330)));
    const QByteArray usersBytes = test::fileBytes(users);
    disk.fill(test::bytesLeft(test::SpaceLeft::ALittle));
    frmRecTest* window = frmRecTest::open(nullptr, settings, file, useSource);
    ASSERT_TRUE(window);
    fakes.dialogs.fileNames.push_back(users);
    fakes.dialogs.buttons = {QMessageBox::Yes};
    window->cmdSaveRecording_Click();
    ASSERT_TRUE(test::processEventsUntil([window] { return !window->saving(); }));
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"Mittschnitt konnte nicht gespeichert werden!"});
    EXPECT_EQ(test::fileBytes(users), usersBytes);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList {".filler", "Lied.mp3"}));
    delete window;
}

// The finished recording opens beside the window: a new recording waits (greyed) until it has answered;
// one that never answers is a recording that could not be written, at the deadline.
TEST_F(RecorderTest, ThePreviewOpensBesideTheWindow)
{
    const QString file = dir.filePath("temp.mp3");
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers);
        fakes.dialogs.asked.clear();
        fakes.processes.started.clear();
        test::StalledOpen slow(answers ? audio::kOpenDeadline : std::chrono::milliseconds(100));
        frmRecTest* window = frmRecTest::open(nullptr, settings, file, useSource);
        ASSERT_TRUE(window);
        window->recorder().setOpen(slow.open(), slow.deadline());
        window->btnRecord_Click();
        source->deliver(0.2);
        window->btnRecord_Click();
        ASSERT_EQ(fakes.processes.started.size(), 1u);
        emit fakes.processes.started[0]->finished(0, {});
        EXPECT_FALSE(window->btnRecord->isEnabled());
        EXPECT_EQ(window->recorder().state(), Recorder::State::Finishing);
        ASSERT_TRUE(test::processEventsUntil([&slow] { return slow.opens() == 1; }));
        if (answers)
            slow.release();
        ASSERT_TRUE(test::processEventsUntil([window] { return window->btnRecord->isEnabled(); }));
        EXPECT_EQ(window->recorder().previewStream() != 0, answers);
        EXPECT_EQ(fakes.dialogs.asked.size(), answers ? 0 : 1);
        delete window;
    }
}

TEST_F(RecorderTest, ADeviceThatCannotBeOpenedClosesOnlyTheRecorder)
{
    const RecorderDevices none {[] { return std::unique_ptr<audio::CaptureDevice>(); }, mixer};
    EXPECT_EQ(frmRecTest::open(nullptr, settings, {}, none), nullptr);
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].title, "Error");
    EXPECT_EQ(fakes.dialogs.asked[0].text, "Can't initialize device\n\nError Code : ");
}

} // namespace
} // namespace sonavi
