// The loudness window: drive kinds, the scan's recommendation, applying a step through mp3gain and the
// checks before the window opens.
#include "core/utilities.h"
#include "soundtools/frmGain.h"
#include "soundtools/levelpictures.h"
#include "soundtools/soundtooldrives.h"
#include "support/held_looks.h"
#include "support/audio_fixtures.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/fake_seams.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/held_read.h"
#include "support/stalled_open.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSlider>
#include <QTemporaryDir>
#include <optional>
#include <QTimer>
#include <gtest/gtest.h>

namespace sonavi {
namespace {

// Tests the way from a file's path to its changed loudness. The mount that holds the path decides
// the drive kind, which in turn decides whether the window scans by itself, asks first or refuses;
// the scan counts levels and turns them into a step on Slider1, and Command1 hands that step to
// mp3gain. When the process ends, the window resets the slider and allows a new scan. Files,
// drives, dialogs and processes are replaced by fakes, except where a test needs the real mp3gain,
// and held opens, reads and looks show that the window keeps answering while a file does not.
TEST(GetDriveKind, FromTheMountThatHoldsThePath)
{
    // The deepest mount above the path wins: "/media/stick/a.mp3" matches both "/" and
    // "/media/stick" and is removable. Whole folder names count, so "/media/sticky" is not on the
    // stick and falls back to "/", whose kind Other is reported as "Festplatte".
    const QList<MountedDrive> mounts {{"/", MountedDrive::Other},          {"/home", MountedDrive::Fixed},
                                      {"/media/stick", MountedDrive::Removable}, {"/mnt/nas", MountedDrive::Network},
                                      {"/media/cdrom", MountedDrive::Optical},   {"/run/ram", MountedDrive::Ram}};
    const struct {
        const char* path;
        const char* kind;
    } cases[] = {{"/home/dj/a.mp3", "Festplatte"},         {"/media/stick/a.mp3", "Wechseldatenträger"},
                 {"/mnt/nas/music/a.mp3", "Netzlaufwerk"}, {"/media/cdrom/a.mp3", "CD-ROM"},
                 {"/run/ram/a.mp3", "RAM-Disk"},           {"/opt/a.mp3", "Festplatte"},
                 {"/media/sticky/a.mp3", "Festplatte"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetDriveKind(QString::fromUtf8(c.path), mounts), QString::fromUtf8(c.kind)) << c.path;
    EXPECT_EQ(GetDriveKind("/home/a.mp3", {}), "") << "no mount holds it";
}

TEST(RecommendedGain, LaterRulesOverrideEarlierOnes)
{
    // Read downwards, each rule takes over from the one before: nothing counted gives 3, 40 in the
    // last count gives 2, 30 in the third gives 1, 5 in the second gives 0, and 21 there gives -1.
    // Raising the third count from 30 to 120 does not lift the 0 again.
    const struct {
        LevelCounts counts;
        int step;
    } cases[] = {
        {{0, 0, 0, 0}, 3},       {{0, 0, 0, 40}, 2},       {{0, 0, 30, 90}, 1},
        {{0, 5, 30, 90}, 0},     {{0, 5, 120, 300}, 0},    {{0, 21, 120, 300}, -1},
        {{30, 21, 400, 480}, -1}, // clipping changes nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(recommendedGain(c.counts), c.step) << c.counts.HiPik << " " << c.counts.LoPik;
}

// Builds the loudness window over an offline audio device and faked surroundings. open() replaces
// the window, so references to an earlier one end there.
class LoudnessWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(audio::InitOffline(0));
        // With "/" as the single mount, the temporary folder lies on a fixed disk unless a test
        // adds or removes drives.
        fakes.drives.drives = {{"/", MountedDrive::Other}};
    }
    void TearDown() override
    {
        window.reset();
        while (audio::Free()) {
        }
    }
    // An MP3 tone at amplitude (0..1 of full scale).
    QString tone(double amplitude)
    {
        const QString wav = dir.filePath("tone.wav");
        // The amplitude is part of the MP3's name, so tones of different loudness can exist side
        // by side; the WAV they are made from is overwritten each time.
        const QString mp3 = dir.filePath(QStringLiteral("tone%1.mp3").arg(amplitude));
        EXPECT_TRUE(test::writeWav(wav, test::sine(1.0, 440, amplitude)));
        EXPECT_TRUE(test::encodeMp3(wav, mp3));
        return mp3;
    }
    frmGain& open(const QString& path)
    {
        window = std::make_unique<frmGain>(nullptr, "/usr/bin/mp3gain");
        window->setPath(path);
        return *window;
    }
    QTemporaryDir dir;
    // Must stay above fakes: members are initialised in the order of declaration, and the real
    // processes have to be remembered before the fakes take their place.
    Processes* realProcesses = seams().processes;
    test::FakeSeams fakes;
    std::unique_ptr<frmGain> window;
};

TEST_F(LoudnessWindowTest, TheScanRecommendsAStepByHowLoudTheFileIs)
{
    const struct {
        double amplitude;
        int step;
    } cases[] = {{0.4, 3}, {0.8, 1}, {0.99, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amplitude);
        frmGain& w = open(tone(c.amplitude));
        EXPECT_EQ(w.driveKind(), "Festplatte");
        // Calls the timer's handler directly instead of waiting for the timer; the window is
        // disabled during the scan, so its being enabled again marks the end.
        w.Timer3_Timer(); // the automatic first scan on a fixed disk
        ASSERT_TRUE(test::processEventsUntil([&w] { return w.isEnabled(); }));
        EXPECT_EQ(w.Slider1->value(), c.step);
        EXPECT_TRUE(w.Command1->isEnabled());
        EXPECT_FALSE(w.cmdAnalyse->isEnabled()) << "one scan until a change is applied";
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(w.lblStatus->text(), "Bereit...");
        EXPECT_EQ(w.lblDB->text(), QString::number(c.step));
        // A point that has not been drawn holds -1, so a count of zero means the scan reached the
        // last one.
        EXPECT_EQ(w.picAnalyse[0]->levels().count(-1), 0) << "500 points drawn";
    }
}

TEST_F(LoudnessWindowTest, AFileAskedForDuringTheScanIsTakenWhenTheScanHasEnded)
{
    const QString loud = tone(0.99), quiet = tone(0.4);
    frmGain& w = open(loud);
    w.cmdAnalyse_Click();
    // A running scan keeps its file: path() stays at the loud one until the scan ends, and only
    // then does the quiet one move in.
    w.setPath(quiet); // asked for while the loud file is scanned
    EXPECT_EQ(w.path(), loud);
    ASSERT_TRUE(test::processEventsUntil([&] { return w.path() == quiet && w.isEnabled(); }));
    // The loud file alone would have given -1, as in the test above; the slider is back at 0 and
    // the picture is empty, so nothing of its scan is carried over.
    EXPECT_EQ(w.Slider1->value(), 0) << "the loud file's step is not offered for the quiet one";
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_TRUE(w.cmdAnalyse->isEnabled());
    EXPECT_EQ(w.picAnalyse[0]->levels().count(-1), int(w.picAnalyse[0]->levels().size())) << "nothing drawn";
    EXPECT_TRUE(w.Timer3->isActive()) << "the quiet file's own scan follows";
}

// A read that does not answer in the middle of the file (a network share whose server pauses) holds the scan,
// not the window: its timers run, the points read before it are shown, and closing the window ends the scan at
// once. The scan's worker ends when the read comes back, without a word to the window.
TEST_F(LoudnessWindowTest, AReadThatDoesNotAnswerHoldsNeitherTheWindowNorItsClose)
{
    test::HeldRead held;
    frmGain& w = open(tone(0.4));
    w.setOpen(held.open(), audio::kOpenDeadline);
    // Stops the automatic scan, so the held read belongs to the scan clicked here.
    w.Timer3->stop();
    w.cmdAnalyse_Click();
    ASSERT_TRUE(test::processEventsUntil([&held] { return held.reached(); }));
    bool firedWhileHeld = false;
    bool fired = false;
    // Two flags, because fired only ends the wait below; firedWhileHeld records whether the read
    // was still stuck at the moment the timer ran.
    QTimer::singleShot(50, &w, [&] {
        fired = true;
        firedWhileHeld = held.held();
    });
    ASSERT_TRUE(test::processEventsUntil([&] { return fired; }));
    EXPECT_TRUE(firedWhileHeld) << "the window's timer waited for the read";
    // The points before the middle, where the read waits.
    ASSERT_TRUE(test::processEventsUntil([&w] { return w.picAnalyse[0]->levels().count(-1) == 250; }));
    EXPECT_EQ(w.lblStatus->text(), "LoPik: 0  |  HiPik: 0");

    // The hold is still on when close() returns, so the close cannot have waited for the worker.
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(held.held()) << "the close waited for the read";
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass stayed";
    held.release();
    // The worker has let go of its file by now. Events run for another 200 ms so that anything it
    // sent to the window would arrive before the points are counted again.
    ASSERT_TRUE(held.waitUntilFreed());
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(w.picAnalyse[0]->levels().count(-1), 250) << "the scan went on drawing in a closed window";
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
}

// The file opens beside the window: the scan's click returns at once with the window disabled, the
// window answers meanwhile, and the scan runs once the open has answered.
TEST_F(LoudnessWindowTest, TheScanWaitsForItsFileBesideTheWindow)
{
    test::StalledOpen slow(audio::kOpenDeadline);
    frmGain& w = open(tone(0.99));
    w.setOpen(slow.open(), slow.deadline());
    w.cmdAnalyse_Click();
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(w.lblStatus->text(), "Analyse der Lautstärke, bitte warten...");
    ASSERT_TRUE(test::processEventsUntil([&slow] { return slow.opens() == 1; }));
    // The first scan has already called open once, and the count must stay at one although the
    // timer asks again.
    w.Timer3_Timer(); // no second scan while the first waits for its file
    EXPECT_EQ(slow.opens(), 1);
    slow.release();
    ASSERT_TRUE(test::processEventsUntil([&w] { return w.isEnabled(); }));
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty());
    EXPECT_EQ(w.picAnalyse[0]->levels().count(-1), 0) << "the stand-in's second of silence was scanned";
    // The file itself is loud and would give -1. The 3 of a silent file shows that the scan read
    // the stream the open handed back.
    EXPECT_EQ(w.Slider1->value(), 3);
}

// An open that never answers fails at the deadline: the scan's message for a file that will not play,
// no recommendation, and the window is usable again.
TEST_F(LoudnessWindowTest, AFileThatDoesNotOpenInTimeGetsNoRecommendation)
{
    // Never released, so the deadline of 100 ms is what ends the wait.
    test::StalledOpen stalled(std::chrono::milliseconds(100));
    frmGain& w = open(tone(0.4));
    w.setOpen(stalled.open(), stalled.deadline());
    w.cmdAnalyse_Click();
    EXPECT_FALSE(w.isEnabled());
    ASSERT_TRUE(test::processEventsUntil([&w] { return w.isEnabled(); }));
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"Can't play stream"});
    EXPECT_EQ(w.Slider1->value(), 0);
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_EQ(w.lblStatus->text(), "Bereit...");
}

