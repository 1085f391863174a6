// The converter: its rules, its start of the two workers and the tools menu.
#include "core/workingfiles.h"
#include "core/config.h"
#include "soundtools/converterrules.h"
#include "soundtools/frmKonvertieren.h"
#include "soundtools/frmWavZuMp3.h"
#include "soundtools/frmWriteWave.h"
#include "soundtools/toolsmenu.h"
#include "support/audio_fixtures.h"
#include "support/events_until.h"
#include "support/fake_seams.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>

namespace sonavi {
namespace {

// Checks the converter from its plain functions up to whole conversions. First come the rules for
// bitrates, target names, lame's console text and its arguments, then the folder choice that ties
// source and target together, then the window with its two workers. Folder and drive listings
// arrive through the event loop, so a test changes a folder or type, waits for the listing,
// selects a file and only then starts. Drives, folders, dialogs and processes are faked, except
// where lame itself has to meet a full disk.
TEST(ConverterRules, BitrateOfEachSliderStep)
{
    const struct {
        int step;
        // The steps up to 8 shown here are multiples of 32, as in 4 * 32 = 128; step 9 breaks the
        // row with 320 instead of 288.
        int kbit;
    } cases[] = {{1, 32}, {2, 64}, {4, 128}, {8, 256}, {9, 320}};
    for (const auto& c : cases) {
        EXPECT_EQ(bitrateOfStep(c.step), c.kbit) << c.step;
        EXPECT_EQ(bitrateText(c.step), QStringLiteral("Bitrate: %1 kbit").arg(c.kbit));
    }
}

// The extension is cut by length, whatever its case, so "Live.Set.WAV" keeps its inner dot. The
// folder is put in front as it is and has to bring its own slash.
TEST(ConverterRules, TargetReplacesTheLastFourCharacters)
{
    EXPECT_EQ(convertedTarget("/out/", "song.mp3", ".wav"), "/out/song.wav");
    EXPECT_EQ(convertedTarget("/out/", "Live.Set.WAV", ".mp3"), "/out/Live.Set.mp3");
    EXPECT_EQ(tagTitle("/out/Live.Set.mp3"), "Live.Set");
}

// What lame writes for a terminal shows as plain text in the failure message.
TEST(ConverterRules, ConsoleOutputLosesEscapeSequencesAndControlCharacters)
{
    using namespace std::literals;
    // The sv literals carry their length, so the NUL in the row with "c\0d" is part of the input
    // and does not end it.
    const struct {
        // Some rows are split into adjacent literals because a hex escape takes every hex digit
        // that follows: in one piece, the 31 after \x9b would become part of the character.
        std::u16string_view output;
        // A sequence goes together with its parameters, and a window title with its whole text,
        // whether BEL or ESC backslash ends it. A carriage return becomes a line break, but one
        // together with a newline gives just one. A tab becomes a space, direction marks vanish
        // and umlauts stay. A sequence cut off at the end leaves nothing.
        std::u16string_view shown;
    } cases[] = {
        {u"\x1b[1;31mError\x1b[0m: Can't open\n"sv, u"Error: Can't open\n"sv},
        {u"\x1b[2K\x1b[1G  50%\r\x1b[2K 100%\r\nFertig"sv, u"  50%\n 100%\nFertig"sv},
        {u"\x1b]0;lame: tone.wav\x07Titel\x1b]2;x\x1b\\ende"sv, u"Titelende"sv},
        {u"\x1b(B\x1b=\x1bPq#0;1\x1b\\a\x1b"sv, u"a"sv},
        {u"\x9b" u"31mrot\x9b" u"0m \x9d" u"0;t\x9c" u"fertig"sv, u"rot fertig"sv},
        {u"a\tb\x07\x08\x7f\x85" u"c\0d"sv, u"a bcd"sv},
        {u"\x1b\nZeile \u202eknip.exe\u202c Grüße"sv, u"\nZeile knip.exe Grüße"sv},
        {u"\x1b[31"sv, u""sv},
    };
    for (const auto& c : cases) {
        // The size is passed along because fromUtf16 would otherwise stop at the first NUL.
        const QString output = QString::fromUtf16(c.output.data(), qsizetype(c.output.size()));
        EXPECT_EQ(plainConsoleText(output), QString::fromUtf16(c.shown.data(), qsizetype(c.shown.size())))
            << output.toStdString();
    }
}

// Each value is one entry of the list, so quotes and spaces in the title or the paths need no
// escaping. The empty artist stays as an entry of its own; without it, lame would take "--tc" for
// the artist.
TEST(ConverterRules, LameGetsOneArgumentPerValueAndATitleOfThirtyCharacters)
{
    const QString title = QStringLiteral("He said \"go\" - a title of 35 chars!"); // 35 characters
    // Guards the test itself: with 30 characters or fewer the cut would not show.
    ASSERT_EQ(title.size(), 35);
    // Only the year of the date reaches the arguments.
    const QStringList arguments =
        lameArguments(320, QDate(2026, 12, 15), title, "/in/a song.wav", "/out/a song.mp3");
    EXPECT_EQ(arguments,
              (QStringList {"-b", "320", "--ty", "2026", "--tt", title.left(30), "--ta", "", "--tc",
                            "Encode With Sonavi", "/in/a song.wav", "--resample", "44.1", "/out/a song.mp3"}));
}

// Mounts /m/a and /m/b (made under a temporary folder) as two drives.
class ConverterFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkpath makes the parents too, so the roots a and b come into being along with their
        // subfolders.
        for (const char* folder : {"a/music", "a/out", "b/x"})
            QDir(dir.path()).mkpath(QLatin1String(folder));
        a = dir.filePath("a");
        b = dir.filePath("b");
        // Just entries in a list that is handed to the code; the system mounts nothing. The root
        // "/" is in it as well, so a path under a matches two drives.
        drives = {{"/", MountedDrive::Other}, {a, MountedDrive::Fixed}, {b, MountedDrive::Removable}};
    }
    QTemporaryDir dir;
    QString a, b;
    QList<MountedDrive> drives;
};

