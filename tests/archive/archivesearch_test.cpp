// The archive's searches and sorts, run against a small archive: which records each query yields.
#include "archive_fixture.h"

#include "archive/archivequery.h"
#include "archive/archivesearch.h"

#include <algorithm>

using namespace sonavi;
using namespace sonavi::test;

namespace {

struct SortCase {
    Field field;
    QStringList unrestricted; // the order by names after the sort field
};

// Writes a query's sort keys as texts such as "Titel DESC" or "Interpret", in the order in which
// they apply, so that one comparison checks field, direction and rank together. A query without
// sort keys gives an empty list.
QStringList orderNames(const ArchiveQuery& query)
{
    QStringList names;
    for (const ArchiveSortKey& key : query.order)
        names << fieldName(key.field) + (key.descending ? QStringLiteral(" DESC") : QString());
    return names;
}

// Captions start without a direction marker, and each call builds a new list, so a test can change
// the captions of its own copy. Four captions differ from their field: "Kommentar" is Extra1,
// "Zuletzt Gespielt" Extra2, "Track" Extra3 and "BPM" Extra4.
QList<SortColumn> gridColumns()
{
    return {
        {QStringLiteral("Titel"), Field::Titel, true},         {QStringLiteral("Interpret"), Field::Interpret, true},
        {QStringLiteral("Album"), Field::Album, true},         {QStringLiteral("Kommentar"), Field::Extra1, true},
        {QStringLiteral("Stil"), Field::Stil, true},           {QStringLiteral("Bewertung"), Field::Bewertung, true},
        {QStringLiteral("Jahr"), Field::Jahr, true},           {QStringLiteral("Zeit"), Field::Zeit, true},
        {QStringLiteral("Pfad"), Field::Pfad, false},          {QStringLiteral("Zuletzt Gespielt"), Field::Extra2, false},
        {QStringLiteral("Track"), Field::Extra3, false},       {QStringLiteral("BPM"), Field::Extra4, false},
    };
}

// Gives the place of a field in gridColumns(): 0 for Titel, 11 for Extra4. A field that is not
// listed gives -1. The tests use the result as an index straight away, so every field they ask for
// has to stay in that list.
int columnOf(Field field)
{
    const QList<SortColumn> columns = gridColumns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].field == field)
            return i;
    return -1;
}

} // namespace

// Each text field goes through headerSort() in both directions, once with the third argument
// false, which drops the filter, and once with it true, which keeps the filter. The direction
// comes from the clicked column's caption alone.
TEST(HeaderSort, EveryColumnSortsAsItsRowOfTheTableSays)
{
    // One character would give no query to dereference; "ab" is long enough. Its conditions are
    // what the later checks look for, or expect to be gone.
    const ArchiveQuery filtered = *quickSearchQuery(QStringLiteral("ab"), {Field::Titel});
    for (Field field : textFields()) {
        SCOPED_TRACE(fieldName(field).toStdString());
        const int column = columnOf(field);
        for (bool descending : {false, true}) {
            // A plain caption makes the click sort ascending. A caption that already ends in " >"
            // stands for a column sorted ascending, so the same click has to sort descending.
            QList<SortColumn> columns = gridColumns();
            if (descending)
                columns[column].caption = plainCaption(field) + QStringLiteral(" >");
            const auto plain = headerSort(columns, column, false, filtered);
            ASSERT_TRUE(plain.has_value());
            const QString head = fieldName(field) + (descending ? QStringLiteral(" DESC") : QString());
            // Extra3 gives a result without a query: there is nothing to run, and its caption
            // stays as it was, even when the second pass has put " >" behind it.
            if (field == Field::Extra3) {
                EXPECT_FALSE(plain->query.has_value());
                EXPECT_EQ(plain->captions[column], columns[column].caption);
            } else {
                ASSERT_TRUE(plain->query.has_value());
                EXPECT_TRUE(plain->query->conditions.isEmpty());
                // The tail is added even where it names the sort field again. Album descending
                // gives "Album DESC", "Album", "Extra3", and Titel ascending gives "Titel",
                // "Interpret", "Titel".
                const QStringList tail = field == Field::Album ? QStringList {"Album", "Extra3"}
                                                               : QStringList {"Interpret", "Titel"};
                EXPECT_EQ(orderNames(*plain->query), QStringList {head} + tail);
                // The new marker tells the direction just applied, " >" for ascending and " <" for
                // descending. The next click reads it to choose the other one.
                EXPECT_EQ(plain->captions[column], plainCaption(field) + (descending ? " <" : " >"));
            }
            const auto narrowed = headerSort(columns, column, true, filtered);
            // With the filter kept, these two fields give no result at all, so there are no
            // captions to take over either. Without the filter, Extra2 does sort and Extra3 still
            // returns captions.
            if (field == Field::Extra3 || field == Field::Extra2) {
                EXPECT_FALSE(narrowed.has_value());
                continue;
            }
            ASSERT_TRUE(narrowed && narrowed->query);
            // The filter stays; only the order is new, with artist and title after it (Album too).
            EXPECT_EQ(narrowed->query->conditions, filtered.conditions);
            EXPECT_EQ(orderNames(*narrowed->query), (QStringList {head, "Interpret", "Titel"}));
        }
    }
}

