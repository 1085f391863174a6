/*
 * Drives the creation, filling and clearing of the archive and playlist databases on real files
 * and checks both the resulting tables and the dialogs shown on the way. Answers are queued in
 * fakes.dialogs before a call, and the questions it raised are read back from fakes.dialogs.asked
 * afterwards, so the order of the queue is part of a test. layoutOf reads a file's tables through
 * a connection of its own and expectedTable spells out the same list by hand, which lets a whole
 * layout be compared in one step. DeleteAllTest adds a view and a label over two records for the
 * clearing of the archive. The last test does without the fixture and builds a database on a disk
 * that can take no more files.
 */
#include "archive_fixture.h"

#include "archive/archivequery.h"
#include "archive/archiveview.h"
#include "support/data_folder.h"
#include "support/full_disk.h"

#include <QFileInfo>
#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// "name type" of every column of every user table, table by table, in file order.
QStringList layoutOf(const QString& path)
{
    // A connection of its own reads what is really in the file, not what the shared archive
    // connection may hold.
    SqliteConnection connection(path);
    QStringList out;
    QSqlQuery tables(connection.database());
    // The names starting with sqlite_ belong to SQLite's own bookkeeping and would spoil the
    // comparison. Ordering by rowid lists the tables as they were created, so Player1 comes before
    // Player2.
    tables.exec(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        out << table + QStringLiteral(":");
        QSqlQuery columns(connection.database());
        columns.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (columns.next())
            out << columns.value(1).toString() + u' ' + columns.value(2).toString()
                    + (columns.value(5).toInt() ? QStringLiteral(" key") : QString());
    }
    return out;
}

// Builds the list layoutOf should return for one table, so the order of the entries matters as
// much as their text. The width applies to Stil alone: with "10" the list holds "Stil VARCHAR(10)"
// while Titel stays "Titel VARCHAR(200)".
QStringList expectedTable(const QString& name, const QString& stilWidth)
{
    QStringList out {name + QStringLiteral(":"), QStringLiteral("Nr INTEGER key")};
    for (const char* field : {"Titel", "Interpret", "Album", "Bewertung", "Stil", "Zeit", "Jahr", "Pfad", "Extra1",
                              "Extra2", "Extra3", "Extra4"})
        out << QStringLiteral("%1 VARCHAR(%2)")
                   .arg(QLatin1String(field), QLatin1String(field) == QLatin1String("Stil") ? stilWidth : QStringLiteral("200"));
    // The archive keeps the sort keys of its usual order beside the fields.
    if (name == QLatin1String("Daten"))
        out << QStringLiteral("OrdnungInterpret BLOB") << QStringLiteral("OrdnungTitel BLOB");
    return out;
}

} // namespace

// Both functions run where no file exists yet, so they must finish without a question. The
// playlist file has two tables of the same shape, and the expected lists are joined in creation
// order.
TEST_F(ArchiveTest, NewDatabasesHoldExactlyTheSpecifiedTablesAndFields)
{
    EXPECT_EQ(MusikarchivErstellen(settings), CreateResult::Created);
    EXPECT_EQ(WiedergabelisteErstellen(settings), CreateResult::Created);
    EXPECT_EQ(layoutOf(settings.ArchivPfad), expectedTable(QStringLiteral("Daten"), QStringLiteral("200")));
    EXPECT_EQ(layoutOf(settings.WiedergabelistePfad), expectedTable(QStringLiteral("Player1"), QStringLiteral("10"))
                                                 + expectedTable(QStringLiteral("Player2"), QStringLiteral("10")));
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    // nothing but the database itself is left in the folder
    EXPECT_EQ(QDir(settings.DataFolder + QStringLiteral("/Musikarchiv")).entryList(QDir::Files | QDir::Hidden),
              QStringList {QStringLiteral("default.mav")});
}

