// The import window: loading at the last folder, the listing and the scans, the import of the
// selected rows with its counts, and closing.
#include "archive/frmTitelEinlesen.h"

#include "core/foldertreeview.h"
#include "core/twips.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "import_fixture.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/fake_seams.h"
#include "support/full_disk.h"
#include "support/held_looks.h"
#include "support/name_typed.h"
#include "support/textfit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

using namespace sonavi;
using namespace sonavi::test;

namespace {

const QString hint = QStringLiteral("Tipp: Neu hinzugefügte Titel sollten einer Lautstärkeanpassung unterzogen werden "
                                    "(Musikarchiv Menü: 'Lautstärke Titel bearbeiten')");

class ImportWindowTest : public ImportTest {
protected:
    void TearDown() override
    {
        delete window;
        ImportTest::TearDown();
    }

    // The window at the folder last shown (by default the test's music folder), once its listing has answered.
    frmTitelEinlesen* open(const QString& importFolder = {}, ArchivePane* archive = nullptr)
    {
        openAsked(importFolder, archive);
        listed();
        return window;
    }
    // The same, returning while the listing is out.
    frmTitelEinlesen* openAsked(const QString& importFolder = {}, ArchivePane* archive = nullptr)
    {
        window = new frmTitelEinlesen(importFolder.isNull() ? music : importFolder, settings, archive);
        return window;
    }

    // Waits until the window's listing or scan has answered.
    void listed() const { EXPECT_TRUE(processEventsUntil([&] { return !window->listing(); })); }

    // What a listing or scan leaves: its rows and their count, and the window usable again.
    void expectListed(const QStringList& rows) const
    {
        EXPECT_EQ(rowTexts(), rows);
        EXPECT_EQ(window->Label7->text(), QStringLiteral("%1 kompatible Dateien gefunden").arg(rows.size()));
        EXPECT_EQ(window->lblCount->text(), QString::number(rows.size()));
        EXPECT_TRUE(window->isEnabled());
        EXPECT_TRUE(window->MyButton1->isEnabled());
        EXPECT_FALSE(window->Command1->isEnabled());
    }

    QStringList rowTexts() const
    {
        QStringList out;
        for (int i = 0; i < window->ListView1->topLevelItemCount(); ++i)
            out << window->ListView1->topLevelItem(i)->text(0);
        return out;
    }

    QPointer<frmTitelEinlesen> window;
};

TEST_F(ImportWindowTest, OpensAtTheLastFolderAndListsIt)
{
    copyMp3(music + QStringLiteral("Lied.MP3"));
    copyMp3(music + QStringLiteral("Alt.mp3/innen.mp3"));
    writeBytes(music + QStringLiteral("liste.txt"), "x");
    open();
    EXPECT_EQ(window->Label5->text(), music);
    EXPECT_EQ(rowTexts(), QStringList({"Lied"}));
    EXPECT_EQ(window->rowPath(0), music + QStringLiteral("Lied.MP3"));
    EXPECT_EQ(window->Label7->text(), QStringLiteral("1 kompatible Dateien gefunden"));
    EXPECT_EQ(window->lblCount->text(), QStringLiteral("1"));
    EXPECT_EQ(window->Label1->text(), QStringLiteral("0 Titel"));
    EXPECT_FALSE(window->Command1->isEnabled());
    EXPECT_TRUE(window->Command3->isEnabled());
    EXPECT_TRUE(window->MyButton1->isEnabled());
    EXPECT_EQ(window->size(), twipRect(0, 0, 10425, 4815).size());

    delete window;
    open(QStringLiteral("bitte warten ..."));
    EXPECT_EQ(window->Label5->text(), QCoreApplication::applicationDirPath() + u'/');
}

// The tree makes its first folder ("/") current by itself when it takes the keyboard: a look at the last folder that
// answers after that still opens the window there, and "Alle Auswählen" imports that folder's files, not the disk's.
TEST_F(ImportWindowTest, TheLastFolderAnsweringAfterTheTreeHasTheKeysIsTheOneShown)
{
    copyMp3(music + QStringLiteral("eins.mp3"));
    FakeSeams fakes;
    HeldLooks looks;
    fakes.folders.before = looks.stand();
    looks.hold();
    openAsked();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return window->isActiveWindow(); }));
    window->ExplorerTreeView1->setFocus();
    ASSERT_TRUE(processEventsUntil([&] { return looks.asked().contains(music); }));
    ASSERT_EQ(window->ExplorerTreeView1->currentIndex().data().toString(), "/");
    looks.letGo();
    listed();
    EXPECT_EQ(window->Label5->text(), music);
    expectListed({"eins"});
    EXPECT_EQ(window->ExplorerTreeView1->currentIndex().data().toString(), "Musik");

    window->Command3->click();
    window->Command1->click();
    EXPECT_EQ(window->Label3->text(), QStringLiteral("1 von 1 Songs hinzugefügt, 0 Titel waren bereits vorhanden"));
    EXPECT_EQ(recordCount(), 1);
}

