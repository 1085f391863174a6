// The quick search through the texts in memory: it finds exactly what the table's Like finds, in the same
// order, answers only plain texts, and a change of the file by another connection sends the next search to
// the table while the texts are read anew.
#include "archive_fixture.h"

#include "archive/archivesearch.h"
#include "archive/archivetextindex.h"
#include "archive/archiveview.h"

#include <QSqlQuery>
#include <atomic>

using namespace sonavi;
using namespace sonavi::test;

// Checks the search in memory against the table itself, on an archive set up anew for each test.
// Records go in through add() or a second connection, and readIndex() reads the file at that
// moment, so an index knows only what was written before it. The first test runs each search both
// ways and compares the lists of numbers. The second needs no records, as it only asks which
// queries have a plain text. The third drives an ArchiveView through edits and watches when its
// texts become ready, outdated and ready again.
class TextIndexTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        createArchive();
    }

    // Fields left out of the list stay unset, and Like never matches those. A failed append ends
    // only this helper, not the test that called it.
    void add(std::initializer_list<std::pair<Field, QString>> fields)
    {
        FieldValues values;
        for (const auto& [field, text] : fields)
            values.set(field, text);
        ASSERT_TRUE(archiveDatabase().append(values).has_value());
    }

    // The stop flag is constant, so this read cannot be broken off. A failed read is reported here
    // but still returns null, so callers assert the pointer before using it.
    std::shared_ptr<ArchiveTextIndex> readIndex()
    {
        const std::atomic<bool> stop {false};
        QString error;
        auto index = ArchiveTextIndex::read(settings.ArchivPfad, stop, &error);
        EXPECT_TRUE(index) << error.toStdString();
        return index;
    }
};

TEST_F(TextIndexTest, FindsWhatTheTableFindsInItsOrder)
{
    const QString kelvin = QString(QChar(0x212A)); // folds to "k"
    // Lies beyond the 16-bit range and so takes two QChars; the search for clef + "X" must still
    // match the "x" that follows the pair.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    add({{Field::Titel, QStringLiteral("Straße")}, {Field::Interpret, QStringLiteral("ÄRZTE")}});
    add({{Field::Titel, QStringLiteral("STRASSE")}, {Field::Interpret, QStringLiteral("ärzte")}, {Field::Album, QStringLiteral("")}});
    // The search for "bc" guards the border between fields: "ab" and "cd" run together would give
    // "abcd" and a false hit.
    add({{Field::Titel, QStringLiteral("ab")}, {Field::Interpret, QStringLiteral("cd")}, {Field::Album, QStringLiteral("Best Of")}});
    add({{Field::Titel, kelvin + QStringLiteral("ilo")}, {Field::Interpret, QStringLiteral("Zed")}});
    add({{Field::Titel, QStringLiteral("Kilo")}, {Field::Interpret, QStringLiteral("Zed")}, {Field::Extra1, clef + QStringLiteral("x")}});
    // Has no title, so "KILO" finds it through Pfad but not in the set that holds Titel alone.
    add({{Field::Interpret, QStringLiteral("Zed")}, {Field::Pfad, QStringLiteral("/m/Zed/kilo.mp3")}});
    add({{Field::Titel, QStringLiteral("Naïve")}, {Field::Interpret, QStringLiteral("Abba")}, {Field::Jahr, QStringLiteral("1979")}});
    add({{Field::Titel, QStringLiteral("Lied")}, {Field::Interpret, QStringLiteral("abba")}, {Field::Extra4, QStringLiteral("128")}});
    {
        // Numbers far apart are read in several parts at once.
        SqliteConnection other(settings.ArchivPfad);
        QSqlQuery insert(other.database());
        for (const auto& [nr, title] : {std::pair(60000, "Kilo Fern"), std::pair(130000, "Abbey")})
            ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO Daten (Nr, Titel, Interpret) VALUES (%1, '%2', 'Zed')")
                                        .arg(nr)
                                        .arg(QLatin1String(title))));
    }
    const auto index = readIndex();
    ASSERT_TRUE(index);

    const QList<Field> all(textFields().begin(), textFields().end());
    // The narrower sets show that a hit in a field not asked for does not count: "128" stands only
    // in Extra4, which just the full set can cover.
    const QList<QList<Field>> fieldSets {all, {Field::Titel}, {Field::Interpret, Field::Album}, {Field::Pfad, Field::Extra1}};
    const QStringList texts {"ki",  "KILO", "ärz",  "ÄRZ", "aße", "ss", "bc", "ab",  "zed", "ïv", "ive",
                             "19",  "128",  "best", "of ", clef, clef + "X", "kilo.", "/m/", "nothing here"};
    std::atomic<bool> stop {false};
    for (const QList<Field>& fields : fieldSets) {
        for (const QString& text : texts) {
            const auto query = quickSearchQuery(text, fields);
            ASSERT_TRUE(query);
            const auto plain = ArchiveTextIndex::plainText(*query);
            ASSERT_TRUE(plain) << text.toStdString();
            const auto fromTable = archiveDatabase().selectIds(*query, false, -1, true);
            const auto fromMemory = index->find(*plain, ArchiveTextIndex::fieldsOf(*query), stop);
            ASSERT_TRUE(fromTable && fromMemory);
            // The lists are compared element by element, so the right records in another order
            // fail too.
            EXPECT_EQ(*fromMemory, *fromTable) << text.toStdString() << " in " << fields.size() << " fields";
        }
    }
    // The flag is set before the call. The result then has no value, which keeps a stopped search
    // apart from one that found nothing, whose list is empty.
    stop = true;
    EXPECT_FALSE(index->find("a", textFields(), stop)) << "a stopped search brings nothing";
}