TEST_F(ArchiveTest, SharedConnectionWritesAheadAndFindsPathsExactly)
{
    createArchive();
    addRecord(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("/Musik/a.mp3"));
    const qint64 b = addRecord(QStringLiteral("b"), QStringLiteral("x"), QStringLiteral("/Musik/[Live] #1 'b'.mp3"));
    // Brackets, a hash sign, blanks and single quotes must be matched as plain characters. A
    // pattern match or a path pasted unescaped into the SQL text would miss this record or fail.
    EXPECT_EQ(archiveDatabase().idsWithPath(QStringLiteral("/Musik/[Live] #1 'b'.mp3")), std::vector<qint64> {b});
    // The stored path begins with "/Musik", so a lower-case "/musik" must find nothing. Paths are
    // compared with case, unlike the artist names in queries.
    EXPECT_TRUE(archiveDatabase().idsWithPath(QStringLiteral("/musik/a.mp3"))->empty());

    // SQLite records write-ahead mode in the database file itself, so a second connection sees the
    // mode that the shared one has set.
    SqliteConnection other(settings.ArchivPfad);
    QSqlQuery mode(other.database());
    ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next());
    EXPECT_EQ(mode.value(0).toString(), QStringLiteral("wal"));
}

// "Yes" to the overwrite question replaces the file in place: one question, the same path, and the
// old record gone.
TEST_F(ArchiveTest, CreationOverAnExistingFileAsksAndYesReplacesIt)
{
    createArchive();
    addRecord(QStringLiteral("Alt"), QStringLiteral("Alt"));
    fakes.dialogs.buttons = {QMessageBox::Yes};

    EXPECT_EQ(MusikarchivErstellen(settings), CreateResult::Created);

    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].title, QStringLiteral("Musikarchiv erstellen"));
    EXPECT_EQ(fakes.dialogs.asked[0].text, QStringLiteral("Datenbank besteht bereits, soll diese überschrieben werden?"));
    EXPECT_EQ(settings.ArchivPfad, defaultArchivePath(settings));
    // The new file is opened explicitly before it is queried, so the count of 0 comes from the
    // database now standing at that path.
    ASSERT_TRUE(archiveDatabase().open(settings.ArchivPfad));
    EXPECT_EQ(archiveDatabase().selectIds(ArchiveQuery::defaultQuery())->size(), 0u);
}

TEST_F(ArchiveTest, CreationNoAndCancelLeavesFileAndPath)
{
    createArchive();
    addRecord(QStringLiteral("Alt"), QStringLiteral("Alt"));
    fakes.dialogs.buttons = {QMessageBox::No};
    // The empty file name stands for a save dialog closed without a choice. "No" alone does not
    // cancel: it leads on to this dialog.
    fakes.dialogs.fileNames = {QString()};

    EXPECT_EQ(MusikarchivErstellen(settings), CreateResult::Cancelled);

    EXPECT_EQ(settings.ArchivPfad, defaultArchivePath(settings));
    // Two entries in order: the overwrite question, then the save dialog that "No" leads to.
    ASSERT_EQ(fakes.dialogs.asked.size(), 2);
    EXPECT_EQ(fakes.dialogs.asked[1].kind, QStringLiteral("saveFileName"));
    EXPECT_EQ(fakes.dialogs.asked[1].title, QStringLiteral("Bitte Namen für neues Musikarchiv eingeben"));
    // The record added before the call is still counted, so the file was not emptied on the way to
    // the cancel.
    EXPECT_EQ(archiveDatabase().selectIds(ArchiveQuery::defaultQuery())->size(), 1u);
}

// A name typed without its extension is completed in the dialog, as every save dialog does.
TEST_F(ArchiveTest, CreationNoAndANewNameCreatesThereWithItsExtension)
{
    createArchive();
    // The name has no extension on purpose; the created file and the stored path must both end in
    // ".mav".
    const QString archive = settings.DataFolder + QStringLiteral("/Musikarchiv/zweites");
    fakes.dialogs.buttons = {QMessageBox::No};
    fakes.dialogs.fileNames = {archive};
    EXPECT_EQ(MusikarchivErstellen(settings), CreateResult::Created);
    EXPECT_EQ(settings.ArchivPfad, archive + QStringLiteral(".mav"));
    EXPECT_EQ(layoutOf(settings.ArchivPfad), expectedTable(QStringLiteral("Daten"), QStringLiteral("200")));

    // A playlist file has to exist first. Without it the next call would create one at the usual
    // path and never reach the question that "No" answers.
    ASSERT_EQ(WiedergabelisteErstellen(settings), CreateResult::Created);
    const QString list = settings.DataFolder + QStringLiteral("/Wiedergabeliste/archiv");
    fakes.dialogs.buttons = {QMessageBox::No};
    fakes.dialogs.fileNames = {list};
    EXPECT_EQ(WiedergabelisteErstellen(settings), CreateResult::Created);
    EXPECT_EQ(settings.WiedergabelistePfad, list + QStringLiteral(".mav"));
    EXPECT_EQ(layoutOf(settings.WiedergabelistePfad), expectedTable(QStringLiteral("Player1"), QStringLiteral("10"))
                                                         + expectedTable(QStringLiteral("Player2"), QStringLiteral("10")));
    // Guards against a file left under the bare name, for instance one created before the
    // extension was added.
    EXPECT_FALSE(QFileInfo::exists(archive) || QFileInfo::exists(list));
}

