#include "archive_fixture.h"

#include "archive/archivemodel.h"
#include "archive/archivequery.h"
#include "archive/archiveview.h"
#include "archive/sqlitefunctions.h"
#include "support/permissions_enforced.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>


using namespace sonavi;
using namespace sonavi::test;

class ArchiveViewTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        createArchive();
        data1.setDatabaseName(settings.ArchivPfad);
    }

    QStringList titles()
    {
        QStringList out;
        for (int row = 0; row < data1.count(); ++row)
            out << data1.recordAt(row).value(Field::Titel);
        return out;
    }

    QStringList titlesOf(const ArchiveQuery& query)
    {
        data1.setRecordSource(query);
        EXPECT_TRUE(data1.refresh()) << data1.lastError().toStdString();
        return titles();
    }

    ArchiveView data1 {archiveDatabase()};
};

TEST_F(ArchiveViewTest, ExactQueryMatchesOnlyTheValueItself)
{
    const QStringList values {QStringLiteral("Rock 'n' Roll"), QStringLiteral("Rock *n* Roll"),
                              QStringLiteral("Rock xnx Roll"), QStringLiteral("[Intro]"), QStringLiteral("I"),
                              QStringLiteral("#1 Hit"),        QStringLiteral("11 Hit"),  QStringLiteral("a*"),
                              QStringLiteral("ab"),            QStringLiteral("'; DROP TABLE Daten; --")};
    for (const QString& value : values)
        addRecord(value, QStringLiteral("X"));

    for (const QString& value : values) {
        EXPECT_EQ(titlesOf(ArchiveQuery().where(ArchiveCondition::equals(Field::Titel, value))), QStringList {value})
            << value.toStdString();
        EXPECT_EQ(titlesOf(ArchiveQuery().where(ArchiveCondition::like(Field::Titel, likeLiteral(value)))),
                  QStringList {value})
            << value.toStdString();
    }
}

TEST_F(ArchiveViewTest, ComparisonsIgnoreLetterCaseButNotUmlauts)
{
    addRecord(QStringLiteral("Männer"), QStringLiteral("Grönemeyer"));
    addRecord(QStringLiteral("Manner"), QStringLiteral("Gronemeyer"));
    addRecord(QString(), QStringLiteral("Ohne"));

    EXPECT_EQ(titlesOf(ArchiveQuery().where(ArchiveCondition::equals(Field::Titel, QStringLiteral("MÄNNER")))),
              QStringList {QStringLiteral("Männer")});
    EXPECT_EQ(titlesOf(ArchiveQuery().where(ArchiveCondition::like(Field::Interpret, QStringLiteral("GRÖ*")))),
              QStringList {QStringLiteral("Männer")});
    // OR over two fields; an empty text field still matches "*"
    ArchiveQuery either;
    either.where(ArchiveCondition::like(Field::Titel, QStringLiteral("*ä*")))
        .where(ArchiveCondition::like(Field::Interpret, QStringLiteral("Ohne")));
    EXPECT_EQ(titlesOf(either).size(), 2);
}

TEST_F(ArchiveViewTest, LikeNeverMatchesAFieldThatWasNeverSet)
{
    addRecord(QStringLiteral("A"), QStringLiteral("X"));
    EXPECT_EQ(titlesOf(ArchiveQuery().where(ArchiveCondition::like(Field::Extra2, QStringLiteral("**")))), QStringList {});
    EXPECT_EQ(titlesOf(ArchiveQuery().where(ArchiveCondition::like(Field::Pfad, QStringLiteral("**")))),
              QStringList {QStringLiteral("A")});
}

TEST_F(ArchiveViewTest, SortKeysAndDirections)
{
    addRecord(QStringLiteral("b"), QStringLiteral("Y"));
    addRecord(QStringLiteral("a"), QStringLiteral("Y"));
    addRecord(QStringLiteral("c"), QStringLiteral("X"));
    EXPECT_EQ(titlesOf(ArchiveQuery::defaultQuery()), (QStringList {"c", "a", "b"}));
    EXPECT_EQ(titlesOf(ArchiveQuery().orderBy(Field::Titel, true).thenByArtistAndTitle()), (QStringList {"c", "b", "a"}));
    EXPECT_EQ(titlesOf(ArchiveQuery()), (QStringList {"b", "a", "c"})); // no order: as appended
}