TEST_F(ConverterFoldersTest, ASourceChangeTakesTheTargetAlong)
{
    // Both "/" and a are the beginning of this path; the longer one has to win as its drive.
    ConverterFolders f(a + "/music", drives);
    EXPECT_EQ(f.sourceDrive, a);
    EXPECT_EQ(f.targetFolder, a + "/music");
    EXPECT_EQ(f.targetPrefix(), a + "/music/");

    // The folder brings its drive along: b/x makes b the target drive.
    f.changeTargetFolder(b + "/x");
    EXPECT_EQ(f.targetDrive, b);
    EXPECT_EQ(f.sourceFolder, a + "/music") << "a new target moves the target alone";

    f.changeSourceFolder(a + "/out");
    EXPECT_EQ(f.targetFolder, a + "/out") << "a new source folder resets the target folder";
    EXPECT_EQ(f.targetDrive, a);

    // b was last used on the target side, at b/x, and the source opens there: both sides share one
    // memory of folders per drive.
    f.changeSourceDrive(b);
    EXPECT_EQ(f.sourceFolder, b + "/x") << "a drive opens at the folder last chosen on it";
    EXPECT_EQ(f.targetFolder, b + "/x");

    // Opens at a/out, the folder last chosen on a, and not at a/music, where the test began. The
    // source stays on b.
    f.changeTargetDrive(a);
    EXPECT_EQ(f.targetFolder, a + "/out");
    EXPECT_EQ(f.sourceFolder, b + "/x");
}

// Gives the entries in the order of the box, so comparing the lists also catches a wrong order or
// a double entry.
QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