// Another existing file named after "Nein" is the dialog's to ask about: its "Nein" goes back to the dialog,
// its "Ja" replaces that file.
TEST_F(ArchiveTest, CreationNoAndAnotherExistingFileIsReplacedOnlyAfterTheDialogsQuestion)
{
    createArchive();
    const QString other = settings.DataFolder + QStringLiteral("/Musikarchiv/other.mav");
    ASSERT_TRUE(createDatabaseFile(other, DatabaseKind::Archive));
    // The full content is kept, because an unchanged path or layout would not show that the file
    // had been rewritten.
    const QByteArray before = fileBytes(other);
    // The first "No" answers the message box about the current archive, the second the dialog's
    // question about other.mav. That second "No" brings the dialog back, where the empty name then
    // cancels.
    fakes.dialogs.buttons = {QMessageBox::No, QMessageBox::No};
    fakes.dialogs.fileNames = {other, QString()};

    EXPECT_EQ(MusikarchivErstellen(settings), CreateResult::Cancelled);
    EXPECT_EQ(settings.ArchivPfad, defaultArchivePath(settings));
    EXPECT_EQ(fileBytes(other), before);

    // The list is emptied so that the indexes below count from the start of the second run.
    fakes.dialogs.asked.clear();
    fakes.dialogs.buttons = {QMessageBox::No, QMessageBox::Yes};
    fakes.dialogs.fileNames = {other};
    EXPECT_EQ(MusikarchivErstellen(settings), CreateResult::Created);

    EXPECT_EQ(settings.ArchivPfad, other);
    // The three entries are the message box, the save dialog and the dialog's own overwrite
    // question. A fourth would mean that the same file was asked about twice.
    ASSERT_EQ(fakes.dialogs.asked.size(), 3);
    EXPECT_EQ(fakes.dialogs.asked[0].kind, QStringLiteral("messageBox"));
    EXPECT_TRUE(fakes.dialogs.asked[1].dialogAsksOverwrite);
    EXPECT_EQ(fakes.dialogs.asked[2].kind, QStringLiteral("overwriteQuestion"));
    EXPECT_EQ(layoutOf(other), expectedTable(QStringLiteral("Daten"), QStringLiteral("200")));
}

// A file that is not there is not asked about: the failure's reason goes to the caller.
TEST_F(ArchiveTest, CreationInAMissingFolderAsksNothingAndSaysWhy)
{
    settings.ArchivPfad = settings.DataFolder + QStringLiteral("/fehlt/default.mav");
    // This answer is queued but must stay unused: if the code did ask, the asked list below would
    // show it.
    fakes.dialogs.buttons = {QMessageBox::Yes};

    QString error;
    EXPECT_EQ(MusikarchivErstellen(settings, nullptr, &error), CreateResult::Failed);
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    EXPECT_EQ(error, QStringLiteral("Ordner nicht gefunden"));
}