TEST_F(ArchiveViewTest, MovesBookmarksAndCount)
{
    const qint64 a = addRecord(QStringLiteral("1"), QStringLiteral("A"));
    addRecord(QStringLiteral("2"), QStringLiteral("B"));
    const qint64 c = addRecord(QStringLiteral("3"), QStringLiteral("C"));
    ASSERT_TRUE(data1.refresh());

    EXPECT_EQ(data1.recordCount(), 3);
    EXPECT_EQ(data1.bookmark(), a);
    data1.moveLast();
    EXPECT_EQ(data1.value(Field::Titel), QStringLiteral("3"));
    data1.moveNext();
    EXPECT_TRUE(data1.eof());
    EXPECT_FALSE(data1.hasCurrent());
    EXPECT_EQ(data1.value(Field::Titel), QString());
    EXPECT_TRUE(data1.setBookmark(c));
    EXPECT_EQ(data1.absolutePosition(), 2);
    data1.moveFirst();
    data1.move(1);
    EXPECT_EQ(data1.value(QStringLiteral("INTERPRET")), QStringLiteral("B"));
    data1.move(-5);
    EXPECT_TRUE(data1.bof());
    EXPECT_FALSE(data1.setBookmark(4711));

    // New records appear only after a refresh.
    addRecord(QStringLiteral("4"), QStringLiteral("D"));
    EXPECT_EQ(data1.recordCount(), 3);
    data1.refresh();
    EXPECT_EQ(data1.recordCount(), 4);

    data1.closeDatabase();
    EXPECT_FALSE(data1.recordCount().has_value());
}

TEST_F(ArchiveViewTest, FindSearchesTheRecordSetInItsOrderFromTheRowAsked)
{
    addRecord(QStringLiteral("x"), QStringLiteral("B"), QStringLiteral("/m/Rock 'n' Roll.mp3"));
    addRecord(QStringLiteral("y"), QStringLiteral("A"), QStringLiteral("/m/Rock 'n' Roll.mp3"));
    addRecord(QStringLiteral("z"), QStringLiteral("C"), QStringLiteral("/m/other.mp3"));
    data1.refresh();
    data1.moveLast();
    QList<bool> ended;
    QObject::connect(&data1, &ArchiveView::findEnded, [&ended](bool found) { ended << found; });
    const auto rock = ArchiveCondition::like(Field::Pfad, QStringLiteral("/M/Rock *n* Roll.mp3"));

    data1.find(rock, 0);
    EXPECT_TRUE(data1.finding());
    EXPECT_EQ(data1.value(Field::Titel), QStringLiteral("z")) << "the record moves when the match is found";
    waitForFind(data1);
    EXPECT_EQ(ended, QList<bool> {true});
    EXPECT_FALSE(data1.noMatch());
    EXPECT_EQ(data1.value(Field::Titel), QStringLiteral("y"));

    data1.find(rock, data1.absolutePosition() + 1);
    waitForFind(data1);
    EXPECT_EQ(data1.value(Field::Titel), QStringLiteral("x"));

    // Past the last match, and a text found nowhere: the current record stays.
    for (const auto& condition : {rock, ArchiveCondition::like(Field::Pfad, QStringLiteral("/nirgends*"))}) {
        ended.clear();
        data1.find(condition, data1.absolutePosition() + 1);
        waitForFind(data1);
        EXPECT_EQ(ended, QList<bool> {false});
        EXPECT_TRUE(data1.noMatch());
        EXPECT_EQ(data1.value(Field::Titel), QStringLiteral("x"));
    }
}