TEST_F(ImportWindowTest, TheFolderTreeTypesFilesByName)
{
    open();
    test::expectFolderViewsTypeByName(*window);
}

// The tree opens at the last folder without a look at the disk: the folders above it are listed beside the window
// and show once they answer.
TEST_F(ImportWindowTest, TheTreeListsTheFoldersAboveBesideTheWindow)
{
    const QString home = QDir::homePath();
    QDir().mkpath(home + QStringLiteral("/Nachbar"));
    FakeSeams fakes;
    HeldLooks listings;
    // The folders above the last one are held; the look at the last one and its own listing answer.
    fakes.folders.before = [stand = listings.stand(), this](const QString& folder) {
        if (!folder.startsWith(music))
            stand(folder);
    };
    listings.hold();
    openAsked();
    ASSERT_TRUE(processEventsUntil([&] { return window->ExplorerTreeView1->currentIndex().isValid(); }));
    const QModelIndex chosen = window->ExplorerTreeView1->currentIndex();
    EXPECT_EQ(chosen.data().toString(), "Musik");
    EXPECT_EQ(window->Label5->text(), music);
    const QPersistentModelIndex above = chosen.parent();
    const auto shown = [&] {
        QStringList names;
        for (int row = 0; row < above.model()->rowCount(above); ++row)
            names << above.model()->index(row, 0, above).data().toString();
        return names;
    };
    ASSERT_TRUE(processEventsUntil([&] { return listings.asked().contains(home); }));
    EXPECT_EQ(shown(), QStringList {"Musik"});
    listings.letGo();
    ASSERT_TRUE(processEventsUntil([&] { return shown().contains("Nachbar"); }));
    EXPECT_EQ(shown().count("Musik"), 1);
    EXPECT_EQ(window->ExplorerTreeView1->currentIndex().data().toString(), "Musik");
    EXPECT_FALSE(listings.askedOnWindowThread());
}

// A share that answers late holds a folder's listing beside the window: the choice returns at once with the window
// disabled as while it lists, the rows come when the share answers, and the answer to a folder chosen before the last
// is dropped.
TEST_F(ImportWindowTest, AFolderListingThatAnswersLateHoldsNotTheWindow)
{
    copyMp3(music + QStringLiteral("a.mp3"));
    copyMp3(music + QStringLiteral("Sub/b.mp3"));
    FakeSeams fakes;
    HeldLooks looks;
    fakes.folders.before = looks.stand();
    open();
    ASSERT_EQ(rowTexts(), QStringList {"a"});

    looks.hold();
    window->folderChosen(music + QStringLiteral("Sub"));
    EXPECT_TRUE(window->listing());
    EXPECT_EQ(window->Label5->text(), music + QStringLiteral("Sub/"));
    EXPECT_TRUE(rowTexts().isEmpty());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(window->MyButton1->isEnabled());
    ASSERT_TRUE(processEventsUntil([&] { return looks.asked().contains(music + QStringLiteral("Sub/")); }));
    looks.letGo();
    listed();
    expectListed({"b"});
    EXPECT_EQ(window->Label1->text(), QStringLiteral("0 Titel"));
    EXPECT_TRUE(window->Command3->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    looks.hold();
    window->folderChosen(music + QStringLiteral("Sub"));
    looks.passNew();
    window->folderChosen(music);
    listed();
    EXPECT_EQ(rowTexts(), QStringList {"a"});
    looks.letGo();
    ASSERT_TRUE(processEventsUntil([&] { return looks.passed() == looks.asked().size(); }));
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(rowTexts(), QStringList {"a"});
    EXPECT_EQ(window->Label5->text(), music);
    EXPECT_FALSE(looks.askedOnWindowThread());
}

// A folder chosen with the keys lists while the window is disabled, which takes the keyboard from the tree: the tree
// has it back once the listing has answered, so the next key chooses on.
TEST_F(ImportWindowTest, TheTreeKeepsTheKeysThroughAListing)
{
    copyMp3(music + QStringLiteral("Sub/b.mp3"));
    open();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return window->isActiveWindow(); }));
    window->ExplorerTreeView1->setFocus();
    window->folderChosen(music + QStringLiteral("Sub"));
    listed();
    expectListed({"b"});
    EXPECT_TRUE(window->ExplorerTreeView1->hasFocus());
}