// The message box carries the same title for playlists as for archives; the save dialog that
// follows names the playlist. After the cancel the path keeps its ".wil" ending.
TEST_F(ArchiveTest, PlaylistCreationOverAWilFileAsksWithTheArchiveTitle)
{
    settings.WiedergabelistePfad = settings.DataFolder + QStringLiteral("/Wiedergabeliste/party.wil");
    ASSERT_TRUE(createDatabaseFile(settings.WiedergabelistePfad, DatabaseKind::Playlists));
    fakes.dialogs.buttons = {QMessageBox::No};
    fakes.dialogs.fileNames = {QString()};

    EXPECT_EQ(WiedergabelisteErstellen(settings), CreateResult::Cancelled);

    ASSERT_EQ(fakes.dialogs.asked.size(), 2);
    EXPECT_EQ(fakes.dialogs.asked[0].title, QStringLiteral("Musikarchiv erstellen"));
    EXPECT_EQ(fakes.dialogs.asked[1].title, QStringLiteral("Bitte Namen für neue Wiedergabeliste eingeben"));
    EXPECT_EQ(settings.WiedergabelistePfad, settings.DataFolder + QStringLiteral("/Wiedergabeliste/party.wil"));
}

TEST_F(ArchiveTest, AppendedTitleHasRatingCutTo50AndNoLastPlayed)
{
    createArchive();
    ImportedTitle title;
    title.Titel = QStringLiteral("Titel");
    title.Interpret = QStringLiteral("Interpret");
    // 80 characters go in and 50 must come out. The umlaut takes two bytes in UTF-8, so a cut at
    // 50 bytes would leave 25 characters and fail the check.
    title.Bewertung = QString(80, u'ä');
    title.Zeit = QStringLiteral("03:20");
    title.Pfad = QStringLiteral("/musik/a.mp3");

    ASSERT_TRUE(TitelInsMusikarchiv(archiveDatabase(), title));

    const auto ids = archiveDatabase().selectIds(ArchiveQuery::defaultQuery());
    ASSERT_EQ(ids->size(), 1u);
    const ArchiveRecord record = archiveDatabase().record(ids->front());
    EXPECT_GT(record.nr, 0);
    EXPECT_EQ(record.value(Field::Bewertung), QString(50, u'ä'));
    EXPECT_EQ(record.value(Field::Zeit), QStringLiteral("03:20"));
    // Null and empty are kept apart: Extra2 is left unset in the new row, while a text the import
    // did not supply, such as Album, is stored as an empty string.
    EXPECT_TRUE(record.value(Field::Extra2).isNull());
    EXPECT_TRUE(record.value(Field::Album).isEmpty());
    EXPECT_FALSE(record.value(Field::Album).isNull());
}