TEST_F(ConverterFoldersTest, ADriveIsListedOnceItAnswersAndTheWindowAnswersMeanwhile)
{
    test::FakeSeams fakes;
    const QString gone = dir.filePath("gone");
    fakes.drives.drives = drives;
    fakes.drives.drives << MountedDrive {gone, MountedDrive::Network};
    // b is a share that stalls until the test lets it go; gone is one whose server is gone.
    QSemaphore stalled;
    // The wait for b may block only the thread that asks. If the window asked from its own thread,
    // the timer below would not fire and the test would fail on its time limit.
    fakes.drives.answer = [&](const QString& root) {
        if (root == b)
            stalled.acquire();
        return root != gone;
    };
    // Runs on a failed ASSERT too, so a question still waiting for b gets its answer. After the
    // regular release below it merely adds a permit nobody takes.
    const auto letGo = qScopeGuard([&] { stalled.release(); });

    frmKonvertieren window(nullptr, a + "/music", a);
    window.show();
    bool ticked = false;
    // A timer of 0 ms fires only when the event loop turns, so ticked proves that the window's
    // thread runs while b is still stalled.
    QTimer::singleShot(0, [&] { ticked = true; });
    ASSERT_TRUE(test::processEventsUntil([&] { return ticked && window.Drive1->findText(a) >= 0; }));
    // b has not answered yet and gone has answered no, so neither is in the box.
    EXPECT_EQ(itemsOf(window.Drive1), QStringList({"/", a}));
    EXPECT_EQ(window.Drive1->currentText(), a);

    stalled.release();
    ASSERT_TRUE(test::processEventsUntil([&] { return window.Drive1->count() == 3; }));
    // The late drive reaches both boxes, at its place in the order of the drives.
    for (const QComboBox* box : {window.Drive1, window.Drive2})
        EXPECT_EQ(itemsOf(box), QStringList({"/", a, b}));
    // An entry added later must not move the choice or the folder the user already sees.
    EXPECT_EQ(window.Drive1->currentText(), a);
    EXPECT_EQ(window.Label4->text(), a + "/music");
}

// The members are declared in the order they need: realProcesses is read before fakes puts its own
// in place, and window comes last, so it is destroyed before the fakes and the data folder.
class ConverterWindowTest : public ConverterFoldersTest {
protected:
    void SetUp() override
    {
        // First of all, since it fills a and drives, which the lines below use.
        ConverterFoldersTest::SetUp();
        fakes.drives.drives = drives;
        window = std::make_unique<frmKonvertieren>(nullptr, a + "/music", data.path());
    }
    // Worker windows are top-level and can outlast a test that does not finish them; one left over
    // would be found by worker() in the next test.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmWriteWave*>(w) || qobject_cast<frmWavZuMp3*>(w))
                delete w;
    }
    // Opening with WriteOnly empties a file that already exists, so the file holds exactly these
    // bytes afterwards. A failed ASSERT leaves this function, not the test that called it.
    static void touch(const QString& path, const QByteArray& bytes = "old")
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Waits for the folders' listing beside the window.
    void listed() const { ASSERT_TRUE(test::processEventsUntil([this] { return !window->listing(); })); }
    template <typename W>
    static W* worker()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<W*>(w))
                return found;
        return nullptr;
    }
    Processes* realProcesses = seams().processes;
    test::FakeSeams fakes;
    QTemporaryDir data; // the data folder
    std::unique_ptr<frmKonvertieren> window;
};

TEST_F(ConverterWindowTest, OpensOnWavToMp3At128Kbit)
{
    EXPECT_EQ(window->Combo1->currentText(), "WAV");
    EXPECT_EQ(window->Combo2->currentText(), "MP3");
    // Step 4 of the slider is 128 kbit, the value in the label below.
    EXPECT_EQ(window->Slider1->value(), 4);
    EXPECT_EQ(window->Label10->text(), "Bitrate: 128 kbit");
    EXPECT_EQ(window->Label4->text(), a + "/music");
    EXPECT_EQ(window->Label5->text(), a + "/music/");
}

TEST_F(ConverterWindowTest, SourceTypeChoosesTheDirectionAndTheListedFiles)
{
    touch(a + "/music/one.wav");
    // The upper-case extension checks that the type filter ignores case.
    touch(a + "/music/two.MP3");
    // The window was built before these files existed, so the folder is set again to have it
    // listed anew.
    window->Dir1_Change(a + "/music");
    listed();
    EXPECT_EQ(window->sourceFiles(), QStringList {"one.wav"});
    EXPECT_EQ(window->targetFiles(), QStringList {"two.MP3"});

    // A child of a hidden window counts as invisible in any case; only with the window shown do
    // the checks on the slider and its label say something.
    window->show();
    window->Combo1->setCurrentText("MP3");
    // Changing the box from code is followed by the click handler by hand, which is what turns the
    // direction round.
    window->Combo1_Click();
    listed();
    EXPECT_EQ(window->Combo2->currentText(), "WAV");
    EXPECT_FALSE(window->Slider1->isVisible());
    EXPECT_FALSE(window->Label10->isVisible());
    EXPECT_EQ(window->sourceFiles(), QStringList {"two.MP3"});
    EXPECT_EQ(window->targetFiles(), QStringList {"one.wav"});
}

