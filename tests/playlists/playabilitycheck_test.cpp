/*
 * Tests the playlist check that looks for each row's file and searches the drives for those that
 * have moved, from the splitting of file names up to whole runs. The full runs go through the same
 * path: a fixture puts real files under a temporary folder, registers subfolders as drives in the
 * fakes, fills the playlists, queues the dialog answers and triggers the menu action. The action
 * returns when the run is over, so whatever has to happen during a run is hung on a timer
 * beforehand. Results are read from the playlist paths, the recorded dialog texts, the window
 * captions and the logged deck states.
 */
#include "playlist_fixture.h"

#include "playlists/findfiles.h"
#include "playlists/frmDateisuche.h"
#include "playlists/playabilitycheck.h"
#include "support/events_until.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// The search's progress window while it is shown.
frmDateisuche* searchWindow()
{
    // A window that exists but is hidden does not count, so null covers both the time before the
    // search opens and the time after it has closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<frmDateisuche*>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// A share that stalls: each folder read stands still until the test lets it go, then finds one subfolder.
// A read gives up by itself after a while, so that a search that waits for it fails its test rather than
// hanging.
class StalledShare {
public:
    // Opens the gate so that a worker still waiting in a read returns at once instead of sitting
    // out its time limit.
    ~StalledShare() { release(); }

    // The returned function holds its own reference to the state, so a worker may go on using it
    // after this object is gone. Those references are also what letGo counts.
    ReadFolder read() const
    {
        return [state = state_](const QString& folder) -> QList<FolderEntry> {
            // Counted before the wait, and answered after it, so the two differ exactly while a
            // read stands at the gate.
            ++state->reads;
            // The result is ignored on purpose of the count: a permit and the end of the 20000 ms
            // lead on to the same answer.
            state->gate.tryAcquire(1, 20000);
            ++state->answered;
            // There is one more subfolder in every answer, so this tree has no end and a walk
            // through it cannot finish by itself.
            return {{folder + QStringLiteral("/weiter"), QStringLiteral("weiter"), true}};
        };
    }
    int reads() const { return state_->reads; }
    // A read came in and has not returned.
    bool held() const { return state_->reads > state_->answered; }
    // Lets count reads through, those waiting first.
    void release(int count = 1000) { state_->gate.release(count); }
    // No worker holds a read of this share any more.
    bool letGo() const { return state_.use_count() == 1; }

private:
    // The counters are atomic because reads may run on a worker while the test looks at them from
    // the window's thread.
    struct State {
        QSemaphore gate;
        std::atomic<int> reads = 0;
        std::atomic<int> answered = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Folders of a temporary folder that stand in for the machine's drives.
class PlayabilityTest : public PlaylistTest {
protected:
    void SetUp() override
    {
        // The base class has to come first, as it sets up the window and the controls. The title
        // is set here so that a test can tell whether a run put it back.
        PlaylistTest::SetUp();
        ASSERT_TRUE(disk.isValid());
        form.setWindowTitle(QStringLiteral("Sonavi"));
    }

    QString at(const QString& relative) const { return disk.path() + u'/' + relative; }

    QString makeFile(const QString& relative)
    {
        // Missing parent folders are created on the way. The file is closed when it goes out of
        // scope, so its three bytes are on disk before a run starts.
        const QString path = at(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ID3");
        return path;
    }

    // A chain of depth nested folders below relative; returns the deepest one (relative).
    QString makeDeepTree(const QString& relative, int depth)
    {
        QString folder = relative;
        // With relative "C" and depth 3 the result is "C/t0/t1/t2".
        for (int k = 0; k < depth; ++k)
            folder += QStringLiteral("/t%1").arg(k);
        EXPECT_TRUE(QDir().mkpath(at(folder)));
        return folder;
    }

    void addDrive(const QString& relative, MountedDrive::Type type)
    {
        // The folder is created even if the test puts no file into it. Drives are listed in the
        // order of these calls.
        QDir().mkpath(at(relative));
        fakes.drives.drives.append({at(relative), type});
    }

    QStringList pathsOf(int n)
    {
        QStringList out;
        // Playlist rows count from 1, so the last row is count() itself.
        for (int k = 1; k <= playlist(n).count(); ++k)
            out << playlist(n).path(k);
        return out;
    }

    QStringList asked() const
    {
        QStringList out;
        // Keeps the first line of each dialog text, which is enough to tell the questions apart
        // and their order.
        for (const AskedDialog& d : fakes.dialogs.asked)
            out << d.text.section(u'\n', 0, 0);
        return out;
    }

    QTemporaryDir disk;
};

TEST(FindFiles, FileNamesSplitAtBothSeparators)
{
    struct Case {
        const char* path;
        const char* name;
    };
    // Backslashes separate on every platform, also when mixed with slashes, because a playlist may
    // hold paths written on another system. A path that ends in a separator has an empty name.
    for (const Case c : {Case {"/m/a/Mix.mp3", "Mix.mp3"}, Case {"C:\\Musik\\Mix.mp3", "Mix.mp3"},
                         Case {"D:\\a/b\\Mix.mp3", "Mix.mp3"}, Case {"Mix.mp3", "Mix.mp3"}, Case {"/m/", ""}})
        EXPECT_EQ(fileNameOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}

TEST(FindFiles, FixedDisksAreSearchedBeforeNetworkDrivesAndNothingElse)
{
    const QList<MountedDrive> drives {{"/", MountedDrive::Fixed},         {"/dev/shm", MountedDrive::Ram},
                                      {"/media/stick", MountedDrive::Removable}, {"/mnt/nas", MountedDrive::Network},
                                      {"/mnt/cd", MountedDrive::Optical},     {"/proc", MountedDrive::Other},
                                      {"/srv", MountedDrive::Fixed}};
    // "/srv" stands last in the input but comes before "/mnt/nas": fixed disks go first and keep
    // their own order.
    EXPECT_EQ(searchedDrives(drives), (QStringList {"/", "/srv", "/mnt/nas"}));
    // With 0 as the type nothing is filtered, so all seven drives come back.
    EXPECT_EQ(GetAllDrives(drives, 0).size(), drives.size());
}

TEST_F(PlayabilityTest, WalkMatchesWholeNamesFollowsNoLinksAndStaysOnItsDrive)
{
    // The hit differs from the wanted name in case only, and lies 60 folders deep to show that
    // depth does not stop the walk.
    const QString hit = makeFile(makeDeepTree(QStringLiteral("C"), 60) + QStringLiteral("/MIX.MP3"));
    // This name ends in "mix.mp3" and the next one begins with "Mix.mp3", so a match on part of
    // the name would wrongly take them.
    makeFile(QStringLiteral("C/1. Remix.mp3"));
    makeFile(QStringLiteral("C/Mix.mp3.bak"));
    makeFile(QStringLiteral("C/mnt/Mix.mp3")); // another mount: its own drive
    // The link leads from inside the tree back to its root; a walk that followed it would go round
    // in circles.
    ASSERT_TRUE(QFile::link(at(QStringLiteral("C")), at(QStringLiteral("C/t0/loop"))));
    ASSERT_TRUE(QFile::link(hit, at(QStringLiteral("C/link.mp3"))));

    // The last argument lists the drive roots. C/mnt is among them, so the walk from C stops short
    // of it although a matching file lies there.
    FolderWalk walk(at(QStringLiteral("C")), QStringLiteral("Mix.mp3"), {at(QStringLiteral("C")), at(QStringLiteral("C/mnt"))});
    int steps = 0;
    // The limit turns a walk that never ends into a failed done() check instead of a hanging test.
    while (!walk.done() && steps < 1000) {
        walk.step();
        ++steps;
    }
    EXPECT_TRUE(walk.done());
    EXPECT_EQ(walk.results(), QStringList {hit});
    EXPECT_EQ(walk.folders(), 61) << "C and its chain of 60 folders; neither the link nor the mount";
}

TEST_F(PlayabilityTest, AutomaticRunFindsMovedFilesAndAsksAboutVanishedOnes)
{
    addDrive(QStringLiteral("C"), MountedDrive::Fixed);
    // Type Other is not searched as a drive, and as a mount of its own it is left out of the walk
    // over C. The Mix.mp3 inside it must therefore stay unfound.
    addDrive(QStringLiteral("C/mnt"), MountedDrive::Other);
    addDrive(QStringLiteral("D"), MountedDrive::Fixed);
    addDrive(QStringLiteral("N"), MountedDrive::Network);
    addDrive(QStringLiteral("U"), MountedDrive::Removable);
    const QString present = makeFile(QStringLiteral("C/da.mp3"));
    makeFile(QStringLiteral("C/1. Remix.mp3"));
    makeFile(QStringLiteral("C/mnt/Mix.mp3"));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("C")), at(QStringLiteral("C/loop"))));
    const QString moved = makeFile(makeDeepTree(QStringLiteral("D"), 40) + QStringLiteral("/MIX.MP3"));
    makeFile(QStringLiteral("N/Mix.mp3")); // D ends the search before the network drive
    const QString overNetwork = makeFile(QStringLiteral("N/x/Zwei.mp3"));
    // Removable drives are not searched, so Weg counts as vanished although its file exists here.
    makeFile(QStringLiteral("U/Weg.mp3"));

    playlist(1).append(row(QStringLiteral("Da"), present));
    playlist(1).append(row(QStringLiteral("Mix"), QStringLiteral("/alt/Mix.mp3")));
    playlist(1).append(row(QStringLiteral("Weg"), QStringLiteral("X:\\alt\\Weg.mp3")));
    playlist(1).append(row(QStringLiteral("Nichts"), QStringLiteral("/alt/Nichts.mp3")));
    playlist(1).append(row(QStringLiteral("Zwei"), QStringLiteral("/alt/Zwei.mp3")));
    playlist(2).append(row(QStringLiteral("Andere"), QStringLiteral("/alt/Andere.mp3")));
    // A copy taken before the run, so that the repaired row can be compared field by field with
    // its old self.
    const PlaylistEntry before = *playlist(1).entry(2);
    controls->AktiveListe = 1;
    // automatic; keep Weg; remove Nichts
    fakes.dialogs.buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes};
    QStringList captions;
    QObject::connect(&form, &QWidget::windowTitleChanged, [&](const QString& t) { captions << t; });

    controls->AbspielbarkeitPruefen->trigger();

    // Five rows become four: Mix and Zwei get new paths, Weg keeps its old one after the No, and
    // Nichts is gone after the Yes.
    EXPECT_EQ(pathsOf(1), (QStringList {present, moved, QStringLiteral("X:\\alt\\Weg.mp3"), overNetwork}));
    PlaylistEntry expected = before;
    expected.Pfad = moved;
    EXPECT_EQ(*playlist(1).entry(2), expected) << "only the path changes";
    // The file of this row is missing too, but its list was not the active one and stays
    // untouched.
    EXPECT_EQ(pathsOf(2), QStringList {QStringLiteral("/alt/Andere.mp3")});
    EXPECT_EQ(asked(), (QStringList {QStringLiteral("Sollen Fehler automatisch korigiert werden?"),
                                     QStringLiteral("Die Datei"), QStringLiteral("Die Datei"),
                                     QStringLiteral("Die Wiedergabeliste Player1 wurde geprüft")}));
    EXPECT_EQ(fakes.dialogs.asked[1].text,
              QStringLiteral("Die Datei\nX:\\alt\\Weg.mp3\nkonnte nicht gefunden werden, soll der Titel aus der "
                             "Wiedergabeliste gelöscht werden?"));
    // Titles are counted after the removal, 5 - 1 = 4. The one error is Weg, which was kept;
    // repaired and removed rows do not count.
    EXPECT_EQ(fakes.dialogs.texts().last(),
              QStringLiteral("Die Wiedergabeliste Player1 wurde geprüft\n\nAnzahl Titel: 4\nAnzahl Fehler: 1\n\n"
                             "Sie müssen die Wiedergabeliste nun erneut speichern!"));
    EXPECT_EQ(captions.first(), QStringLiteral("Wiedergabeliste prüfen, bitte warten"));
    EXPECT_TRUE(captions.contains(QStringLiteral("Wiedergabeliste prüfen, bitte warten.....")));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Sonavi"));
    // The deck of the checked list shows the check while the other is stopped, and at the end both
    // are set ready.
    EXPECT_EQ(hooks.calls.filter(QStringLiteral("setDeckStatus")),
              (QStringList {"setDeckStatus 1 prüfen", "setDeckStatus 2 stop", "setDeckStatus 1 bereit",
                            "setDeckStatus 2 bereit"}));
    EXPECT_FALSE(controls->checkRunning);
}

TEST_F(PlayabilityTest, AskingRunCountsEachMissingFileOnce)
{
    addDrive(QStringLiteral("C"), MountedDrive::Fixed);
    const QString first = makeFile(QStringLiteral("C/a/Lied.mp3"));
    // Matches despite its case, so the search for Lied has two results and asks about both.
    const QString second = makeFile(QStringLiteral("C/b/lied.MP3"));
    playlist(2).append(row(QStringLiteral("Lied"), QStringLiteral("/alt/Lied.mp3")));
    playlist(2).append(row(QStringLiteral("Fort"), QStringLiteral("/alt/Fort.mp3")));
    controls->AktiveListe = 2;
    // asking; search Lied and take both results; do not search Fort
    fakes.dialogs.buttons = {QMessageBox::No, QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes, QMessageBox::No};

    controls->AbspielbarkeitPruefen->trigger();

    // Each accepted result overwrites the row's path, so the second Yes replaces what the first
    // had put in.
    EXPECT_EQ(pathsOf(2), (QStringList {second, QStringLiteral("/alt/Fort.mp3")})) << "the last one taken stays";
    EXPECT_EQ(fakes.dialogs.asked[1].title, QStringLiteral("Fehlende Datei"));
    EXPECT_EQ(fakes.dialogs.asked[1].text,
              QStringLiteral("Die Datei ist nicht mehr vorhanden, bzw. wurde verschoben:\n\nLied Artist - Lied\n"
                             "/alt/Lied.mp3\n\nSoll jetzt nach dieser Datei gesucht werden?"));
    EXPECT_EQ(fakes.dialogs.asked[2].text,
              QStringLiteral("Datei gefunden, soll die Datei\n\n%1\n\neingefügt werden ?").arg(first));
    // The six are the opening question, the search question for Lied, its two results, the search
    // question for Fort and the closing report.
    EXPECT_EQ(fakes.dialogs.texts().size(), 6) << "no removal question for Fort";
    // Fort is the one error: declining the search leaves the row in place and counts it once.
    EXPECT_EQ(fakes.dialogs.texts().last(),
              QStringLiteral("Die Wiedergabeliste Player2 wurde geprüft\n\nAnzahl Titel: 2\nAnzahl Fehler: 1\n\n"
                             "Sie müssen die Wiedergabeliste nun erneut speichern!"));
    EXPECT_EQ(hooks.calls.filter(QStringLiteral("setDeckStatus")).mid(0, 2),
              (QStringList {"setDeckStatus 2 prüfen", "setDeckStatus 1 stop"}));
}

TEST_F(PlayabilityTest, ListWithoutMissingFilesAndEmptyList)
{
    addDrive(QStringLiteral("C"), MountedDrive::Fixed);
    playlist(1).append(row(QStringLiteral("Da"), makeFile(QStringLiteral("C/da.mp3"))));
    // One answer is enough, because a list without missing files leads to no further question.
    fakes.dialogs.buttons = {QMessageBox::No};
    controls->AbspielbarkeitPruefen->trigger();
    controls->AktiveListe = 2;
    fakes.dialogs.buttons = {QMessageBox::Yes};
    controls->AbspielbarkeitPruefen->trigger();
    // The texts of both runs add up here. Neither report asks to save the list, as nothing in it
    // changed, and an empty list is still reported, with 0 titles.
    EXPECT_EQ(fakes.dialogs.texts(),
              (QStringList {QStringLiteral("Sollen Fehler automatisch korigiert werden?"),
                            QStringLiteral("Die Wiedergabeliste Player1 wurde geprüft\n\nAnzahl Titel: 1\nAnzahl Fehler: 0"),
                            QStringLiteral("Sollen Fehler automatisch korigiert werden?"),
                            QStringLiteral("Die Wiedergabeliste Player2 wurde geprüft\n\nAnzahl Titel: 0\nAnzahl Fehler: 0")}));
}

// The rows' files are looked at beside the window, which answers while a share holds the looks.
TEST_F(PlayabilityTest, TheFilesAreLookedAtBesideTheWindow)
{
    addDrive(QStringLiteral("C"), MountedDrive::Fixed);
    playlist(1).append(row(QStringLiteral("Da"), makeFile(QStringLiteral("C/da.mp3"))));
    fakes.dialogs.buttons = {QMessageBox::No};
    HeldLooks share;
    fakes.files.before = share.stand();
    share.hold();
    bool answeredWhileHeld = false;
    QTimer tick;
    // The timer can fire during the run only if the window's event loop turns. If the look blocked
    // the window's thread, this would not be reached while the look is held.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (share.asked().isEmpty())
            return;
        tick.stop();
        // Has to be read before letGo, since after that a look may pass at any moment.
        answeredWhileHeld = share.passed() == 0;
        share.letGo();
    });
    tick.start(1);

    controls->AbspielbarkeitPruefen->trigger();

    EXPECT_TRUE(answeredWhileHeld) << "the window's events came while the look was held";
    EXPECT_FALSE(share.askedOnWindowThread());
    EXPECT_EQ(fakes.dialogs.texts().last(),
              QStringLiteral("Die Wiedergabeliste Player1 wurde geprüft\n\nAnzahl Titel: 1\nAnzahl Fehler: 0"));
}