// Playing opens beside the window too: the status follows the answer, a stop before it keeps silence.
TEST_F(LoudnessWindowTest, PlayingStartsWhenTheOpenAnswersAndAStopBeforeKeepsSilence)
{
    // The deadline also tells the rows apart: those with the normal one are released below, the
    // one with 100 ms is left to run out.
    const struct {
        std::chrono::milliseconds deadline;
        bool stop;
        const char* status;
    } cases[] = {{audio::kOpenDeadline, false, "Wiedergabe..."},
                 {std::chrono::milliseconds(100), false, "Wiedergabefehler!"},
                 {audio::kOpenDeadline, true, "Wiedergabe beendet."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        test::StalledOpen slow(c.deadline, test::kPlaysOnFrames);
        frmGain& w = open(tone(0.4));
        w.setOpen(slow.open(), slow.deadline());
        w.Timer3->stop(); // no automatic scan in between
        w.cmdPlay_Click();
        EXPECT_EQ(w.lblStatus->text(), "Bereit...") << "the click returned before the open answered";
        // The open must be under way before the stop is clicked, or the third row would test a
        // stop with nothing to stop.
        ASSERT_TRUE(test::processEventsUntil([&slow] { return slow.opens() == 1; }));
        if (c.stop)
            w.cmdStop_Click();
        if (c.deadline == audio::kOpenDeadline)
            slow.release();
        ASSERT_TRUE(test::processEventsUntil([&] { return w.lblStatus->text() == QLatin1String(c.status); }));
        // The status may be right for a moment and then be replaced by a late answer, so it is
        // checked again after 100 ms of events.
        test::processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(w.lblStatus->text(), QLatin1String(c.status));
        // True for the first row alone: the second had no stream in time and the third was
        // stopped.
        EXPECT_EQ(audio::ChannelIsActive(w.stream()) == audio::kActivePlaying, !c.stop && c.deadline == audio::kOpenDeadline);
    }
}

TEST_F(LoudnessWindowTest, ApplyingPassesTheStepToMp3GainAndResetsTheSlider)
{
    // The space in the name shows that the path reaches mp3gain as one argument, without being
    // split or quoted.
    const QString path = dir.filePath("a b.mp3");
    open(path);
    // Moving the slider away from 0 is enough to enable Command1; no scan has to come before it.
    window->Slider1->setValue(-2);
    ASSERT_TRUE(window->Command1->isEnabled());
    window->Command1_Click();
    ASSERT_EQ(fakes.processes.calls.size(), 1);
    EXPECT_EQ(fakes.processes.calls[0].program, "/usr/bin/mp3gain");
    EXPECT_EQ(fakes.processes.calls[0].arguments, (QStringList {"-g", "-2", path}));
    EXPECT_EQ(fakes.processes.startTimeouts[0], 60000);
    EXPECT_FALSE(window->isEnabled()) << "the window waits for mp3gain";
    EXPECT_EQ(window->lblStatus->text(), "Lautstärke ändern, bitte warten...");

    // The fake process ends when the test says so. Exit code 0 without error text is success,
    // which returns the slider to 0, locks Command1 and opens the way for a new scan.
    emit fakes.processes.started[0]->finished(0, {});
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->Slider1->value(), 0);
    EXPECT_FALSE(window->Command1->isEnabled());
    EXPECT_TRUE(window->cmdAnalyse->isEnabled());
    EXPECT_EQ(window->lblStatus->text(), "Lautstärke angepasst");
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
}