// A folder on a share that answers late holds no window: the lists are made beside it and fill when the folder
// answers, and an answer to an earlier listing that comes after a later one is dropped.
TEST_F(ConverterWindowTest, ListsItsFoldersBesideTheWindow)
{
    touch(a + "/music/one.wav");
    touch(a + "/music/two.mp3");
    QDir().mkpath(a + "/music/sub");
    window->Dir1_Change(a + "/music");
    listed();
    EXPECT_EQ(window->sourceSubfolders(), (QStringList {"..", "sub"}));
    EXPECT_EQ(window->sourceFiles(), QStringList {"one.wav"});

    QSemaphore gate;
    // Atomic, like calls, because the hook runs on the thread that reads the folder while the test
    // changes the value on its own.
    std::atomic<bool> holding {true};
    std::atomic<int> calls {0};
    fakes.folders.before = [&](const QString&) {
        // The wait has a limit, so a test that goes wrong ends at some point instead of leaving a
        // thread stuck here.
        if (holding.load())
            gate.tryAcquire(1, int(test::kGenerousWait.count()));
        // Counted after the wait, so a held read does not show in calls until it has passed the
        // gate.
        ++calls;
    };
    // Opens the gate however the test ends, with more permits than there are reads waiting.
    const auto letGo = qScopeGuard([&] {
        holding = false;
        gate.release(100);
    });
    window->Combo1->setCurrentText("MP3");
    window->Combo1_Click();
    bool ticked = false;
    QTimer::singleShot(0, [&] { ticked = true; });
    ASSERT_TRUE(test::processEventsUntil([&] { return ticked; })) << "the window answers while the folder does not";
    EXPECT_TRUE(window->listing());
    EXPECT_TRUE(window->sourceFiles().isEmpty()) << "nothing of the folder is shown before it answered";
    EXPECT_EQ(window->Label4->text(), a + "/music");

    // From here on new reads pass, while those already waiting stay at the gate. The second
    // listing can therefore overtake the first.
    holding = false;
    // The detour through sub and back has to come out as the plain folder, which the label shows.
    window->Dir1_Change(a + "/music/sub/..");
    listed();
    EXPECT_EQ(window->Label4->text(), a + "/music");
    EXPECT_EQ(window->sourceFiles(), QStringList {"two.mp3"});
    EXPECT_EQ(window->targetFiles(), QStringList {"one.wav"});

    // The held listing (of the same type) answers now; what it would show is told apart by a new file.
    touch(a + "/music/three.mp3");
    gate.release(100);
    ASSERT_TRUE(test::processEventsUntil([&] { return calls.load() >= 8; }));
    // Nothing signals that an answer was dropped, so a few rounds of the event loop give a late
    // one the chance to arrive before the list is checked.
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(window->sourceFiles(), QStringList {"two.mp3"});
}

TEST_F(ConverterWindowTest, StartWithoutASelectedFileAsks)
{
    window->Command1_Click();
    touch(a + "/music/one.wav");
    window->Dir1_Change(a + "/music");
    listed();
    window->Command1_Click();
    // Two copies of the same text: one for the click with nothing listed, one for the click with a
    // file listed but not selected.
    EXPECT_EQ(fakes.dialogs.texts(), QStringList(2, "Bitte markieren Sie die Datei die Sie konvertieren möchten"));
    EXPECT_EQ(worker<frmWavZuMp3>(), nullptr);
}