TEST_F(PlayabilityTest, CancelEndsTheWalkAndKeepsTheRowAsAnError)
{
    addDrive(QStringLiteral("C"), MountedDrive::Fixed);
    addDrive(QStringLiteral("D"), MountedDrive::Fixed);
    // Gives the walk 51 folders on C before it would reach D, where the file lies. Cancelling must
    // end the whole search and not just the walk over one drive.
    makeDeepTree(QStringLiteral("C"), 50);
    makeFile(QStringLiteral("D/Lied.mp3"));
    playlist(1).append(row(QStringLiteral("Lied"), QStringLiteral("/alt/Lied.mp3")));
    fakes.dialogs.buttons = {QMessageBox::Yes};
    bool progressShown = false;
    // The search window comes after the look at the rows' files.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (frmDateisuche* window = searchWindow()) {
            tick.stop();
            // Set just before the click, so it stays false if the search window never appeared or
            // was not modal.
            progressShown = window->isModal();
            window->cmdAbbrechen->click();
        }
    });
    tick.start(1);

    controls->AbspielbarkeitPruefen->trigger();

    EXPECT_TRUE(progressShown);
    EXPECT_EQ(pathsOf(1), QStringList {QStringLiteral("/alt/Lied.mp3")});
    // A cancelled search is not taken as proof that the file is gone: there is no removal
    // question, and the row stays and counts as an error.
    EXPECT_EQ(fakes.dialogs.texts(),
              (QStringList {QStringLiteral("Sollen Fehler automatisch korigiert werden?"),
                            QStringLiteral("Die Wiedergabeliste Player1 wurde geprüft\n\nAnzahl Titel: 1\nAnzahl Fehler: 1")}));
}