TEST(HeaderSort, DirectionCyclesAndOtherColumnsLoseTheirMarker)
{
    QList<SortColumn> columns = gridColumns();
    // A marker left over from an earlier sort on another column. The first click on "Interpret"
    // has to remove it.
    columns[0].caption = QStringLiteral("Titel <");
    const int interpret = columnOf(Field::Interpret);
    QStringList seen;
    for (int click = 0; click < 3; ++click) {
        const auto sort = headerSort(columns, interpret, false, ArchiveQuery::defaultQuery());
        ASSERT_TRUE(sort.has_value());
        // headerSort() keeps no state between calls. The captions it returns must be written back
        // into the columns, or each of the three clicks would see a plain "Interpret" and sort
        // ascending again.
        for (int i = 0; i < columns.size(); ++i)
            columns[i].caption = sort->captions[i];
        seen << columns[interpret].caption;
        EXPECT_EQ(columns[0].caption, QStringLiteral("Titel"));
    }
    // The third click is ascending again: the cycle has two states and no way back to an unsorted
    // column.
    EXPECT_EQ(seen, (QStringList {"Interpret >", "Interpret <", "Interpret >"}));

    // "Track" sorts nothing but still clears the other markers; "Kommentar" marks its own caption.
    const auto track = headerSort(columns, columnOf(Field::Extra3), false, ArchiveQuery::defaultQuery());
    ASSERT_TRUE(track.has_value());
    EXPECT_EQ(track->captions[interpret], QStringLiteral("Interpret"));
    const auto comment = headerSort(columns, columnOf(Field::Extra1), true, ArchiveQuery::defaultQuery());
    ASSERT_TRUE(comment.has_value());
    EXPECT_EQ(comment->captions[columnOf(Field::Extra1)], QStringLiteral("Kommentar >"));
}

class ArchiveSearchQueryTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        createArchive();
    }

    // Appends one record with just the given fields set and returns its number, or 0 if the append
    // failed. Fields left out stay unset, which the tests use for records without a date or a
    // style.
    qint64 add(std::initializer_list<std::pair<Field, QString>> values)
    {
        FieldValues record;
        for (const auto& [field, value] : values)
            record.set(field, value);
        const auto nr = archiveDatabase().append(record);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        // A failed append is reported and the test goes on.
        EXPECT_TRUE(nr.has_value());
        return nr.value_or(0);
    }

    // The titles the query yields, in its order.
    QStringList titles(const ArchiveQuery& query)
    {
        // The ids carry the order and the records are read by them, so the list shows the sorting
        // as well as the selection. If the query fails, the database's last error is printed and
        // the list is empty.
        const auto ids = archiveDatabase().selectIds(query);
        EXPECT_TRUE(ids.has_value()) << archiveDatabase().lastError().toStdString();
        QStringList out;
        for (const ArchiveRecord& record : archiveDatabase().records(ids.value_or(std::vector<qint64>())))
            out << record.value(Field::Titel);
        return out;
    }
};

// Numbers sort as texts; "Zuletzt Gespielt" by the moment its text names, within a day and across years.
TEST_F(ArchiveSearchQueryTest, NumbersSortAsTextsAndTheLastPlayByItsDate)
{
    // As plain texts these dates would sort b, e, a, c, since "01.12.2026" comes before
    // "02.01.2026" and "15.06.2025" comes last. By moment the order is c, e, a, b, and e precedes
    // a by one minute.
    add({{Field::Titel, "a"}, {Field::Extra4, "80"}, {Field::Extra2, "02.01.2026, 10:00 Uhr"}});
    add({{Field::Titel, "b"}, {Field::Extra4, "100"}, {Field::Extra2, "01.12.2026, 09:00 Uhr"}});
    add({{Field::Titel, "c"}, {Field::Extra4, "9"}, {Field::Extra2, "15.06.2025, 08:00 Uhr"}});
    add({{Field::Titel, "d"}, {Field::Extra4, "100"}});
    add({{Field::Titel, "e"}, {Field::Extra4, "100"}, {Field::Extra2, "02.01.2026, 09:59 Uhr"}});
    add({{Field::Titel, "f"}, {Field::Extra4, "100"}, {Field::Extra2, "gestern"}});
    QList<SortColumn> columns = gridColumns();
    const auto bpm = headerSort(columns, columnOf(Field::Extra4), false, ArchiveQuery::defaultQuery());
    // Text order: "100" (ties by number), "80", "9".
    EXPECT_EQ(titles(*bpm->query), (QStringList {"b", "d", "e", "f", "a", "c"}));
    const auto played = headerSort(columns, columnOf(Field::Extra2), false, ArchiveQuery::defaultQuery());
    // No stamp and a text that names no moment first, then the moments in their order; the stored texts as they were.
    EXPECT_EQ(titles(*played->query), (QStringList {"d", "f", "c", "e", "a", "b"}));
    columns[columnOf(Field::Extra2)].caption = QStringLiteral("Zuletzt Gespielt >");
    const auto back = headerSort(columns, columnOf(Field::Extra2), false, ArchiveQuery::defaultQuery());
    // The whole list turns round, d and f included. The title that follows as a sort key stays
    // ascending, so if the empty text and "gestern" counted as equal, d would still come before f.
    EXPECT_EQ(titles(*back->query), (QStringList {"b", "a", "e", "c", "f", "d"}));
}