TEST_F(ArchiveTest, AppendFailsForAValueLongerThanItsField)
{
    createArchive();
    ImportedTitle title;
    // 250 characters exceed the 200 declared for Titel. SQLite does not enforce a VARCHAR length,
    // so the refusal has to come from the program, and the message must name the field.
    title.Titel = QString(250, u'x');
    QString error;
    EXPECT_FALSE(TitelInsMusikarchiv(archiveDatabase(), title, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Titel")));
    EXPECT_EQ(archiveDatabase().selectIds(ArchiveQuery::defaultQuery())->size(), 0u);

    archiveDatabase().close();
    settings.ArchivPfad = settings.DataFolder + QStringLiteral("/Musikarchiv/fehlt.mav");
    // With a short title the length can no longer be the cause, so this failure must come from the
    // closed database.
    title.Titel = QStringLiteral("kurz");
    EXPECT_FALSE(TitelInsMusikarchiv(archiveDatabase(), title, &error));
}

// Checks both sides of the limit: 10 characters are accepted and 11 refused. SQLite would store
// either one in a VARCHAR(10) column, so the check has to sit in insertRow.
TEST_F(ArchiveTest, PlaylistStilHoldsTenCharacters)
{
    ASSERT_TRUE(createDatabaseFile(settings.WiedergabelistePfad, DatabaseKind::Playlists));
    SqliteConnection connection(settings.WiedergabelistePfad);
    FieldValues values;
    values.set(Field::Stil, QString(10, u'x'));
    EXPECT_TRUE(insertRow(connection.database(), Table::Player2, values));
    values.set(Field::Stil, QString(11, u'x'));
    EXPECT_FALSE(insertRow(connection.database(), Table::Player2, values));
}

// Rows written through the archive's own statements hold the same bytes as rows the Qt SQL layer writes,
// whatever the text: other programs read the file as before.
TEST_F(ArchiveTest, TextsAreStoredAsTheQtLayerStoresThem)
{
    ASSERT_TRUE(createDatabaseFile(settings.WiedergabelistePfad, DatabaseKind::Playlists));
    SqliteConnection connection(settings.WiedergabelistePfad);
    // The samples cover a null and an empty string, characters of one to four UTF-8 bytes, single
    // halves of a surrogate pair, an embedded zero character, and U+07FF beside U+0800, where the
    // encoding grows from two bytes to three.
    const QString texts[] = {QString(), QStringLiteral(""), QStringLiteral("Lied"), QStringLiteral("Größe ß é"),
                             QStringLiteral("東京 €"), QStringLiteral("Emoji \U0001F3B5 ende"),
                             QString(QChar(0xD800)) + QStringLiteral("allein"), QStringLiteral("a") + QChar(0xDC00),
                             QStringLiteral("mit") + QChar(0) + QStringLiteral("null"), QString(QChar(0x7FF)) + QChar(0x800)};
    // One inserter serves all the rows, so a value left over from an earlier insert would show up
    // as a difference too.
    RowInserter inserter(connection.database(), Table::Player1);
    for (const QString& text : texts) {
        FieldValues values;
        values.set(Field::Titel, text);
        values.set(Field::Pfad, text + QStringLiteral("/x"));
        ASSERT_TRUE(inserter.insert(values));
        QSqlQuery qt(connection.database());
        qt.prepare(QStringLiteral("INSERT INTO Player2 (Titel, Pfad) VALUES (?, ?)"));
        // Qt binds a null string as SQL NULL. The inserter is expected to store empty text there,
        // so the reference row is given an empty string instead.
        qt.addBindValue(text.isNull() ? QStringLiteral("") : text);
        qt.addBindValue(text + QStringLiteral("/x"));
        ASSERT_TRUE(qt.exec());
    }
    QSqlQuery compare(connection.database());
    // hex() compares the stored bytes, with no decoding that could hide a difference. The join on
    // Nr works because each pass of the loop adds one row to both tables, which keeps their
    // numbers in step.
    ASSERT_TRUE(compare.exec(QStringLiteral("SELECT hex(a.Titel), hex(b.Titel), hex(a.Pfad), hex(b.Pfad), typeof(a.Titel) "
                                            "FROM Player1 a JOIN Player2 b ON a.Nr = b.Nr ORDER BY a.Nr")));
    int rows = 0;
    while (compare.next()) {
        SCOPED_TRACE(rows);
        EXPECT_EQ(compare.value(0).toString(), compare.value(1).toString());
        EXPECT_EQ(compare.value(2).toString(), compare.value(3).toString());
        // hex() gives an empty string for NULL as well as for empty text, so the type has to be
        // checked separately.
        EXPECT_EQ(compare.value(4).toString(), QStringLiteral("text"));
        ++rows;
    }
    // Without this count a join that found no rows would pass, since the loop would check nothing.
    EXPECT_EQ(rows, static_cast<int>(std::size(texts)));
}

// Starts each test with two records, a view that has already counted them and a label reading "2
// Titel", so a change and its absence can both be seen.
class DeleteAllTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        createArchive();
        addRecord(QStringLiteral("Eins"), QStringLiteral("A"));
        addRecord(QStringLiteral("Zwei"), QStringLiteral("B"));
        data1.setDatabaseName(settings.ArchivPfad);
        // The refresh comes after both records are added, so the view starts with a count of 2. A
        // failed assertion here makes GoogleTest skip the test body.
        ASSERT_TRUE(data1.refresh());
        label19.setText(QStringLiteral("2 Titel"));
    }
    ArchiveView data1 {archiveDatabase()};
    QLabel label19;
};