TEST_F(ArchiveViewTest, AFindDuringARunningOneEndsOnTheNewestRequest)
{
    archiveDatabase().beginBatch();
    for (int i = 0; i < 600; ++i)
        addRecord(QStringLiteral("Lied %1").arg(i, 3, 10, QLatin1Char('0')),
                  i % 2 ? QStringLiteral("Beatles") : QStringLiteral("Abba"));
    archiveDatabase().endBatch();
    QList<int> rowsShown;
    QList<bool> ended;
    QObject::connect(&data1, &ArchiveView::currentChanged, [&rowsShown](int row) { rowsShown << row; });
    QObject::connect(&data1, &ArchiveView::findEnded, [&ended](bool found) { ended << found; });
    const auto titled = [](const char* title) { return ArchiveCondition::like(Field::Titel, QString::fromLatin1(title)); };

    // Right after the refresh (the keyset still on its way), and again with the keyset at hand.
    for (const bool keysetLoaded : {false, true}) {
        SCOPED_TRACE(keysetLoaded);
        ASSERT_TRUE(data1.refresh());
        if (keysetLoaded)
            data1.waitForKeyset();
        rowsShown.clear();
        ended.clear();
        data1.find(titled("Lied 002"), 0); // row 1 (Abba comes first)
        data1.find(titled("Lied 004"), 0); // row 2
        data1.find(titled("Lied 001"), 0); // row 300, the first of Beatles
        waitForFind(data1);
        EXPECT_EQ(ended, QList<bool> {true});
        EXPECT_EQ(rowsShown, QList<int> {300});
        EXPECT_EQ(data1.value(Field::Titel), QStringLiteral("Lied 001"));
    }
}

TEST_F(ArchiveViewTest, EditAndDeleteOfTheCurrentRecordAnnounceTheChange)
{
    addRecord(QStringLiteral("1"), QStringLiteral("A"));
    const qint64 second = addRecord(QStringLiteral("2"), QStringLiteral("B"));
    addRecord(QStringLiteral("3"), QStringLiteral("C"));
    data1.refresh();
    data1.setBookmark(second);
    int changed = 0;
    QObject::connect(&data1, &ArchiveView::currentChanged, [&changed] { ++changed; });

    EXPECT_TRUE(data1.setCurrentField(QStringLiteral("extra2"), QStringLiteral("15.01.2026, 12:00 Uhr")));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(data1.value(Field::Extra2), QStringLiteral("15.01.2026, 12:00 Uhr"));
    EXPECT_EQ(archiveDatabase().record(second).value(Field::Extra2), QStringLiteral("15.01.2026, 12:00 Uhr"));

    EXPECT_FALSE(data1.setCurrentField(QStringLiteral("Titel"), QString(201, u'x')));
    EXPECT_FALSE(data1.setCurrentField(QStringLiteral("Titel) = 1; --"), QStringLiteral("x")));
    EXPECT_EQ(data1.value(Field::Titel), QStringLiteral("2"));

    EXPECT_TRUE(data1.deleteCurrent());
    EXPECT_EQ(data1.recordCount(), 2);
    EXPECT_EQ(data1.value(Field::Titel), QStringLiteral("3"));
    EXPECT_EQ(archiveDatabase().record(second).isValid(), false);
    data1.deleteCurrent();
    EXPECT_EQ(data1.value(Field::Titel), QStringLiteral("1")); // the last one gone: the one before
}

TEST_F(ArchiveViewTest, ManyRecordsAreFetchedPageByPage)
{
    archiveDatabase().beginBatch();
    for (int i = 0; i < 1000; ++i)
        addRecord(QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("A"));
    archiveDatabase().endBatch();
    data1.refresh();
    for (int row : {999, 0, 500, 998, 1, 640})
        EXPECT_EQ(data1.recordAt(row).value(Field::Titel), QStringLiteral("T%1").arg(row, 4, 10, QLatin1Char('0')));
    EXPECT_FALSE(data1.recordAt(1000).isValid());
}