// Both scans walk beside the window: a folder deep in the tree that answers late leaves the window answering, and the
// scan ends with the rows of the whole tree once it answers.
TEST_F(ImportWindowTest, AScanHeldInTheMiddleCompletesOnceTheFolderAnswers)
{
    for (const char* name : {"a.mp3", "Sub/b.mp3", "Sub/Tief/c.ogg", "Z/d.mp3"})
        copyMp3(music + QLatin1String(name));
    const QString deep = music + QStringLiteral("Sub/Tief/");
    FakeSeams fakes;
    HeldLooks looks;
    const auto stand = looks.stand();
    fakes.folders.before = [stand, deep](const QString& folder) {
        if (folder.startsWith(deep))
            stand(folder);
    };
    open();
    const struct {
        const char* name;
        std::function<void()> start;
        bool windowEnabled; // the alternative scan leaves the window usable
    } scans[] = {{"standard", [&] { window->MyButton1->click(); }, false},
                 {"alternative", [&] { window->UAlternativ->trigger(); }, true}};
    for (const auto& scan : scans) {
        SCOPED_TRACE(scan.name);
        looks.hold();
        const int askedBefore = int(looks.asked().size());
        scan.start();
        EXPECT_TRUE(window->listing());
        ASSERT_TRUE(processEventsUntil([&] { return looks.asked().size() > askedBefore; }));
        bool answered = false;
        QTimer::singleShot(0, window, [&] { answered = true; });
        ASSERT_TRUE(processEventsUntil([&] { return answered; }));
        EXPECT_TRUE(window->listing());
        EXPECT_EQ(window->isEnabled(), scan.windowEnabled);
        looks.letGo();
        listed();
        expectListed({"a", "b", "c", "d"});
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_FALSE(looks.askedOnWindowThread());
}

// A window closed while a share holds its listing (at the opening, or a scan) goes at once, and the late answer finds
// nothing to show in: the program's pointer is no hourglass any more.
TEST_F(ImportWindowTest, AWindowClosedWhileItsListingIsHeldGoesAtOnce)
{
    copyMp3(music + QStringLiteral("Sub/b.mp3"));
    FakeSeams fakes;
    HeldLooks looks;
    fakes.folders.before = looks.stand();
    for (const bool scanning : {false, true}) {
        SCOPED_TRACE(scanning ? "scan" : "opening");
        looks.letGo();
        if (scanning) {
            open();
            looks.hold();
            window->MyButton1->click();
        } else {
            looks.hold();
            openAsked();
        }
        ASSERT_TRUE(processEventsUntil([&] { return looks.asked().contains(music); }));
        EXPECT_TRUE(window->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        looks.letGo();
        ASSERT_TRUE(processEventsUntil([&] { return looks.passed() == looks.asked().size(); }));
        for (int round = 0; round < 10; ++round)
            QCoreApplication::processEvents();
    }
    EXPECT_FALSE(looks.askedOnWindowThread());
}

TEST_F(ImportWindowTest, ScansTheTreeBelowTheFolder)
{
    for (const char* name : {"b.mp3", "Alt.mp3/x.mp3", "Alt.mp3/Sub/y.ogg", "z/w.mp3"})
        copyMp3(music + QLatin1String(name));
    ASSERT_TRUE(QFile::link(music, music + QStringLiteral("z/zurück")));
    open();
    EXPECT_EQ(rowTexts(), QStringList({"b"}));

    window->MyButton1->click();
    listed();
    expectListed({"b", "x", "y", "w"});
    EXPECT_TRUE(window->Command3->isEnabled());

    window->folderChosen(music + QStringLiteral("z"));
    listed();
    EXPECT_EQ(rowTexts(), QStringList({"w"}));
    window->showFolder(music);
    window->UAlternativ->trigger();
    listed();
    EXPECT_EQ(rowTexts(), QStringList({"b", "x", "y", "w"}));
    QStringList folders;
    for (int i = 0; i < window->List1->count(); ++i)
        folders << window->List1->item(i)->text();
    EXPECT_EQ(folders, QStringList({music, music + "Alt.mp3/", music + "Alt.mp3/Sub/", music + "z/"}));

    window->showFolder(QStringLiteral("bitte warten ..."));
    window->UStandard->trigger();
    EXPECT_EQ(window->Label7->text(), QStringLiteral("Kein gültiger Ordner!"));
    EXPECT_EQ(window->ListView1->topLevelItemCount(), 0);
    EXPECT_FALSE(window->MyButton1->isEnabled());
    EXPECT_FALSE(window->Command3->isEnabled());
}

TEST_F(ImportWindowTest, ImportsTheSelectedRowsAndCountsEachOutcome)
{
    copyMp3(music + QStringLiteral("eins.mp3"));
    copyMp3(music + QStringLiteral("zwei.mp3"));
    writeBytes(music + QStringLiteral("kaputt.mp3"), QByteArray(3000, '\x33'));
    copyMp3(music + QStringLiteral("nicht gewählt.mp3"));
    open();
    ASSERT_EQ(rowTexts(), QStringList({"eins", "kaputt", "nicht gewählt", "zwei"}));

    for (int row : {0, 1, 3})
        window->ListView1->topLevelItem(row)->setSelected(true);
    EXPECT_EQ(window->Label1->text(), QStringLiteral("3 Titel"));
    ASSERT_TRUE(window->Command1->isEnabled());
    window->Command1->click();

    EXPECT_EQ(window->Label3->text(),
              QStringLiteral("2 von 3 Songs hinzugefügt, 0 Titel waren bereits vorhanden, 1 Dateien nicht hinzugefügt"));
    EXPECT_EQ(window->Label2->text(), hint);
    EXPECT_EQ(clippedTexts(window), ""); // the hint too, in its colour for the end
    EXPECT_GT(window->height(), twipsToPixels(6150)); // the refused file is listed
    EXPECT_EQ(window->ProgressBar1->value(), 4);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->Command1->isEnabled());
    EXPECT_EQ(recordCount(), 2);
    EXPECT_TRUE(recordOf(music + QStringLiteral("zwei.mp3")).isValid());

    window->Command1->click();
    EXPECT_EQ(window->Label3->text(),
              QStringLiteral("2 von 3 Songs hinzugefügt, 2 Titel waren bereits vorhanden, 1 Dateien nicht hinzugefügt"));
    EXPECT_EQ(recordCount(), 2);

    // All selected, all present.
    window->ListView1->topLevelItem(1)->setSelected(false);
    window->Command1->click();
    EXPECT_EQ(window->Label3->text(), QStringLiteral("2 von 2 Songs hinzugefügt, 2 Titel waren bereits vorhanden"));
}

TEST_F(ImportWindowTest, TheFilesNotTakenAreListedWithTheirReason)
{
    copyMp3(music + QStringLiteral("eins.mp3"));
    writeBytes(music + QStringLiteral("kaputt.mp3"), QByteArray(3000, '\x33'));
    // A name in Latin-1, as an old copy tool leaves it: the program can't open the file by its name.
    const QString latin1 = copyMp3(music + QStringLiteral("latin1.mp3"));
    ASSERT_EQ(::rename(QFile::encodeName(latin1).constData(), (QFile::encodeName(music) + "Lied \xE4.mp3").constData()),
              0);
    open();
    ASSERT_EQ(rowTexts(), QStringList({"eins", "kaputt", QStringLiteral("Lied \uFFFD")}));
    EXPECT_FALSE(window->ListAbgelehnt->isVisibleTo(window));

    window->Command3->click();
    window->Command1->click();

    EXPECT_EQ(window->Label3->text(),
              QStringLiteral("1 von 3 Songs hinzugefügt, 0 Titel waren bereits vorhanden, 2 Dateien nicht hinzugefügt"));
    ASSERT_EQ(window->ListAbgelehnt->topLevelItemCount(), 2);
    const QTreeWidgetItem* broken = window->ListAbgelehnt->topLevelItem(0);
    EXPECT_EQ(broken->text(0), music + QStringLiteral("kaputt.mp3"));
    EXPECT_EQ(broken->text(1), QStringLiteral("Unbekanntes oder beschädigtes Dateiformat."));
    const QTreeWidgetItem* unnamed = window->ListAbgelehnt->topLevelItem(1);
    EXPECT_EQ(unnamed->text(0), music + QStringLiteral("Lied \uFFFD.mp3"));
    EXPECT_EQ(unnamed->text(1), QStringLiteral("Der Dateiname ist kein gültiges UTF-8 und kann nicht geöffnet werden."));
    EXPECT_TRUE(window->ListAbgelehnt->isVisibleTo(window));
    EXPECT_TRUE(window->rect().contains(window->ListAbgelehnt->geometry()));
    EXPECT_EQ(recordCount(), 1);

    // A run that refuses nothing hides the list again.
    window->Command3->click();
    window->ListView1->topLevelItem(1)->setSelected(false);
    window->ListView1->topLevelItem(2)->setSelected(false);
    window->Command1->click();
    EXPECT_EQ(window->ListAbgelehnt->topLevelItemCount(), 0);
    EXPECT_FALSE(window->ListAbgelehnt->isVisibleTo(window));
    EXPECT_EQ(window->height(), twipsToPixels(6150));
}

TEST_F(ImportWindowTest, WithoutASelectionNothingIsStored)
{
    copyMp3(music + QStringLiteral("eins.mp3"));
    open();
    window->Label3->setText(QStringLiteral("vorher"));
    window->AusgewaehlteTitelEinlesen();
    EXPECT_EQ(recordCount(), 0);
    EXPECT_EQ(window->Label3->text(), QStringLiteral("0 von 0 Songs hinzugefügt"));
    EXPECT_EQ(window->Label2->text(), hint);

    QDir().mkpath(music + QStringLiteral("leer"));
    window->folderChosen(music + QStringLiteral("leer"));
    listed();
    window->Label3->setText(QStringLiteral("vorher"));
    window->AusgewaehlteTitelEinlesen();
    EXPECT_EQ(window->Label3->text(), QStringLiteral("vorher"));
    EXPECT_TRUE(window->Command3->isEnabled());
    EXPECT_TRUE(window->MyButton1->isEnabled());
}

TEST_F(ImportWindowTest, SelectAllAndClosingUpdateTheCounts)
{
    QWidget form;
    auto* pane = new ArchivePane(&form, archiveDatabase(), settings);
    pane->Data1->setDatabaseName(settings.ArchivPfad);
    ASSERT_TRUE(pane->Data1->refresh());
    copyMp3(music + QStringLiteral("eins.mp3"));
    copyMp3(music + QStringLiteral("zwei.ogg.mp3"));
    open(music, pane);
    QString importFolder;
    QObject::connect(window, &frmTitelEinlesen::importFolderChanged,
                     [&importFolder](const QString& folder) { importFolder = folder; });

    window->Command3->click();
    EXPECT_EQ(window->Label1->text(), QStringLiteral("2 Titel"));
    EXPECT_TRUE(window->Command1->isEnabled());
    window->Command1->click();
    EXPECT_EQ(pane->Data1->recordCount(), 2); // the grid was refreshed

    window->folderChosen(QDir::homePath());
    EXPECT_TRUE(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(importFolder, QDir::homePath() + u'/');
    EXPECT_EQ(pane->Label19->text(), QStringLiteral("2 Titel"));
}

// An archive on a full disk: the summary counts what the commit stored (nothing), each file is listed with the
// full disk as its reason, and the same import works once there is space again.
TEST_F(ImportWindowTest, AnImportIntoAFullArchiveCountsWhatIsStored)
{
    for (const SpaceLeft left : {SpaceLeft::Nothing, SpaceLeft::ALittle}) {
        SCOPED_TRACE(spaceLeftName(left));
        archiveDatabase().close();
        FullDisk disk({}, 512);
        FULL_DISK_OR_SKIP(disk);
        settings.ArchivPfad = disk.path() + QStringLiteral("/voll.mav");
        createArchive();
        for (int n = 0; n < 20; ++n)
            copyMp3(music + QStringLiteral("lied%1.mp3").arg(n, 2, 10, QLatin1Char('0')));
        open();
        window->Command3->click(); // all
        const QByteArray before = fileBytes(settings.ArchivPfad);

        disk.fill(bytesLeft(left));
        window->Command1->click();
        EXPECT_EQ(window->Label3->text(), QStringLiteral("0 von 20 Songs hinzugefügt, 0 Titel waren bereits "
                                                         "vorhanden, 20 Dateien nicht hinzugefügt"));
        ASSERT_EQ(window->ListAbgelehnt->topLevelItemCount(), 20);
        EXPECT_EQ(window->ListAbgelehnt->topLevelItem(19)->text(1), QStringLiteral("Der Datenträger ist voll"));
        EXPECT_EQ(recordCount(), 0);
        EXPECT_EQ(fileBytes(settings.ArchivPfad), before);

        disk.release();
        window->Command1->click();
        EXPECT_EQ(window->Label3->text(), QStringLiteral("20 von 20 Songs hinzugefügt, 0 Titel waren bereits vorhanden"));
        EXPECT_EQ(recordCount(), 20);
        delete window;
        archiveDatabase().close();
        QDir(music).removeRecursively();
        QDir().mkpath(music);
    }
}

} // namespace
