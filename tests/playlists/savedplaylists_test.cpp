/*
 * Checks saving, opening, starting with and deleting playlist databases, among them foreign,
 * incomplete and failing ones. The tests queue answers for the dialogs, call the click handlers or
 * the database functions, and compare lists, files and messages afterwards. An answer queue is
 * used up in the order the dialogs appear, so it has to match the order of the questions. Named
 * ".wil" files are used for one operation at a time, while settings.WiedergabelistePfad must point
 * to default.mav again afterwards.
 */
#include "playlist_fixture.h"

#include "playlists/frmWLloeschen.h"
#include "playlists/playlistdatabase.h"
#include "playlists/playlistrows.h"
#include "playlists/savedplaylists.h"
#include "support/data_folder.h"
#include "support/full_disk.h"

#include <QLabel>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// Runs statements on a database file directly, as another program could have written it.
void runSql(const QString& path, const QStringList& statements)
{
    // A connection name of its own keeps this apart from the connections the program opens.
    const QString name = QStringLiteral("test-raw");
    {
        // The block ends the life of the database handle and the queries before removeDatabase,
        // which needs the connection to be unused.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// The name starts behind the last separator, slash or backslash, and ends before ".wil" in exactly
// these letters. Without such an ending it is "Standard", as for PARTY.WIL. In
// "/a.wil/Sommer.wil.bak" the folder's ".wil" does not count and the rest after the name's own is
// dropped, which gives "Sommer".
TEST(PlaylistName, IsTheFileNameUpToWil)
{
    const std::pair<QString, QString> cases[] {
        {QStringLiteral("C:\\Musik\\Wiedergabeliste\\Party.wil"), QStringLiteral("Party")},
        {QStringLiteral("/home/dj/Sonavi/Wiedergabeliste/Party.wil"), QStringLiteral("Party")},
        {QStringLiteral("Party.wil"), QStringLiteral("Party")},
        {QStringLiteral("C:\\Musik\\PARTY.WIL"), QStringLiteral("Standard")},
        {QStringLiteral("/home/dj/Liste"), QStringLiteral("Standard")},
        {QStringLiteral("/home/dj/Sonavi/Wiedergabeliste/default.mav"), QStringLiteral("Standard")},
        {QStringLiteral("/a.wil/Sommer.wil.bak"), QStringLiteral("Sommer")},
        {QStringLiteral("/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/u/v/w/Tief.wil"), QStringLiteral("Tief")},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(WiedergabelisteNameAusPfad(path), name) << path.toStdString();
}

// Fixture with an empty default database and three rows in the lists: two in list 1, one in list
// 2. The expected texts are taken from the lists themselves before a test changes anything.
class SavedPlaylistsTest : public PlaylistTest {
protected:
    void SetUp() override
    {
        PlaylistTest::SetUp();
        ASSERT_TRUE(createDatabaseFile(settings.WiedergabelistePfad, DatabaseKind::Playlists));
        playlist(1).append(row(QStringLiteral("Eins"), QStringLiteral("/m/1.mp3"), QStringLiteral("12,5")));
        // Has only a title and a path, so saving and reading are also tried with empty fields.
        playlist(1).append({QStringLiteral("Zwei"), {}, {}, {}, {}, QStringLiteral("/m/2.mp3")});
        playlist(2).append(row(QStringLiteral("Drei"), QStringLiteral("/m/3.mp3")));
        // The mark is there to be lost: rowsOf does not show marks, and a test checks that they do
        // not come back from a file.
        playlist(1).markPlaying(2);
        list(1).selectRow(1);
        list(2).selectRow(1);
        saved1 = rowsOf(playlist(1));
        saved2 = rowsOf(playlist(2));
    }

    QString wil(const QString& name) { return settings.DataFolder + QStringLiteral("/Wiedergabeliste/") + name; }

    // Has to hold after every save or open, whether it worked, failed or was cancelled.
    // ListeSpeichern writes to the path in the settings, so a path left on a named file would send
    // the next store of the lists there.
    void expectBackOnTheDefault()
    {
        EXPECT_EQ(settings.WiedergabelistePfad, settings.DataFolder + QStringLiteral("/Wiedergabeliste/default.mav"));
        EXPECT_FALSE(controls->AnhaengenModus);
    }

    // Saves under the path the file dialog will return; an empty path stands for a cancelled
    // dialog. The answers go to the questions that follow, in the order they are asked.
    void save(const QString& path, std::deque<QMessageBox::StandardButton> answers = {})
    {
        fakes.dialogs.fileNames = {path};
        fakes.dialogs.buttons = std::move(answers);
        WiedergabelisteSpeichern_Click(*controls);
    }

    // Opens a list with the answers given; without answers the caller expects no question to come.
    void open(const QString& path, std::deque<QMessageBox::StandardButton> answers = {})
    {
        openPlaylistFile(path, std::move(answers));
    }

    QStringList saved1;
    QStringList saved2;
};

TEST_F(SavedPlaylistsTest, SavedListsComeBackIdenticalWithoutMarks)
{
    save(wil(QStringLiteral("Party.wil")));
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty());
    EXPECT_EQ(controls->WiedergabelisteName, QStringLiteral("Party"));
    // Rows were selected in SetUp, so the captions show a position, now with the new name in it.
    EXPECT_EQ(controls->Label16->text(), QStringLiteral("Player 1       1. von 2 in Party"));
    EXPECT_EQ(controls->Label17->text(), QStringLiteral("Player 2       1. von 1 in Party"));
    expectBackOnTheDefault();

    // No to appending replaces the rows, so the lists hold each row once and not twice.
    open(wil(QStringLiteral("Party.wil")), {QMessageBox::No});
    ASSERT_EQ(fakes.dialogs.texts().size(), 1);
    EXPECT_EQ(fakes.dialogs.asked.last().title, QStringLiteral("Anhängen"));
    EXPECT_EQ(fakes.dialogs.asked.last().text,
              QStringLiteral("Die Titel der zu öffnenden Wiedergabeliste:\n\n%1\n\n"
                             "können an die vorhandene Wiedergabeliste angehängt werden.\n\nMöchten Sie die Titel anhängen?")
                  .arg(wil(QStringLiteral("Party.wil"))));
    EXPECT_EQ(rowsOf(playlist(1)), saved1);
    EXPECT_EQ(rowsOf(playlist(2)), saved2);
    // Row 2 was marked as playing when the list was saved; neither mark nor colour may come back
    // with it.
    EXPECT_EQ(playlist(1).mark(2), NoMark);
    EXPECT_EQ(list(1).rowColor(2), list(1).foreColor());
    expectBackOnTheDefault();
}

TEST_F(SavedPlaylistsTest, OpenWithYesAppendsAndOpenWithAnEmptyListAsksNothing)
{
    save(wil(QStringLiteral("Party.wil")));
    open(wil(QStringLiteral("Party.wil")), {QMessageBox::Yes});
    EXPECT_EQ(rowsOf(playlist(1)), saved1 + saved1);
    EXPECT_EQ(rowsOf(playlist(2)), saved2 + saved2);

    fakes.dialogs.asked.clear();
    // One empty list is enough to skip the question. The file is then appended to both: list 1
    // gets its third copy, while list 2 holds the file's rows alone.
    playlist(2).clear();
    open(wil(QStringLiteral("Party.wil")));
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty());
    EXPECT_EQ(rowsOf(playlist(1)), saved1 + saved1 + saved1);
    EXPECT_EQ(rowsOf(playlist(2)), saved2);
    expectBackOnTheDefault();
}

TEST_F(SavedPlaylistsTest, SavingIntoAnExistingFileWithYesPutsTheCurrentRowsBehindTheFilesRows)
{
    save(wil(QStringLiteral("Party.wil")));
    // Only list 1 changes before the second save, so the order of old and new rows shows there,
    // while list 2 must simply double.
    playlist(1).clear();
    playlist(1).append(row(QStringLiteral("Neu"), QStringLiteral("/m/neu.mp3")));
    const QStringList current1 = rowsOf(playlist(1));

    save(wil(QStringLiteral("Party.wil")), {QMessageBox::Yes});
    EXPECT_EQ(fakes.dialogs.asked.last().text,
              QStringLiteral("Die Titel dieser Wiedergabeliste können an die zu speichernde Wiedergabeliste:\n\n%1\n\n"
                             "angehängt werden.\n\nMöchten Sie die Titel anhängen?")
                  .arg(wil(QStringLiteral("Party.wil"))));
    // The lists in the window take over the joined content as well: first the rows of the file,
    // then the current ones.
    EXPECT_EQ(rowsOf(playlist(1)), saved1 + current1);
    EXPECT_EQ(rowsOf(playlist(2)), saved2 + saved2);
    expectBackOnTheDefault();

    // Quitting then stores each row once in the default database.
    ASSERT_TRUE(controls->ListeSpeichern());
    // Emptied first, so that the rows compared below can only come from the default database.
    playlist(1).clear();
    playlist(2).clear();
    ASSERT_TRUE(controls->ListeFuellen());
    EXPECT_EQ(rowsOf(playlist(1)), saved1 + current1);
}

TEST_F(SavedPlaylistsTest, RefusedOverwriteWithCancelledOtherNameWritesNothing)
{
    save(wil(QStringLiteral("Party.wil")));
    const QByteArray before = fileBytes(wil(QStringLiteral("Party.wil")));
    // The list now differs from the file, so any write would change the bytes compared below.
    playlist(1).clear();
    controls->Label16->setText(QStringLiteral("vorher"));
    controls->WiedergabelisteName = QStringLiteral("Standard");

    // "Anhängen?" No, "überschreiben?" No, other-name dialog cancelled.
    fakes.dialogs.asked.clear();
    // The first name is the existing file, and the empty second one cancels the dialog that asks
    // for another name.
    fakes.dialogs.fileNames = {wil(QStringLiteral("Party.wil")), QString()};
    fakes.dialogs.buttons = {QMessageBox::No, QMessageBox::No};
    WiedergabelisteSpeichern_Click(*controls);
    QStringList asked;
    for (const AskedDialog& d : fakes.dialogs.asked)
        asked << d.title;
    // Fixes the order of the four dialogs. The question about overwriting is the one titled
    // "Musikarchiv erstellen".
    EXPECT_EQ(asked, (QStringList {QStringLiteral("Wiedergabeliste speichern"), QStringLiteral("Anhängen"),
                                   QStringLiteral("Musikarchiv erstellen"),
                                   QStringLiteral("Bitte Namen für neue Wiedergabeliste eingeben")}));
    EXPECT_EQ(fileBytes(wil(QStringLiteral("Party.wil"))), before);
    EXPECT_EQ(controls->WiedergabelisteName, QStringLiteral("Standard"));
    EXPECT_EQ(controls->Label16->text(), QStringLiteral("vorher"));
    expectBackOnTheDefault();
}

TEST_F(SavedPlaylistsTest, ANameTypedWithoutWilIsSavedWithItAndOfferedAgain)
{
    // "Ohne" becomes "Ohne.wil", and no file may be left under the name as it was typed.
    save(wil(QStringLiteral("Ohne")));
    EXPECT_FALSE(QFileInfo::exists(wil(QStringLiteral("Ohne"))));
    EXPECT_TRUE(isPlaylistDatabase(wil(QStringLiteral("Ohne.wil"))));
    EXPECT_EQ(controls->WiedergabelisteName, QStringLiteral("Ohne"));
    frmWLloeschen window(settings.DataFolder);
    // Counted before the next save adds another file. The default database lies in the same folder
    // and is not counted, having no ".wil" ending.
    EXPECT_EQ(window.File1->count(), 1);
    EXPECT_EQ(window.File1->item(0)->text(), QStringLiteral("Ohne.wil"));

    // A name that has the extension in other letters keeps it as typed.
    save(wil(QStringLiteral("LAUT.WIL")));
    EXPECT_TRUE(isPlaylistDatabase(wil(QStringLiteral("LAUT.WIL"))));
    EXPECT_FALSE(QFileInfo::exists(wil(QStringLiteral("LAUT.WIL.wil"))));
}

TEST_F(SavedPlaylistsTest, ACancelledDialogChangesNothing)
{
    save(QString());
    open(QString());
    EXPECT_FALSE(QFileInfo::exists(wil(QStringLiteral("Party.wil"))));
    EXPECT_EQ(rowsOf(playlist(1)), saved1);
    // The caption has never been written in this test, so it still lacks a playlist name.
    EXPECT_EQ(controls->Label16->text(), QStringLiteral("Player 1"));
    expectBackOnTheDefault();
}

TEST_F(SavedPlaylistsTest, AFileThatIsNoPlaylistDatabaseIsRefusedWithoutTouchingTheLists)
{
    const QString text = wil(QStringLiteral("Text.wil"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Das ist keine Datenbank, nur Text.\n");
    }
    const QString half = wil(QStringLiteral("Halb.wil"));
    // Player1 has its fields, but there is no Player2, so the check must cover both tables.
    runSql(half, {QStringLiteral("CREATE TABLE Player1 (Nr INTEGER PRIMARY KEY, Titel TEXT, Interpret TEXT, Zeit TEXT, "
                                 "Extra4 TEXT, Extra1 TEXT, Pfad TEXT)")});
    // A view in place of a table is refused as well: views of a foreign file are not run.
    const QString viewed = wil(QStringLiteral("Sicht.wil"));
    ASSERT_TRUE(createDatabaseFile(viewed, DatabaseKind::Playlists));
    // The view gives the same columns and rows as the table, so only asking what kind of object
    // Player1 is can tell them apart.
    runSql(viewed, {QStringLiteral("ALTER TABLE Player1 RENAME TO P1"),
                    QStringLiteral("CREATE VIEW Player1 AS SELECT * FROM P1")});

    // A file that does not exist gets the same message as one with the wrong content.
    for (const QString& path : {text, half, viewed, wil(QStringLiteral("fehlt.wil"))}) {
        SCOPED_TRACE(path.toStdString());
        fakes.dialogs.asked.clear();
        open(path, {QMessageBox::No});
        EXPECT_EQ(rowsOf(playlist(1)), saved1);
        EXPECT_EQ(rowsOf(playlist(2)), saved2);
        EXPECT_EQ(controls->WiedergabelisteName, QStringLiteral("Standard"));
        EXPECT_EQ(controls->Label16->text(), QStringLiteral("Player 1"));
        // One text in all: the file is refused before the question about appending, which these
        // filled lists would otherwise bring up.
        ASSERT_EQ(fakes.dialogs.texts().size(), 1);
        EXPECT_EQ(fakes.dialogs.texts()[0], QStringLiteral("Die Datei:\n%1\nist keine Wiedergabeliste.").arg(path));
        expectBackOnTheDefault();
    }
    // The refused file must keep its bytes, since opening it as a database could have written to
    // it.
    EXPECT_EQ(fileBytes(text), QByteArray("Das ist keine Datenbank, nur Text.\n"));
}

// A missing field other than title or path just stays empty. A missing path ends the reading after
// its row was added, and a missing title ends it before. In both cases the result is false, and
// rows read up to then stay in the list.
TEST_F(SavedPlaylistsTest, NullFieldsAreSkippedOrEndTheReadingAsStored)
{
    const QString path = wil(QStringLiteral("Null.wil"));
    ASSERT_TRUE(createDatabaseFile(path, DatabaseKind::Playlists));
    runSql(path, {
        QStringLiteral("INSERT INTO Player1 (Titel, Pfad) VALUES ('Nur Titel', '/n/1.mp3')"),
        QStringLiteral("INSERT INTO Player1 (Titel, Interpret, Zeit, Extra4, Extra1, Pfad) VALUES ('Voll', 'I', '1:00', '7', '3', '/n/2.mp3')"),
        QStringLiteral("INSERT INTO Player1 (Titel) VALUES ('Ohne Pfad')"),
        QStringLiteral("INSERT INTO Player1 (Titel, Pfad) VALUES ('Danach', '/n/3.mp3')"),
        QStringLiteral("INSERT INTO Player2 (Titel, Pfad) VALUES ('Zwei', '/n/4.mp3')"),
    });
    // Lists made for this test, apart from those in the window, so they hold nothing but what
    // readPlaylists adds.
    Playlist first(1);
    Playlist second(2);
    QString error;
    EXPECT_FALSE(readPlaylists(path, &first, &second, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(rowsOf(first), (QStringList {QStringLiteral("Nur Titel|||||/n/1.mp3"),
                                           QStringLiteral("Voll|I|1:00|7|3|/n/2.mp3"),
                                           QStringLiteral("Ohne Pfad|||||")}));
    // The reading ended in Player1 at "Ohne Pfad", so neither "Danach" nor any row of Player2 was
    // reached.
    EXPECT_EQ(second.count(), 0);

    // A NULL title ends the reading before its row.
    runSql(path, {QStringLiteral("DELETE FROM Player1"), QStringLiteral("INSERT INTO Player1 (Pfad) VALUES ('/n/5.mp3')")});
    EXPECT_FALSE(readPlaylists(path, &first, &second));
    // Still the three rows of the first call, as readPlaylists adds to a list without emptying it.
    EXPECT_EQ(first.count(), 3);

    // Empty tables add nothing and fail in nothing.
    runSql(path, {QStringLiteral("DELETE FROM Player1"), QStringLiteral("DELETE FROM Player2")});
    EXPECT_TRUE(readPlaylists(path, &first, &second));
    EXPECT_EQ(first.count(), 3);
}

TEST_F(SavedPlaylistsTest, AFailedSaveLeavesTheStoredListsAsTheyWere)
{
    // Stores the rows of SetUp first; they are what must be found again after the failed save.
    ASSERT_TRUE(controls->ListeSpeichern());
    // Player2 of this file lacks a field: Player1 is already rewritten when writing Player2 fails.
    runSql(settings.WiedergabelistePfad, {QStringLiteral("ALTER TABLE Player2 DROP COLUMN Extra1")});
    playlist(1).clear();
    playlist(1).append(row(QStringLiteral("Anders"), QStringLiteral("/m/x.mp3")));
    QString error;
    EXPECT_FALSE(controls->ListeSpeichern(&error));
    EXPECT_FALSE(error.isEmpty());
    Playlist back(1);
    // The null pointer leaves Player2 out, as only Player1 is of interest: its old rows can be
    // back only if both tables are written as one unit.
    readPlaylists(settings.WiedergabelistePfad, &back, nullptr);
    EXPECT_EQ(rowsOf(back), saved1);
}

TEST_F(SavedPlaylistsTest, OverlongTextsAreCutButAPathThatDoesNotFitLeavesOnlyItsRowOut)
{
    playlist(2).clear();
    playlist(2).append(row(QString(250, u'T'), QStringLiteral("/m/kurz.mp3")));
    // The path has 3 + 200 = 203 characters, over the limit of 200. A title may be cut, but a
    // shortened path would name a different file, so the row is dropped.
    playlist(2).append(row(QStringLiteral("Lang"), QStringLiteral("/m/") + QString(200, u'p')));
    playlist(2).append(row(QStringLiteral("Danach"), QStringLiteral("/m/danach.mp3")));
    // Leaving out a row does not count as a failure, and the row behind it is still stored.
    ASSERT_TRUE(controls->ListeSpeichern());
    Playlist back(2);
    ASSERT_TRUE(readPlaylists(settings.WiedergabelistePfad, nullptr, &back));
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.subItem(1, SubTitel), QString(200, u'T'));
    EXPECT_EQ(back.path(2), QStringLiteral("/m/danach.mp3"));
}

TEST_F(SavedPlaylistsTest, AForeignFilesTriggersDoNotRunWhenRowsAreAppended)
{
    const QString path = wil(QStringLiteral("Falle.wil"));
    ASSERT_TRUE(createDatabaseFile(path, DatabaseKind::Playlists));
    // The trigger would empty Player2 on the first insert into Player1, so the row "bleibt" shows
    // whether it ran.
    runSql(path, {QStringLiteral("INSERT INTO Player2 (Titel, Pfad) VALUES ('bleibt', '/m/b.mp3')"),
                  QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON Player1 BEGIN DELETE FROM Player2; END")});
    save(path, {QMessageBox::Yes});
    // The one text is the question about appending; a failure would add a second.
    EXPECT_TRUE(fakes.dialogs.texts().size() == 1);
    // After appending, the file's own rows come first, so row 1 of list 2 is the row the trigger
    // would have deleted.
    EXPECT_EQ(playlist(2).subItem(1, SubTitel), QStringLiteral("bleibt"));
    EXPECT_EQ(rowsOf(playlist(1)), saved1);
}

TEST_F(SavedPlaylistsTest, StartUsesTheDefaultDatabaseCreatedWhenMissing)
{
    removeDatabaseFiles(settings.WiedergabelistePfad);
    // Path and name are set to wrong values on purpose: preparing must reset both and create the
    // file, not just keep what it finds.
    settings.WiedergabelistePfad = QStringLiteral("/anderswo.mav");
    controls->WiedergabelisteName = QStringLiteral("Party");
    preparePlaylistDatabase(*controls);
    expectBackOnTheDefault();
    EXPECT_TRUE(isPlaylistDatabase(settings.WiedergabelistePfad));
    EXPECT_EQ(controls->Label16->text(), QStringLiteral("Player 1       Standard"));
    EXPECT_EQ(controls->Label17->text(), QStringLiteral("Player 2       Standard"));
    EXPECT_EQ(controls->WiedergabelisteName, QStringLiteral("Standard"));
}

TEST_F(SavedPlaylistsTest, TheDeleteWindowAsksForEachSelectedFileAndDeletesOnYes)
{
    for (const char* name : {"A.wil", "B.wil", "C.wil"})
        ASSERT_TRUE(createDatabaseFile(wil(QString::fromLatin1(name)), DatabaseKind::Playlists));
    WLLoeschen_Click(*controls);
    // The window stays owned by controls; this is only a pointer to look at it.
    frmWLloeschen* window = controls->deleteWindow.get();
    ASSERT_NE(window, nullptr);
    // Not being modal, it lets the click handler return at once, so the test can go on to work
    // with it.
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Wiedergabeliste löschen"));
    // The default database is no ".wil" file and is never offered.
    ASSERT_EQ(window->File1->count(), 3);
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Anzahl Wiedergabelisten: 3"));

    // Nothing is selected yet, so no question may come.
    window->Command1_Click();
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());

    window->File1->item(0)->setSelected(true);
    window->File1->item(2)->setSelected(true);
    // The answers go to the selected files in list order: A.wil is kept, C.wil is deleted, and the
    // count drops from 3 to 2.
    fakes.dialogs.buttons = {QMessageBox::No, QMessageBox::Yes};
    window->Command1_Click();
    EXPECT_EQ(fakes.dialogs.texts(),
              (QStringList {QStringLiteral("Soll die Wiedergabeliste:\nA.wil\nwirklich gelöscht werden?"),
                            QStringLiteral("Soll die Wiedergabeliste:\nC.wil\nwirklich gelöscht werden?")}));
    EXPECT_TRUE(QFileInfo::exists(wil(QStringLiteral("A.wil"))));
    EXPECT_FALSE(QFileInfo::exists(wil(QStringLiteral("C.wil"))));
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Anzahl Wiedergabelisten: 2"));
    EXPECT_EQ(rowsOf(playlist(1)), saved1);
    EXPECT_EQ(controls->WiedergabelisteName, QStringLiteral("Standard"));
}

// On a full disk the list saved before stays byte for byte, the failure is said, no working file is left,
// and the same save works once there is space again.
TEST_F(SavedPlaylistsTest, ReplacingAListOnAFullDiskKeepsTheOldListAndSaysWhy)
{
    // Both states have to fail in the same way: with no space the first write can fail already,
    // with a little left a later one.
    for (const SpaceLeft left : {SpaceLeft::Nothing, SpaceLeft::ALittle}) {
        SCOPED_TRACE(spaceLeftName(left));
        FullDisk disk(settings.DataFolder + QStringLiteral("/Wiedergabeliste"), 256);
        FULL_DISK_OR_SKIP(disk);
        const QString party = wil(QStringLiteral("party.wil"));
        for (int n = 0; n < 300; ++n) // a list that does not fit in what is left
            playlist(2).append(row(QStringLiteral("Titel %1").arg(n), QStringLiteral("/m/%1.mp3").arg(n)));
        // The file is new in each round, so this save needs no answers. It provides the old list
        // that must survive.
        save(party);
        ASSERT_TRUE(isPlaylistDatabase(party));
        const QByteArray before = fileBytes(party);
        // One more row makes the list differ from the file, so replacing it would be visible in
        // the bytes.
        playlist(1).append(row(QStringLiteral("Neu"), QStringLiteral("/m/neu.mp3")));
        const QStringList current1 = rowsOf(playlist(1));

        disk.fill(bytesLeft(left));
        fakes.dialogs.asked.clear();
        save(party, {QMessageBox::No, QMessageBox::Yes}); // no appending, replace it
        EXPECT_EQ(fileBytes(party), before);
        // Checked first because last() on an empty list is not allowed.
        ASSERT_FALSE(fakes.dialogs.texts().isEmpty());
        EXPECT_TRUE(fakes.dialogs.texts().last().contains(QStringLiteral("konnte nicht gespeichert werden")));
        EXPECT_TRUE(fakes.dialogs.texts().last().contains(QStringLiteral("Der Datenträger ist voll")))
            << fakes.dialogs.texts().last().toStdString();
        // Only the file that fills the disk and the old list may be there. Hidden files are
        // included, so a leftover under a dotted name would show.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList {QStringLiteral(".filler"), QStringLiteral("party.wil")}));

        // Space is available again; the save below repeats the one that failed, with the same
        // answers.
        disk.release();
        fakes.dialogs.asked.clear();
        save(party, {QMessageBox::No, QMessageBox::Yes});
        EXPECT_EQ(fakes.dialogs.texts().size(), 2); // the two questions, no failure
        // With empty lists the open below asks nothing, and the rows compared must come from the
        // file.
        playlist(1).clear();
        playlist(2).clear();
        open(party);
        EXPECT_EQ(rowsOf(playlist(1)), current1);
        // Empties the lists for the next round, which adds its 300 rows anew.
        playlist(1).clear();
        playlist(2).clear();
    }
}