TEST_F(DeleteAllTest, TwoConfirmationsLeaveAnEmptyArchive)
{
    fakes.dialogs.captions = {QStringLiteral("Ja"), QStringLiteral("Ja")};

    AlleTitelAusMusikarchivLoeschen(settings, data1, &label19);

    ASSERT_EQ(fakes.dialogs.asked.size(), 2);
    EXPECT_EQ(fakes.dialogs.asked[0].window.title, QStringLiteral(" Löschen"));
    EXPECT_EQ(fakes.dialogs.asked[0].text, QStringLiteral("Achtung!!!, Das gesamte Musikarchiv löschen?"));
    EXPECT_EQ(fakes.dialogs.asked[1].text, QStringLiteral("Achtung+++ Sind Sie sicher? +++Achtung"));
    // The first two buttons are offered and the third stays hidden, so the question can be
    // answered by "Ja" or "Nein".
    EXPECT_TRUE(fakes.dialogs.asked[0].window.visible[0] && fakes.dialogs.asked[0].window.visible[1]);
    EXPECT_FALSE(fakes.dialogs.asked[0].window.visible[2]);
    // The test does not refresh the view itself: the call must leave both the view and the label
    // at 0.
    EXPECT_EQ(data1.recordCount(), 0);
    EXPECT_EQ(label19.text(), QStringLiteral("0 Titel"));
    EXPECT_EQ(layoutOf(settings.ArchivPfad), expectedTable(QStringLiteral("Daten"), QStringLiteral("200")));
}

TEST_F(DeleteAllTest, AnyOtherAnswerChangesNothing)
{
    // The three lists refuse at the first question, refuse at the second, and close the window
    // without a button. As nothing may change, the same two records serve all three passes.
    for (const QStringList answers : {QStringList {QStringLiteral("Nein")}, QStringList {QStringLiteral("Ja"), QStringLiteral("Nein")},
                                      QStringList {QString()}}) {
        fakes.dialogs.captions = {answers.begin(), answers.end()};
        AlleTitelAusMusikarchivLoeschen(settings, data1, &label19);
        EXPECT_EQ(data1.recordCount(), 2);
        EXPECT_EQ(label19.text(), QStringLiteral("2 Titel"));
    }
}

TEST_F(DeleteAllTest, AnEmptyQueryAsksNothing)
{
    // No record is called "Drei", so the view is empty while the archive still holds two titles.
    // The view's count decides whether to ask.
    data1.setRecordSource(ArchiveQuery().where(ArchiveCondition::equals(Field::Titel, QStringLiteral("Drei"))));
    data1.refresh();
    AlleTitelAusMusikarchivLoeschen(settings, data1, &label19);
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    // Counts with the default query on the database, since the view's own query would give 0
    // either way.
    EXPECT_EQ(archiveDatabase().selectIds(ArchiveQuery::defaultQuery())->size(), 2u);
}

TEST_F(DeleteAllTest, AFailedRecreationIsReportedNotShownAsSuccess)
{
    // A path that can be neither deleted nor created over (a folder with content stands there).
    settings.ArchivPfad = settings.DataFolder + QStringLiteral("/Musikarchiv/ordner.mav");
    // The subfolder makes the folder non-empty, so it cannot simply be removed to make way for a
    // file.
    QDir().mkpath(settings.ArchivPfad + QStringLiteral("/inhalt"));
    fakes.dialogs.captions = {QStringLiteral("Ja"), QStringLiteral("Ja")};
    fakes.dialogs.buttons = {QMessageBox::Yes};

    AlleTitelAusMusikarchivLoeschen(settings, data1, &label19);

    EXPECT_EQ(fakes.dialogs.asked.size(), 3); // two confirmations and the report
    EXPECT_TRUE(fakes.dialogs.asked.back().text.startsWith(QStringLiteral("Das Musikarchiv konnte nicht neu erstellt werden")));
    // The count is optional: no value means that it could not be read, which is different from an
    // archive with 0 titles.
    EXPECT_FALSE(data1.recordCount().has_value());
}

// A database is built in a new file beside its target: where the folder has room but no file can be made any
// more, that is what is said, not a full disk.
TEST(ArchiveDatabaseFile, AFolderWithoutRoomForAFileSaysSo)
{
    FullDisk disk({}, 512, 32);
    FULL_DISK_OR_SKIP(disk);
    // Uses up the file entries of the disk but not its space, so the two causes can be told apart
    // in the message.
    disk.takeInodes();
    QString error;
    EXPECT_FALSE(createDatabaseFile(disk.path() + QStringLiteral("/neu.mav"), DatabaseKind::Archive, &error));
    // Compared as a standard string, which GoogleTest prints readably when the check fails.
    EXPECT_EQ(error.toStdString(), "Der Datenträger kann keine weiteren Dateien aufnehmen");
}