TEST_F(PlayabilityTest, RunKeepsToItsRowsWhileTheListsChangeDuringTheWalk)
{
    addDrive(QStringLiteral("C"), MountedDrive::Fixed);
    makeDeepTree(QStringLiteral("C"), 5);
    const QString found = makeFile(QStringLiteral("C/Lied.mp3"));
    playlist(1).append(row(QStringLiteral("Lied"), QStringLiteral("/alt/Lied.mp3")));
    playlist(2).append(row(QStringLiteral("Zwei"), QStringLiteral("/alt/Zwei.mp3")));
    fakes.dialogs.buttons = {QMessageBox::Yes};
    // The timer has no chance to fire until the run below lets events through, so the changes land
    // in the middle of it.
    QTimer::singleShot(0, [&] {
        // The mouse makes the other list active, a row comes in at the top, a second check is asked for.
        controls->AktiveListe = 2;
        // Moves Lied from row 1 to row 2, so a run that remembered the row number would write the
        // found path into Neu.
        playlist(1).insertAt(1, row(QStringLiteral("Neu"), QStringLiteral("/alt/Neu.mp3")));
        controls->AbspielbarkeitPruefen->trigger();
    });

    controls->AbspielbarkeitPruefen->trigger();

    // Neu keeps its missing path because it came in after the run had begun, while the found path
    // followed Lied to its new place.
    EXPECT_EQ(pathsOf(1), (QStringList {QStringLiteral("/alt/Neu.mp3"), found}));
    EXPECT_EQ(pathsOf(2), QStringList {QStringLiteral("/alt/Zwei.mp3")});
    EXPECT_EQ(fakes.dialogs.texts().filter(QStringLiteral("Sollen Fehler")).size(), 1) << "no second check";
    // Neu is counted as a title, which makes two, but not as an error, since the run did not check
    // it.
    EXPECT_EQ(fakes.dialogs.texts().last(),
              QStringLiteral("Die Wiedergabeliste Player1 wurde geprüft\n\nAnzahl Titel: 2\nAnzahl Fehler: 0\n\n"
                             "Sie müssen die Wiedergabeliste nun erneut speichern!"));
}