// A reader that passes over every record (a search's scan, the texts of the quick search) keeps no map of the
// file: every page a map touched would stay in the program's memory while the reader is open, the whole
// file for each reader at work.
TEST_F(ArchiveViewTest, AReaderOverEveryRecordKeepsNoMapOfTheFile)
{
    for (int i = 0; i < 200; ++i)
        addRecord(QStringLiteral("Titel %1").arg(i), QStringLiteral("Interpret"));
    archiveDatabase().close(); // the records from the log into the file
    const auto mapped = [this] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
        // The file itself, not the log's index beside it.
        return maps.readAll().contains(QFile::encodeName(QFileInfo(settings.ArchivPfad).canonicalFilePath()) + '\n');
    };
    ArchiveQuery query;
    query.where(ArchiveCondition::like(Field::Titel, QStringLiteral("*1*")));
    ArchiveDatabase reader;
    ASSERT_TRUE(reader.openReader(settings.ArchivPfad));
    ASSERT_TRUE(reader.selectIds(query, false, -1, true).has_value());
    EXPECT_FALSE(mapped());
    // The walk of the order index deep into it maps it.
    ArchiveDatabase walker;
    ASSERT_TRUE(walker.openReader(settings.ArchivPfad, nullptr, ArchiveDatabase::Pages::Mapped));
    ASSERT_TRUE(walker.selectIds(ArchiveQuery::defaultQuery(), false, 10, false, 100).has_value());
    EXPECT_TRUE(mapped());
}

// Before the full keyset is read, the first rows, the last rows and any row between agree with it,
// for the usual order (read through its index) and for a filtered order (sorted).
TEST_F(ArchiveViewTest, RowsReadBeforeTheFullKeysetAgreeWithIt)
{
    archiveDatabase().beginBatch();
    const QStringList artists {QStringLiteral("Ärzte"), QStringLiteral("abba"), QStringLiteral("Zappa"),
                               QStringLiteral("Äbba"), QStringLiteral("Straße")};
    for (int i = 0; i < 1500; ++i)
        addRecord(QStringLiteral("T%1").arg((i * 7919) % 1500), artists.at(i % artists.size()));
    archiveDatabase().endBatch();
    ArchiveQuery filtered;
    filtered.where(ArchiveCondition::like(Field::Titel, QStringLiteral("*1*"))).orderBy(Field::Titel, true);
    for (const ArchiveQuery& query : {ArchiveQuery::defaultQuery(), filtered}) {
        const auto all = archiveDatabase().selectIds(query);
        ASSERT_TRUE(all.has_value());
        const int n = static_cast<int>(all->size());
        data1.setRecordSource(query);
        ASSERT_TRUE(data1.refresh());
        EXPECT_EQ(data1.recordCount(), n);
        for (int row : {0, 255, n - 1, n - 129, n - 200, n / 2, 300})
            EXPECT_EQ(data1.bookmarkAt(row), all->at(static_cast<size_t>(row))) << row;
        data1.moveLast();
        EXPECT_EQ(data1.bookmark(), all->back());
        data1.waitForKeyset();
        EXPECT_TRUE(data1.keysetLoaded());
        for (int row = 0; row < n; ++row)
            ASSERT_EQ(data1.bookmarkAt(row), all->at(static_cast<size_t>(row))) << row;
        EXPECT_EQ(data1.rowOfBookmark(all->at(7)), 7);
    }
}

namespace {

// A connection without the program's functions and collation, as another program (the sqlite3 shell) has.
class OutsideTool {
public:
    explicit OutsideTool(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
    }
    ~OutsideTool()
    {
        QSqlDatabase::database(QStringLiteral("outside"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("outside"));
    }
    // The first value of the statement's first row, or its error.
    QString run(const QString& statement)
    {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("outside"), false));
        if (!query.exec(statement))
            return QStringLiteral("error: ") + query.lastError().text();
        return query.next() ? query.value(0).toString() : QString();
    }
};

} // namespace