TEST_F(TextIndexTest, OnlyPlainQuickSearchesAreAnswered)
{
    const QList<Field> fields {Field::Titel, Field::Interpret};
    struct Case {
        std::optional<ArchiveQuery> query;
        bool answered;
    };
    // False does not mean that the query is invalid, only that the memory cannot answer it and the
    // table has to.
    const Case cases[] {
        {quickSearchQuery(QStringLiteral("Abba"), fields), true},
        {quickSearchQuery(QStringLiteral("Rock 'n' Roll"), fields), false}, // "'" stands for any run
        {quickSearchQuery(QStringLiteral("a?b"), fields), false},
        {quickSearchQuery(QStringLiteral("#1"), fields), false},
        {quickSearchQuery(QStringLiteral("[Intro"), fields), false},
        {quickSearchQuery(QString(), fields), false}, // every text that was ever set
        {quickSearchQuery(QStringLiteral("ab"), {Field::Nr}), false},
        {valueQuery(Field::Titel, QStringLiteral("Abba")), false},
        {searchWindowQuery(Field::Titel, QStringLiteral("Abba")), true},
        {ArchiveQuery::defaultQuery(), false},
        {ArchiveQuery(*quickSearchQuery(QStringLiteral("ab"), fields)).orderBy(Field::Album), false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.query);
        EXPECT_EQ(ArchiveTextIndex::plainText(*c.query).has_value(), c.answered) << c.query->selectSql("Nr").toStdString();
    }
    // Starts from a query of the accepted kind and changes one thing. Joined by And, a record
    // would need the text in both fields, while a hit in one is enough for the quick search.
    ArchiveQuery andJoined = *quickSearchQuery(QStringLiteral("ab"), fields);
    andJoined.join = ArchiveQuery::Join::And;
    EXPECT_FALSE(ArchiveTextIndex::plainText(andJoined));
    // Each condition is plain by itself, but find() takes a single text for all fields, so "ab" in
    // one and "cd" in the other cannot be passed on.
    ArchiveQuery mixed = *quickSearchQuery(QStringLiteral("ab"), fields);
    mixed.conditions[1].value = QStringLiteral("*cd*");
    EXPECT_FALSE(ArchiveTextIndex::plainText(mixed));
}

TEST_F(TextIndexTest, AChangeElsewhereSendsTheNextSearchToTheTable)
{
    add({{Field::Titel, QStringLiteral("Alpha")}, {Field::Interpret, QStringLiteral("Eins")}});
    add({{Field::Titel, QStringLiteral("Beta")}, {Field::Interpret, QStringLiteral("Zwei")}});
    ArchiveView data1(archiveDatabase());
    data1.setDatabaseName(settings.ArchivPfad);
    ASSERT_TRUE(data1.refresh());
    data1.prepareTextSearch();
    // The texts are read in the background and their arrival is handled by the event loop; without
    // processing events here the view would never become ready.
    while (!data1.textSearchReady())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // A second index beside the view's own, kept so that upToDate() can be asked directly after
    // the edit.
    const auto index = readIndex();
    ASSERT_TRUE(index && index->upToDate());

    // The search runs on after search() returns, so the rows are read only after the wait. It also
    // replaces the view's record set, which is why the default query is set again before each
    // edit.
    const auto titlesFound = [&data1](const QString& text) {
        data1.search(*quickSearchQuery(text, {Field::Titel, Field::Interpret}));
        waitForSearch(data1);
        QStringList out;
        for (int row = 0; row < data1.count(); ++row)
            out << data1.recordAt(row).value(Field::Titel);
        return out;
    };
    EXPECT_EQ(titlesFound(QStringLiteral("zwei")), QStringList {"Beta"});

    // Written through the program's own connection: the texts in memory no longer tell the truth.
    data1.setRecordSource(ArchiveQuery::defaultQuery());
    ASSERT_TRUE(data1.refresh());
    FieldValues values;
    values.set(Field::Interpret, QStringLiteral("Zweite"));
    // The default order goes by artist, so the current record after the refresh is Alpha ("Eins"
    // before "Zwei"), and Alpha becomes "Zweite".
    ASSERT_TRUE(data1.editCurrent(values));
    EXPECT_FALSE(index->upToDate());
    // The old texts would bring Beta alone; Alpha in the result shows that the table was asked.
    EXPECT_EQ(titlesFound(QStringLiteral("zwei")), (QStringList {"Beta", "Alpha"})); // "Zwei" before "Zweite"
    while (!data1.textSearchReady())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(titlesFound(QStringLiteral("zweite")), QStringList {"Alpha"});
    EXPECT_EQ(titlesFound(QStringLiteral("alpha")), QStringList {"Alpha"});

    // Taking the search box after a change reads the texts anew; the outdated ones are not kept meanwhile.
    data1.setRecordSource(ArchiveQuery::defaultQuery());
    ASSERT_TRUE(data1.refresh());
    values.set(Field::Interpret, QStringLiteral("Dritte"));
    // Now Beta comes first ("Zwei" before "Zweite"), so this edit changes Beta, as the last search
    // expects.
    ASSERT_TRUE(data1.editCurrent(values));
    data1.prepareTextSearch();
    // No events are processed since the call above, so the new texts cannot have arrived yet;
    // being ready here would mean that the old ones were still in use.
    EXPECT_FALSE(data1.textSearchReady());
    while (!data1.textSearchReady())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(titlesFound(QStringLiteral("dritte")), QStringList {"Beta"});
}