TEST_F(ConverterWindowTest, Mp3ToWavKeepsTheOldTargetAndStartsTheWriter)
{
    touch(a + "/music/song.mp3");
    touch(a + "/out/song.wav");
    window->Dir1_Change(a + "/music");
    window->Dir2_Change(a + "/out");
    window->Combo1->setCurrentText("MP3");
    window->Combo1_Click();
    // selectSourceFile can find only what is already listed, and the change of type has started a
    // new listing.
    listed();
    ASSERT_TRUE(window->selectSourceFile("song.mp3"));
    window->Command1_Click();

    EXPECT_EQ(test::readAll(a + "/out/song.wav"), "old") << "only a whole new file replaces it";
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    frmWriteWave* writer = worker<frmWriteWave>();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->lblQuelldatei->text(), a + "/music/song.mp3");
    EXPECT_EQ(writer->lblZieldatei->text(), a + "/out/song.wav");
    // With the timer still waiting, nothing has been written yet, so the old file seen above is
    // the state right after the start.
    EXPECT_TRUE(writer->Timer1->isActive()) << "the writer begins a second later";
}

// The worker window stands beside the converter, so "Start" and "Beenden" stay within reach while it runs.
TEST_F(ConverterWindowTest, TheWorkerWindowCoversNoControlOfTheConverter)
{
    touch(a + "/music/song.mp3");
    window->Dir1_Change(a + "/music");
    window->Dir2_Change(a + "/out");
    window->Combo1->setCurrentText("MP3");
    window->Combo1_Click();
    listed();
    window->move(20, 20);
    window->show();
    ASSERT_TRUE(window->selectSourceFile("song.mp3"));
    window->Command1_Click();
    frmWriteWave* writer = worker<frmWriteWave>();
    ASSERT_NE(writer, nullptr);
    // Keeps the writer from starting its work while its place on the screen is measured.
    writer->Timer1->stop();
    const QRect placed = writer->frameGeometry();
    // The buttons are mapped to screen coordinates, since the frame of the worker window is given
    // in those.
    for (QPushButton* button : {window->Command1, window->Command2})
        EXPECT_FALSE(placed.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
            << button->text().trimmed().toStdString();
    EXPECT_FALSE(placed.intersects(window->frameGeometry()));
}

TEST_F(ConverterWindowTest, WavToMp3StartsLameWithTheSliderBitrate)
{
    // Sets up the audio library without a sound device; the worker needs it to open the WAV file
    // as a stream.
    ASSERT_TRUE(audio::InitOffline(0));
    ASSERT_TRUE(test::writeWav(a + "/music/Long song name.wav", test::sine(0.2, 440)));
    touch(a + "/out/Long song name.mp3");
    window->Dir1_Change(a + "/music");
    window->Dir2_Change(a + "/out");
    listed();
    window->Slider1->setValue(9);
    EXPECT_EQ(window->Label10->text(), "Bitrate: 320 kbit");
    ASSERT_TRUE(window->selectSourceFile("Long song name.wav"));
    window->Command1_Click();
    // The encoder is not started within the click but later from the event loop. The fake records
    // the call and runs nothing.
    ASSERT_TRUE(test::processEventsUntil([this] { return !fakes.processes.calls.isEmpty(); }));
    // Frees until the library reports that nothing is left, so that the next test starts without
    // it.
    while (audio::Free()) {
    }
    EXPECT_EQ(test::readAll(a + "/out/Long song name.mp3"), "old") << "lame writes beside it";
    ASSERT_EQ(fakes.processes.calls.size(), 1);
    const QStringList arguments = fakes.processes.calls[0].arguments;
    EXPECT_EQ(arguments.mid(0, 2), (QStringList {"-b", "320"}));
    EXPECT_EQ(arguments.mid(4, 2), (QStringList {"--tt", "Long song name"}));
    EXPECT_EQ(arguments.mid(10, 3), (QStringList {a + "/music/Long song name.wav", "--resample", "44.1"}));
    // Stops here if the count is off, because the target is read from the last place, index 13.
    ASSERT_EQ(arguments.size(), 14);
    // lame gets a working file in the target's own folder, whose name isWorkingFileOf recognises
    // as belonging to that target.
    const QFileInfo working(arguments[13]);
    EXPECT_EQ(working.absolutePath(), a + "/out");
    EXPECT_TRUE(isWorkingFileOf(working.fileName(), a + "/out/Long song name.mp3")) << arguments[13].toStdString();
}

// A conversion that fails, whether the source is refused or the disk is full, leaves an older target byte for
// byte as it was, and nothing of its own beside it; one that ends well replaces it.
TEST_F(ConverterWindowTest, OnlyAWholeNewFileReplacesTheOldTarget)
{
    ASSERT_TRUE(audio::InitOffline(0));
    seams().processes = realProcesses; // lame itself meets the full disk
    ASSERT_TRUE(test::writeWav(a + "/music/Lied.wav", test::sine(2.0, 440)));
    // The MP3 source is made here from the WAV, so the later cases in the other direction have a
    // file that really decodes.
    ASSERT_TRUE(test::encodeMp3(a + "/music/Lied.wav", a + "/music/Lied.mp3"));
    touch(a + "/music/kaputt.wav", "no sound here");
    touch(a + "/music/kaputt.mp3", QByteArray(4000, 'x'));
    const QByteArray older = QByteArray("the older file, kept ") + QByteArray(480 * 1024, 'o');
    QDir().mkpath(a + "/out");
    // Limits the space of the target folder alone; the sources in a/music stay readable whatever
    // the cases do.
    test::FullDisk disk(a + "/out", 2048);
    FULL_DISK_OR_SKIP(disk);
    const struct {
        const char* what;
        bool toMp3;
        const char* source;
        // Empty means the disk is left as it is; otherwise just this much space remains when the
        // conversion starts.
        std::optional<test::SpaceLeft> full;
        QString message;  // the start of the first message
        bool replaced;
    } cases[] = {
        {"WAV refused", true, "kaputt.wav", {}, "FEHLER, kann kein Stream der Wav-Datei erzeugen!", false},
        {"WAV to a full disk", true, "Lied.wav", test::SpaceLeft::Nothing, "Konvertierung fehlgeschlagen!\n\n", false},
        {"WAV to a nearly full disk", true, "Lied.wav", test::SpaceLeft::ALittle, "Konvertierung fehlgeschlagen!\n\n",
         false},
        {"MP3 refused", false, "kaputt.mp3", {}, "Error: Can't play the file", false},
        {"MP3 to a full disk", false, "Lied.mp3", test::SpaceLeft::Nothing,
         "Die WAV-Datei konnte nicht geschrieben werden:", false},
        {"MP3 to a nearly full disk", false, "Lied.mp3", test::SpaceLeft::ALittle,
         "Die WAV-Datei konnte nicht geschrieben werden:", false},
        {"WAV converted", true, "Lied.wav", {}, {}, true},
        {"MP3 converted", false, "Lied.mp3", {}, {}, true},
    };
    window->Dir1_Change(a + "/music");
    window->Dir2_Change(a + "/out");
    listed();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::fromLatin1(c.source);
        // The name as the window builds it: "Lied.wav" loses four characters and becomes
        // "Lied.mp3".
        const QString target = a + "/out/" + name.left(name.size() - 4) + (c.toMp3 ? ".mp3" : ".wav");
        // Written while there is still room; the disk is filled only after the old target and the
        // selection are in place.
        touch(target, older);
        fakes.dialogs.asked.clear();
        window->Combo1->setCurrentText(c.toMp3 ? "WAV" : "MP3");
        window->Combo1_Click();
        listed();
        ASSERT_TRUE(window->selectSourceFile(name));
        if (c.full)
            disk.fill(test::bytesLeft(*c.full));
        window->Command1_Click();
        if (frmWriteWave* writer = worker<frmWriteWave>()) {
            // Does at once what the timer would do a second later, and stops it first so that it
            // does not fire again. For a WAV source there is no writer and this is skipped.
            writer->Timer1->stop();
            writer->Timer1_Timer();
        }
        const QDeadlineTimer deadline(test::kGenerousWait);
        // A worker window is there as long as its conversion runs, so the loop waits for both
        // kinds to be gone, or for the deadline if one hangs.
        while ((worker<frmWavZuMp3>() || worker<frmWriteWave>()) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // processEvents called from a plain loop like this does not deliver deferred deletes,
            // so a worker that closed itself would stay in the list until the time ran out.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Gives the space back before the results are read, and for the older target of the next
        // case.
        disk.release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(worker<frmWavZuMp3>(), nullptr) << "the encoder ended";
        ASSERT_EQ(worker<frmWriteWave>(), nullptr);
        if (c.replaced) {
            EXPECT_TRUE(fakes.dialogs.asked.isEmpty()) << fakes.dialogs.texts().join(" | ").toStdString();
            EXPECT_NE(test::readAll(target), older);
            // Bytes that differ could still be half a file, so the new one is also opened for
            // decoding.
            audio::Handle stream = audio::StreamCreateFile(false, target, 0, 0, audio::kStreamDecode);
            EXPECT_NE(stream, 0u) << "the new file plays";
            if (stream)
                audio::StreamFree(stream);
        } else {
            ASSERT_FALSE(fakes.dialogs.asked.isEmpty());
            // Only the beginning is fixed, since what follows is the cause as reported; for the
            // full disk its end is checked as well.
            EXPECT_TRUE(fakes.dialogs.asked[0].text.startsWith(c.message))
                << fakes.dialogs.asked[0].text.toStdString();
            if (c.full)
                EXPECT_TRUE(fakes.dialogs.asked[0].text.endsWith("Der Datenträger ist voll."))
                    << fakes.dialogs.asked[0].text.toStdString();
            // Compared inside EXPECT_TRUE, so a failure prints a line and not half a megabyte of
            // content.
            EXPECT_TRUE(test::readAll(target) == older) << "the older target is byte for byte as it was";
        }
        // Hidden files are listed too, so a working file whose name begins with a dot would also
        // be caught.
        EXPECT_EQ(QDir(a + "/out").entryList(QDir::Files | QDir::Hidden),
                  QStringList {QFileInfo(target).fileName()}) << "no working file is left";
        // The next case may have another target name, and its check allows a single file in the
        // folder.
        QFile::remove(target);
    }
    while (audio::Free()) {
    }
}

TEST_F(ConverterWindowTest, AnUnreadableWavIsReportedAndStartsNoEncoder)
{
    ASSERT_TRUE(audio::InitOffline(0));
    touch(a + "/music/broken.wav", "no sound here");
    window->Dir1_Change(a + "/music");
    listed();
    ASSERT_TRUE(window->selectSourceFile("broken.wav"));
    window->Command1_Click();
    ASSERT_TRUE(test::processEventsUntil([this] { return !fakes.dialogs.asked.isEmpty(); }));
    while (audio::Free()) {
    }
    EXPECT_TRUE(fakes.processes.calls.isEmpty());
    // The worker names the cause first, then the failed conversion as a whole; both are already
    // there when the wait ends.
    EXPECT_EQ(fakes.dialogs.texts(), (QStringList {"FEHLER, kann kein Stream der Wav-Datei erzeugen!",
                                                   "Konvertierung fehlgeschlagen!"}));
    // The closed worker goes only with its deferred delete, and until then worker() would still
    // find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(worker<frmWavZuMp3>(), nullptr) << "the worker closed itself";
}

TEST(ToolsMenu, TheRipperItemStopsBothDecksFirst)
{
    const Config settings;
    ToolsMenu tools(nullptr, settings);
    QStringList order;
    // The signals are handled directly on this thread, so the list holds them in the order they
    // were sent.
    QObject::connect(&tools, &ToolsMenu::stopDeckRequested, [&](int deck) { order << QString::number(deck); });
    QObject::connect(&tools, &ToolsMenu::cdRipperWindowRequested, [&] { order << "ripper"; });
    QObject::connect(&tools, &ToolsMenu::updateWindowRequested, [&] { order << "update"; });
    tools.XSONAVI_Click(0);
    tools.XSONAVI_Click(4);
    // Item 0 asks decks 1 and 2 to stop before the ripper opens; item 4 opens the update window
    // and stops no deck.
    EXPECT_EQ(order, (QStringList {"1", "2", "ripper", "update"}));
}

} // namespace
} // namespace sonavi