TEST_F(LoudnessWindowTest, AFailingMissingOrOverrunningMp3GainIsReported)
{
    // Exit code 1 means mp3gain ran and failed, which leads to a look at the free space before the
    // message. With -1 it did not start or was ended for taking too long, and the message comes at
    // once.
    const struct {
        int exitCode;
        const char* error;
    } cases[] = {{1, "mp3gain: cannot write file"}, {-1, "execvp: No such file or directory"}, {-1, "Zeitüberschreitung"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        fakes.dialogs.asked.clear();
        fakes.processes.started.clear();
        open(dir.filePath("a.mp3"));
        window->Slider1->setValue(3);
        window->Command1_Click();
        ASSERT_EQ(fakes.processes.started.size(), 1u);
        // The space check after mp3gain's failure looks at the file beside the window, where a share holds it.
        test::HeldLooks share;
        fakes.files.before = share.stand();
        // Held before the process ends, so the look cannot answer until letGo(), and the test can
        // see the gap in which the status is set but no dialog has come yet.
        share.hold();
        emit fakes.processes.started[0]->finished(c.exitCode, QString::fromUtf8(c.error));
        EXPECT_EQ(window->lblStatus->text(), "Lautstärkeanpassung konnte nicht durchgeführt werden!");
        if (c.exitCode > 0) {
            EXPECT_TRUE(test::processEventsUntil([&] { return !share.asked().isEmpty(); }));
            EXPECT_TRUE(fakes.dialogs.asked.isEmpty()) << "said before the space check answered";
            share.letGo();
            EXPECT_TRUE(test::processEventsUntil([&] { return !fakes.dialogs.asked.isEmpty(); }));
            // The look came from another thread, so a slow share cannot freeze the window.
            EXPECT_FALSE(share.askedOnWindowThread());
        }
        // The hook leads into share, which ends with this pass, so it is taken off first.
        fakes.files.before = nullptr;
        EXPECT_EQ(window->Slider1->value(), 0);
        EXPECT_TRUE(window->isEnabled());
        EXPECT_TRUE(fakes.dialogs.texts().value(0).contains(QString::fromUtf8(c.error)));
    }
}

// mp3gain rewrites the file through a copy beside it: on a full disk the file stays as it was and the message says
// why in German, not in mp3gain's words; once there is room the change goes through.
TEST_F(LoudnessWindowTest, AFullDiskKeepsTheFileAndIsSaid)
{
    const QString mp3gain = QStandardPaths::findExecutable("mp3gain");
    if (mp3gain.isEmpty())
        GTEST_SKIP() << "mp3gain is not installed";
    test::FullDisk disk({}, 512);
    FULL_DISK_OR_SKIP(disk);
    // A full disk shows its effect only if mp3gain really writes, so the remembered real processes
    // replace the fake ones.
    seams().processes = realProcesses;
    const QString path = disk.path() + "/Lied.mp3";
    ASSERT_TRUE(QFile::copy(tone(0.4), path));
    const QByteArray before = test::readAll(path);
    // One complete change by one step in a new window. It waits until the window is enabled again
    // and there is either a dialog or the success status, so it serves the failing and the
    // succeeding runs alike.
    const auto apply = [this, &path, &mp3gain] {
        fakes.dialogs.asked.clear();
        window = std::make_unique<frmGain>(nullptr, mp3gain);
        window->setPath(path);
        window->Slider1->setValue(1);
        window->Command1_Click();
        EXPECT_TRUE(test::processEventsUntil([this] {
            return window->isEnabled()
                   && (!fakes.dialogs.asked.isEmpty() || window->lblStatus->text() == "Lautstärke angepasst");
        }));
    };
    // A disk with no room at all and one with a little left can fail at different points of the
    // writing; both must end in the same message and the same untouched file.
    for (const test::SpaceLeft left : {test::SpaceLeft::Nothing, test::SpaceLeft::ALittle}) {
        SCOPED_TRACE(test::spaceLeftName(left));
        disk.fill(test::bytesLeft(left));
        apply();
        // Gives the space back, so the next pass fills from the same start and the last apply()
        // finds room.
        disk.release();
        EXPECT_EQ(window->lblStatus->text(), "Lautstärkeanpassung konnte nicht durchgeführt werden!");
        EXPECT_EQ(fakes.dialogs.texts().value(0),
                  "Lautstärkeanpassung konnte nicht durchgeführt werden!\n\nDer Datenträger ist voll.");
        EXPECT_TRUE(test::readAll(path) == before) << "the file is byte for byte as it was";
        // Hidden files are listed too, so a half-written copy left beside the song would show up
        // here.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"Lied.mp3"});
    }
    apply();
    EXPECT_EQ(window->lblStatus->text(), "Lautstärke angepasst");
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty()) << fakes.dialogs.texts().join(" | ").toStdString();
    EXPECT_FALSE(test::readAll(path) == before);
}