TEST_F(PlayabilityTest, WindowAnswersAndCancelsWhileAFolderReadStalls)
{
    addDrive(QStringLiteral("C"), MountedDrive::Fixed);
    StalledShare share;
    share.release(1); // the drive's root answers, its first folder stalls
    bool tickedWhileHeld = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        frmDateisuche* window = searchWindow();
        // Waits for both signs: the second read has come in, and the window has already shown that
        // the first folder is done.
        if (share.reads() < 2 || !window || window->lblAnzahl->text() == QStringLiteral("Durchsuchte Ordner: 0"))
            return;
        tick.stop();
        // At this point two reads have begun and one was answered, so held() is true and the label
        // must say 1.
        tickedWhileHeld = share.held() && window->lblAnzahl->text() == QStringLiteral("Durchsuchte Ordner: 1");
        window->cmdAbbrechen->click();
    });
    tick.start(10);

    // Calls the search directly, so that the stalling reader takes the place of real folder reads.
    // The drive is still taken from the fakes.
    const MovedFileSearch search = searchMovedFile(&form, QStringLiteral("Lied.mp3"), share.read());

    EXPECT_TRUE(tickedWhileHeld) << "the window's events and the progress came while a folder read was held";
    // Must be checked before the release below. It shows that the search returned without waiting
    // for its worker.
    EXPECT_TRUE(share.held()) << "Abbrechen ended the search while the read was held";
    EXPECT_TRUE(search.cancelled);
    EXPECT_TRUE(search.results.isEmpty());
    EXPECT_EQ(searchWindow(), nullptr);
    // Lets the held read return. It reports another subfolder, which a walk that ignored the
    // cancelling would go on to read.
    share.release();
    // The count of reads is final only when the worker has dropped its reader, so this wait has to
    // come before the last check.
    EXPECT_TRUE(processEventsUntil([&] { return share.letGo(); }));
    EXPECT_EQ(share.reads(), 2) << "the cancelled walk read no further folder";
}

} // namespace