// An archive of the earlier form (its order index over the program's collation) gets sort keys under a
// plain index when it is opened and keeps its German order; then another program can check the file and
// add a record, which the program sorts in as soon as it reads it.
TEST_F(ArchiveViewTest, AnEarlierArchiveIsMigratedAndOutsideToolsCanCheckAndWriteIt)
{
    const QStringList artists {QStringLiteral("Zappa"), QStringLiteral("Über"), QStringLiteral("Ärzte"),
                               QStringLiteral("abba"), QStringLiteral("Udo"), QStringLiteral("Straße"),
                               QStringLiteral("Strasse"), QStringLiteral("Arzt")};
    for (const QString& artist : artists)
        addRecord(artist, artist);
    archiveDatabase().close();
    {
        // The earlier form: no key columns, the index over the collation.
        const SqliteConnection earlier(settings.ArchivPfad);
        QSqlQuery query(earlier.database());
        for (const char* statement :
             {"DROP INDEX DatenOrdnung", "ALTER TABLE Daten DROP COLUMN OrdnungInterpret",
              "ALTER TABLE Daten DROP COLUMN OrdnungTitel",
              "CREATE INDEX DatenOrdnung ON Daten (Interpret COLLATE GERMAN, Titel COLLATE GERMAN)"})
            ASSERT_TRUE(query.exec(QString::fromLatin1(statement))) << statement << query.lastError().text().toStdString();
    }
    {
        OutsideTool tool(settings.ArchivPfad);
        ASSERT_TRUE(tool.run(QStringLiteral("PRAGMA integrity_check")).startsWith(QStringLiteral("error")));
    }

    const QStringList german {QStringLiteral("abba"), QStringLiteral("Arzt"), QStringLiteral("Ärzte"),
                              QStringLiteral("Strasse"), QStringLiteral("Straße"), QStringLiteral("Über"),
                              QStringLiteral("Udo"), QStringLiteral("Zappa")};
    EXPECT_EQ(titlesOf(ArchiveQuery::defaultQuery()), german);
    data1.closeDatabase();
    archiveDatabase().close();
    {
        OutsideTool tool(settings.ArchivPfad);
        EXPECT_EQ(tool.run(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_FALSE(tool.run(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'DatenOrdnung'"))
                         .contains(QStringLiteral("COLLATE")));
        EXPECT_EQ(tool.run(QStringLiteral("INSERT INTO Daten (Titel, Interpret) VALUES ('Ölig', 'Öl')")), QString());
        EXPECT_EQ(tool.run(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
    // Read once (the keyless record sorts first), it has its key and stands in its place.
    ASSERT_TRUE(archiveDatabase().open(settings.ArchivPfad));
    QStringList withOil = german;
    withOil.insert(3, QStringLiteral("Ölig"));
    EXPECT_EQ(titlesOf(ArchiveQuery::defaultQuery()), withOil);
    // The same while the archive stays open: the record read gets its key.
    {
        OutsideTool tool(settings.ArchivPfad);
        EXPECT_EQ(tool.run(QStringLiteral("INSERT INTO Daten (Titel, Interpret) VALUES ('Bach', 'Bach')")), QString());
    }
    titlesOf(ArchiveQuery::defaultQuery());
    withOil.insert(3, QStringLiteral("Bach"));
    EXPECT_EQ(titlesOf(ArchiveQuery::defaultQuery()), withOil);
}

namespace {
// The records that lack their sort keys, counted on a connection of their own.
int keylessRecords(const QString& path)
{
    const SqliteConnection connection(path);
    QSqlQuery query(connection.database());
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT count(*) FROM Daten WHERE OrdnungInterpret IS NULL")) && query.next());
    return query.value(0).toInt();
}
} // namespace

// Many records that another program added without sort keys: the opening leaves them to a fill beside the
// window, which tells its progress and then shows the rows in their order. A fill that is stopped keeps
// the steps it made, and the next one finishes it.
TEST_F(ArchiveViewTest, ManyRecordsWithoutSortKeysAreSortedInBesideTheWindow)
{
    const int records = FewKeylessRecords + 2 * static_cast<int>(KeyFillStepRecords) + 10;
    archiveDatabase().beginBatch();
    for (int i = records; i > 0; --i)
        addRecord(QStringLiteral("T"), QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')));
    archiveDatabase().endBatch();
    archiveDatabase().close();
    {
        const SqliteConnection other(settings.ArchivPfad);
        ASSERT_TRUE(QSqlQuery(other.database()).exec(QStringLiteral("UPDATE Daten SET OrdnungInterpret = NULL, OrdnungTitel = NULL")));
    }

    // Stopped after its first step, the fill keeps that step; what is left is still too much for an opening.
    {
        const SqliteConnection connection(settings.ArchivPfad);
        std::atomic<bool> stop {false};
        EXPECT_EQ(fillSortKeys(connection.database(), stop, [&stop](int) { stop = true; }), KeyFillEnd::Stopped);
    }
    EXPECT_EQ(keylessRecords(settings.ArchivPfad), records - static_cast<int>(KeyFillStepRecords));

    ASSERT_TRUE(archiveDatabase().open(settings.ArchivPfad));
    EXPECT_TRUE(archiveDatabase().sortKeysMissing());
    EXPECT_EQ(keylessRecords(settings.ArchivPfad), records - static_cast<int>(KeyFillStepRecords));
    QList<int> progress;
    int filled = -1;
    QObject::connect(&data1, &ArchiveView::sortKeysProgress, [&progress](int percent) { progress << percent; });
    QObject::connect(&data1, &ArchiveView::sortKeysFilled, [&filled](int count) { filled = count; });
    ASSERT_TRUE(data1.refresh());
    EXPECT_TRUE(data1.fillingSortKeys());
    while (data1.fillingSortKeys())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(filled, records);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(keylessRecords(settings.ArchivPfad), 0);
    EXPECT_FALSE(archiveDatabase().sortKeysMissing());
    data1.waitForKeyset();
    EXPECT_EQ(data1.count(), records);
    EXPECT_EQ(data1.recordAt(0).value(Field::Interpret), QStringLiteral("A00001"));
    EXPECT_EQ(data1.recordAt(records - 1).value(Field::Interpret), QStringLiteral("A%1").arg(records, 5, 10, QLatin1Char('0')));
}

// An archive whose folder takes no files (a read-only medium or folder) cannot get the write-ahead log's
// companion files: it is opened for reading, shows its titles, says so once, and refuses changes.
TEST_F(ArchiveViewTest, AnArchiveInAReadOnlyFolderIsShownReadOnly)
{
    addRecord(QStringLiteral("Eins"), QStringLiteral("B"));
    addRecord(QStringLiteral("Zwei"), QStringLiteral("A"));
    archiveDatabase().close();
    const QString folder = QFileInfo(settings.ArchivPfad).absolutePath();
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    QStringList told;
    QObject::connect(&data1, &ArchiveView::openedReadOnly, [&told](const QString& path) { told << path; });
    {
        const PermissionsEnforced enforced;
        EXPECT_EQ(titlesOf(ArchiveQuery::defaultQuery()), (QStringList {QStringLiteral("Zwei"), QStringLiteral("Eins")}));
        EXPECT_TRUE(archiveDatabase().isReadOnly());
        titlesOf(ArchiveQuery::defaultQuery());
        EXPECT_EQ(told, QStringList {settings.ArchivPfad});
        EXPECT_FALSE(data1.deleteRecord(data1.bookmark()));
        data1.closeDatabase();
        archiveDatabase().close();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList {QStringLiteral("default.mav")});
    }
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(titlesOf(ArchiveQuery::defaultQuery()).size(), 2);
    EXPECT_FALSE(archiveDatabase().isReadOnly());
}

// More records than the first rows: the grid gets the first rows at once and the rest joins its end when
// the count comes from the background, with no second reset of the grid.
TEST_F(ArchiveViewTest, TheCountFollowsTheFirstRowsWithoutASecondReset)
{
    archiveDatabase().beginBatch();
    for (int i = 0; i < 300; ++i)
        addRecord(QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("A"));
    archiveDatabase().endBatch();
    ArchiveTableModel model(data1);
    model.setColumns({{QStringLiteral("Titel"), Field::Titel}});
    int resets = 0;
    QList<QPair<int, int>> inserted;
    QList<int> told;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&inserted](const QModelIndex&, int first, int last) { inserted.append({first, last}); });
    QObject::connect(&data1, &ArchiveView::recordCountKnown, [&told](int count) { told << count; });

    ASSERT_TRUE(data1.refresh());
    EXPECT_FALSE(data1.countKnown());
    EXPECT_EQ(model.rowCount(), 256);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("T000"));
    EXPECT_TRUE(told.isEmpty());

    waitForSearch(data1);
    EXPECT_EQ(model.rowCount(), 300);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(inserted, (QList<QPair<int, int>> {{256, 299}}));
    EXPECT_EQ(told, QList<int> {300});
    EXPECT_EQ(model.index(299, 0).data().toString(), QStringLiteral("T299"));
    data1.moveLast();
    EXPECT_EQ(data1.value(Field::Titel), QStringLiteral("T299"));
}