TEST_F(LoudnessWindowTest, ACdIsNotChangedAndAFileInUseOnANetworkDriveAsksFirst)
{
    const QString cd = dir.filePath("cd/a.mp3");
    const QString nas = dir.filePath("nas/a.mp3");
    // Both folders lie below "/", and being the deeper mounts they decide the kind for the files
    // in them.
    fakes.drives.drives << MountedDrive {dir.filePath("cd"), MountedDrive::Optical}
                        << MountedDrive {dir.filePath("nas"), MountedDrive::Network};
    open(cd);
    window->Slider1->setValue(1);
    window->Command1_Click();
    EXPECT_TRUE(fakes.processes.calls.isEmpty());
    EXPECT_EQ(fakes.dialogs.texts().value(0),
              "Die MP3-Datei kann nicht geändert werden, da sie sich auf einem CD-Rom Laufwerk befindet!");

    // Whether one of the program's players holds the file is looked at beside the shown window; a file no one
    // holds is changed without a question.
    QDir(dir.path()).mkpath("nas");
    QFile(nas).open(QIODevice::WriteOnly);
    // Stands for a player that has the file open. The hold lasts as long as the object, so
    // resetting the optional lets go of the file.
    std::optional<FileHold> playing(std::in_place, nas);
    // Three passes: held and refused, held and agreed to, and, with the empty string, held by no
    // one. The last must run mp3gain without a question and without asking the decks to let go.
    for (const char* answer : {"Nein", "Ja", ""}) {
        SCOPED_TRACE(answer);
        if (!*answer)
            playing.reset();
        fakes.dialogs.asked.clear();
        fakes.processes.calls.clear();
        open(nas);
        window->show();
        int release = 0;
        QObject::connect(window.get(), &frmGain::releaseDecksRequested, [&release] { ++release; });
        window->Slider1->setValue(1);
        // An answer is queued only where a question is expected, so no caption is left over from
        // the pass without one.
        if (*answer)
            fakes.dialogs.captions.push_back(QString::fromUtf8(answer));
        window->Command1_Click();
        // The look at the file runs beside the window, so the click returns before it is known
        // whether a question or the process comes next; either one ends the wait.
        ASSERT_TRUE(test::processEventsUntil([&] { return !fakes.dialogs.asked.isEmpty() || !fakes.processes.calls.isEmpty(); }));
        const bool yes = QLatin1String(answer) == QLatin1String("Ja");
        EXPECT_EQ(fakes.dialogs.asked.size(), *answer ? 1 : 0);
        if (*answer)
            EXPECT_EQ(fakes.dialogs.asked.last().window.title, " Aktuelle Wiedergabe anhalten!");
        // "Ja" asks once for the decks to be released and then starts mp3gain. "Nein" does neither
        // and puts the slider back to 0.
        EXPECT_EQ(release, yes ? 1 : 0);
        EXPECT_EQ(fakes.processes.calls.size(), yes || !*answer ? 1 : 0);
        if (*answer && !yes) {
            EXPECT_EQ(window->lblStatus->text(), "Lautstärkeanpassung konnte nicht durchgeführt werden!");
            EXPECT_EQ(window->Slider1->value(), 0);
            EXPECT_TRUE(window->isEnabled());
        }
    }

    // A close while the look is on its way drops its answer: nothing is asked, nothing changed.
    window.reset();
    // Held again, so an answer that was not dropped would bring up the question and be noticed.
    playing.emplace(nas);
    fakes.dialogs.asked.clear();
    fakes.processes.calls.clear();
    open(nas);
    window->show();
    window->Slider1->setValue(1);
    window->Command1_Click();
    EXPECT_FALSE(window->isEnabled()) << "greyed while the look is on its way";
    EXPECT_TRUE(window->close());
    // First the worker has to end, then one more round of events delivers whatever it may have
    // queued; only after that does an empty dialog list mean something.
    EXPECT_TRUE(test::processEventsUntil([] { return besideWorkersRunning() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    EXPECT_TRUE(fakes.processes.calls.isEmpty());
}

TEST_F(LoudnessWindowTest, APathOnNoKnownDriveIsNamedAndNotScanned)
{
    // Without a mount, no drive holds the path. The window names that in its status, and the
    // timer's automatic scan must not start.
    fakes.drives.drives.clear();
    open(tone(0.4));
    EXPECT_EQ(window->lblStatus->text(), "Die Datei befindet sich auf einem unbekannten Datenträger!");
    window->Timer3_Timer();
    EXPECT_TRUE(window->cmdAnalyse->isEnabled()) << "no automatic scan";
}

TEST_F(LoudnessWindowTest, Mp3GainTakesTheArgumentsAsAStepOfOneAndAHalfDecibels)
{
    const QString mp3gain = QStandardPaths::findExecutable("mp3gain");
    if (mp3gain.isEmpty())
        GTEST_SKIP() << "mp3gain is not installed";
    const QString path = tone(0.4);
    // Reads the left level at point 250, half way through the 500 points, where the tone is
    // steady. The decoder is opened anew on each call, so the second reading sees the file as
    // mp3gain left it.
    const auto levelOf = [&path] {
        LevelScanner scanner;
        EXPECT_TRUE(scanner.open(audio::openDecoder(path)));
        return scanner.level(250).value_or(LevelPoint {}).left;
    };
    const int before = levelOf();
    QProcess process;
    process.start(mp3gain, mp3GainArguments(2, path));
    ASSERT_TRUE(test::toolEnded(process));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // +3 dB: about 1.41 times the amplitude.
    EXPECT_NEAR(levelOf(), before * 1.41, before * 0.1);
}

TEST_F(LoudnessWindowTest, WLGainChecksTheFileBeforeTheWindowOpens)
{
    QTemporaryDir bin;
    const QByteArray oldPath = qgetenv("PATH");
    // The search path now holds nothing but an empty folder, so mp3gain is not found even on a
    // machine that has it. The old value is put back at the end, as the environment belongs to the
    // whole process.
    qputenv("PATH", bin.path().toUtf8());
    LoudnessOpener opener(nullptr);
    QStringList update;
    QObject::connect(&opener, &LoudnessOpener::updateWindowRequested, [&update](const QString& mode) { update << mode; });
    const QString path = dir.filePath("a.mp3");
    QFile(path).open(QIODevice::WriteOnly);

    // Without mp3gain: the offer of the version query, or the refusal.
    fakes.dialogs.buttons = {QMessageBox::Yes, QMessageBox::No};
    opener.WLGain_Click(path);
    opener.WLGain_Click(path);
    EXPECT_EQ(update, QStringList {"Gain"});
    EXPECT_EQ(fakes.dialogs.texts().last(), "Lautstärkeanpassung konnte nicht gestartet werden!");

    // An executable file of that name is enough for the check to pass; no change is applied in
    // this test, so the script has nothing to do.
    QFile program(bin.filePath("mp3gain"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    program.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    fakes.dialogs.asked.clear();
    opener.WLGain_Click(dir.filePath("missing.mp3"));
    // The check of the file answers later, so the test waits after each click; that also fixes the
    // order of the two messages.
    ASSERT_TRUE(test::looksAnswered());
    fakes.files.readOnly << path;
    opener.WLGain_Click(path);
    ASSERT_TRUE(test::looksAnswered());
    EXPECT_EQ(fakes.dialogs.texts(),
              (QStringList {"Die Datei ist nicht vorhanden!",
                            "Die Datei ist schreibgeschützt und deshalb ist eine Lautstärkeanpassung nicht möglich, "
                            "heben Sie bitte den Schreibschutz auf."}));
    fakes.files.readOnly.clear();
    frmGain* opened = nullptr;
    // The file is looked at beside the window: the click returns while a share holds the look.
    test::HeldLooks share;
    fakes.files.before = share.stand();
    share.hold();
    opener.WLGain_Click(path);
    // The look is still held, so a loudness window among the top-level widgets would mean it
    // opened without waiting for the answer.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmGain*>(w), nullptr) << "opened before its file answered";
    share.letGo();
    ASSERT_TRUE(test::looksAnswered());
    EXPECT_FALSE(share.askedOnWindowThread());
    EXPECT_EQ(share.asked(), QStringList {path});
    // The opener hands out no pointer to its window, so it is searched for among the top-level
    // widgets. The test then deletes it itself.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* gain = qobject_cast<frmGain*>(w))
            opened = gain;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->lblQuellPfad->text(), path);
    delete opened;
    qputenv("PATH", oldPath);
}

} // namespace
} // namespace sonavi