TEST_F(ArchiveSearchQueryTest, QuickSearchFindsExactlyTheMatchingRecords)
{
    const QStringList all {"It's over", "Its time", "It was", "50% off", "500 Days", "a_b", "axb", "star*dust",
                           "Bad", "Bed", "Track 31", "[ab]c", "bc", "[x", "Ärger", "ÄRGERLICH", "ärmel"};
    for (const QString& title : all)
        add({{Field::Titel, title}, {Field::Interpret, "Z"}});
    // Its path holds both "it's" and "only", while its title holds neither. The cases below search
    // Titel alone, so this record must stay out of the result for "it's".
    add({{Field::Titel, "hidden"}, {Field::Interpret, "Z"}, {Field::Pfad, "/it's/only/here"}});
    struct Case {
        QString text;
        QStringList found;
    };
    // Each pattern has a near miss in the archive: "500 Days" for "50%", "axb" for "a_". A match
    // may lie inside the title, as "k #1" finds the "k 31" of "Track 31". "[ab]c" finds the "ac"
    // in "Track" but not the title "[ab]c", where the c follows a bracket.
    const QList<Case> cases {
        {"it's", {"It's over", "Its time", "It was"}}, // the apostrophe stands for any run
        {"50%", {"50% off"}},                          // % and _ are plain characters
        {"a_", {"a_b"}},
        {"s*u", {"star*dust"}},                        // * stays a wildcard
        {"B?d", {"Bad", "Bed"}},
        {"k #1", {"Track 31"}},
        {"[ab]c", {"bc", "Track 31"}},                 // a list: a or b, then c
        {"[x", {"[x"}},                                // a [ without ] is itself
        {"ärger", {"Ärger", "ÄRGERLICH"}},             // umlauts in any case
        {"ÄRM", {"ärmel"}},
        {"z", {}},                                     // one character: no search
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto query = quickSearchQuery(c.text, {Field::Titel});
        if (c.text.size() == 1) {
            EXPECT_FALSE(query.has_value());
            continue;
        }
        ASSERT_TRUE(query.has_value());
        QStringList found = titles(*query);
        QStringList expected = c.found;
        // Both lists are sorted the same way because these cases check which records match, not in
        // what order the query yields them.
        found.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(found, expected);
    }
    // A hidden column takes no part; an empty text finds every record with a value in a visible field.
    EXPECT_TRUE(titles(*quickSearchQuery("only", {Field::Titel, Field::Interpret})).isEmpty());
    EXPECT_EQ(titles(*quickSearchQuery("only", {Field::Pfad})), QStringList {"hidden"});
    // Unlike a single character, an empty text does give a query. The one added to the size is the
    // "hidden" record, which has a title too.
    EXPECT_EQ(titles(*quickSearchQuery(QString(), {Field::Titel})).size(), all.size() + 1);
}

TEST_F(ArchiveSearchQueryTest, PickedValuesMatchExactlyIgnoringCase)
{
    add({{Field::Titel, "1"}, {Field::Stil, "Rock"}});
    add({{Field::Titel, "2"}, {Field::Stil, "ROCK"}});
    add({{Field::Titel, "3"}, {Field::Stil, "Rock "}});
    add({{Field::Titel, "4"}, {Field::Stil, "R*ck"}});
    add({{Field::Titel, "5"}, {Field::Stil, "Rock'n'Roll"}});
    add({{Field::Titel, "6"}, {Field::Stil, "Rock and Roll"}});
    add({{Field::Titel, "7"}, {Field::Stil, "Röck"}});
    add({{Field::Titel, "8"}, {Field::Extra1, "it's [live]"}});
    add({{Field::Titel, "9"}, {Field::Extra1, "its live"}});
    const auto sorted = [this](const ArchiveQuery& query) {
        QStringList found = titles(query);
        found.sort();
        return found;
    };
    // "Rock " with its trailing space and "Röck" are different values, so records 3 and 7 stay
    // out.
    EXPECT_EQ(sorted(*valuePickQuery("Stil", "rock")), (QStringList {"1", "2"}));
    EXPECT_EQ(sorted(*valuePickQuery("Stil", "R*ck")), QStringList {"4"});
    // In the quick search the apostrophe stands for any run and would also find "Rock and Roll". A
    // picked value is compared as it is written, so record 6 stays out; the same holds for the
    // star in "R*ck".
    EXPECT_EQ(sorted(*valuePickQuery("Stil", "Rock'n'Roll")), QStringList {"5"});
    EXPECT_EQ(sorted(*valuePickQuery("Stil", "Rock ")), QStringList {"3"});
    EXPECT_EQ(sorted(*valuePickQuery("Kommentar", "IT'S [LIVE]")), QStringList {"8"});
    // "<alle>" lifts the restriction, so records 8 and 9, which have no style, are counted as
    // well.
    EXPECT_EQ(titles(*valuePickQuery("Stil", "<alle>")).size(), 9);
    EXPECT_FALSE(valuePickQuery("Zuletzt", "x").has_value());
}

TEST_F(ArchiveSearchQueryTest, SearchWindowFilterAndFind)
{
    for (const char* album : {"abc", "xab", "cab", "ABBA", "b a"})
        add({{Field::Titel, album}, {Field::Album, album}});
    const auto sorted = [this](const ArchiveQuery& query) {
        QStringList found = titles(query);
        found.sort(Qt::CaseInsensitive);
        return found;
    };
    EXPECT_EQ(sorted(searchWindowQuery(Field::Album, "ab")), (QStringList {"ABBA", "abc", "cab", "xab"}));
    // A star in front ties the text to the end of the album: "cab" and "xab" end in "ab", "abc"
    // does not. A star behind it ties nothing, so "ab*" below still finds "xab".
    EXPECT_EQ(sorted(searchWindowQuery(Field::Album, "*ab")), (QStringList {"cab", "xab"}));
    EXPECT_EQ(sorted(searchWindowQuery(Field::Album, "ab*")), (QStringList {"ABBA", "abc", "cab", "xab"}));
    EXPECT_EQ(sorted(searchWindowQuery(Field::Album, "b'a")), (QStringList {"ABBA", "b a"}));
    ArchiveQuery find;
    // containsText() takes the star as a plain character. Every title here contains a b, so as a
    // wildcard it would find all five.
    find.where(containsText(Field::Titel, "B*"));
    EXPECT_TRUE(titles(find).isEmpty());
    ArchiveQuery plain;
    plain.where(containsText(Field::Titel, "B A"));
    EXPECT_EQ(titles(plain), QStringList {"b a"});
}

TEST_F(ArchiveSearchQueryTest, StoppedReadGivesUpAndAScanKeepsTheOrder)
{
    archiveDatabase().beginBatch();
    // Titles run from 0 to 6 over and over, while the artist number falls from 2999 to 0 as
    // records are added. Reading the records as they were added therefore does not already give an
    // order by artist.
    for (int i = 0; i < 3000; ++i)
        add({{Field::Titel, QString::number(i % 7)}, {Field::Interpret, QString::number(2999 - i)}});
    archiveDatabase().endBatch();
    std::atomic<bool> stop {true};
    QString error;
    // The flag is set before the call, so the read returns no ids. The same flag has to be cleared
    // before the reads below can finish.
    EXPECT_FALSE(ArchiveDatabase::selectIdsApart(settings.ArchivPfad, ArchiveQuery::defaultQuery(), &error, &stop));
    stop = false;
    // "6" alone is one character and gives no query; the star makes it two and matches an empty
    // run. Titles equal to 6 come from i = 6, 13, up to 2995, which makes 428.
    ArchiveQuery sevens = *quickSearchQuery("6*", {Field::Titel});
    const auto walked = ArchiveDatabase::selectIdsApart(settings.ArchivPfad, sevens, &error, &stop, false);
    const auto scanned = ArchiveDatabase::selectIdsApart(settings.ArchivPfad, sevens, &error, &stop, true);
    ASSERT_TRUE(walked && scanned);
    EXPECT_EQ(walked->size(), 428u);
    EXPECT_EQ(*walked, *scanned);
    EXPECT_EQ(archiveDatabase().selectIds(sevens, false, 10, true), archiveDatabase().selectIds(sevens, false, 10));
}
