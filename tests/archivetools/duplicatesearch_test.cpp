// The duplicate search run and its matching, against small made archives.
#include "archivetools_fixture.h"

#include "archive/archivequery.h"
#include "archive/sqlitefunctions.h"
#include "archivetools/duplicatematch.h"
#include "archivetools/duplicatesearch.h"

#include <functional>

namespace sonavi::test {
namespace {

// Runs the duplicate search over small archives and compares the rows, progress texts and outcome
// it gives with fixed lists. The search reports into a sink that stores what it is told and can
// ask for a cancel; the fixture passes that sink in and turns the stored rows into short paths.
// What the sink holds piles up over several runs, so a test that compares the rows of a later run
// puts a fresh sink in place first. The matcher is also tested alone against queries of the
// archive engine, and the size texts and letter folding without an archive.
class RecordingSink final : public DuplicateSink {
public:
    // One entry for each report, as "text|bar width", so that a single list comparison covers
    // wording, width and order.
    QStringList progress;
    std::vector<DuplicateRow> rows;
    // Handed out by cancelRequested() each time the search asks; the watch function sets it in the
    // middle of a run.
    bool cancel = false;
    // Called after every progress text and row; may ask for the cancel.
    std::function<void(RecordingSink&)> watch;

    void showProgress(const QString& text, int barWidth) override
    {
        progress << QStringLiteral("%1|%2").arg(text).arg(barWidth);
        // Runs after the append, so a watcher that counts entries already sees the current one:
        // size() == 1 means the first text.
        if (watch)
            watch(*this);
    }
    void addRow(const DuplicateRow& row) override
    {
        rows.push_back(row);
        if (watch)
            watch(*this);
    }
    void letWindowAnswer() override {}
    bool cancelRequested() const override { return cancel; }
    bool waitBeside(std::function<void()> work) override
    {
        // The work is done on the calling thread before the return, which keeps the order of the
        // reports the same in each run.
        work();
        return true;
    }
};

class DuplicateSearchTest : public ArchiveToolsTest {
protected:
    // Takes the archive by its path, not through the fixture's open connection, and leaves in the
    // sink what earlier runs put there.
    DuplicateOutcome run(DuplicateOption option)
    {
        return runDuplicateSearch(settings.ArchivPfad, option, sink);
    }
    // The rows as paths below "Musik", "-" for a separator.
    QStringList shown() const
    {
        QStringList out;
        // A separator closes a group and is no record, so it gets a mark instead of a path.
        // relative() cuts by length alone: the paths must lie below "Musik".
        for (const DuplicateRow& row : sink.rows)
            out << (row.separator ? QStringLiteral("-") : relative(row.pfad));
        return out;
    }
    RecordingSink sink;
};

struct GroupCase {
    const char* name;
    DuplicateOption option;
    std::vector<std::pair<const char*, const char*>> records; // path below "Musik", title
    // In the order of listing, not of insertion; an empty list means that no row may appear.
    QStringList expected;
};

TEST_F(DuplicateSearchTest, GroupsAsTheQueriesForEachValueWould)
{
    using O = DuplicateOption;
    // In "a name inside another" the record of B is inserted first, yet A/song.mp3 leads: rows
    // follow the path. Its name is also part of "my song.mp3", so both form the group; "my
    // song.mp3" itself meets only its own record and adds nothing. By title, the Ärger pair comes
    // before the Hello pair, and "Hello " with its blank stays out.
    const std::vector<GroupCase> cases = {
        {"same name in two folders", O::FileNames, {{"A/x.mp3", "1"}, {"B/x.mp3", "2"}}, {"A/x.mp3", "B/x.mp3", "-"}},
        {"a name inside another", O::FileNames, {{"B/my song.mp3", "1"}, {"A/song.mp3", "2"}},
         {"A/song.mp3", "B/my song.mp3", "-"}},
        {"case and umlaut variants", O::FileNames,
         {{"A/Ärger.mp3", "1"}, {"B/äRGER.mp3", "2"}, {"C/Arger.mp3", "3"}}, {"A/Ärger.mp3", "B/äRGER.mp3", "-"}},
        {"apostrophe is no wildcard", O::FileNames, {{"A/Don't.mp3", "1"}, {"B/Don't.mp3", "2"}, {"C/Donxt.mp3", "3"}},
         {"A/Don't.mp3", "B/Don't.mp3", "-"}},
        {"percent and underscore are plain", O::FileNames,
         {{"A/100%_.mp3", "1"}, {"B/100%_.mp3", "2"}, {"C/1000a.mp3", "3"}}, {"A/100%_.mp3", "B/100%_.mp3", "-"}},
        {"brackets are plain", O::FileNames, {{"A/[l].mp3", "1"}, {"B/[l].mp3", "2"}, {"C/l.mp3", "3"}},
         {"A/[l].mp3", "B/[l].mp3", "-"}},
        // Y and X group by "ab.mp3"; W's "b.mp3" meets both again and lists W alone, without a separator,
        // since the group's last record (X) was listed before.
        {"a record is listed once", O::FileNames, {{"A/ab.mp3", "1"}, {"Z/ab.mp3", "2"}, {"M/b.mp3", "3"}},
         {"A/ab.mp3", "Z/ab.mp3", "-", "M/b.mp3"}},
        {"titles ignore case, not blanks", O::Titles,
         {{"A/1.mp3", "Hello"}, {"B/2.mp3", "HELLO"}, {"C/3.mp3", "Hello "}, {"D/4.mp3", "Ärger"}, {"E/5.mp3", "äRGER"}},
         {"D/4.mp3", "E/5.mp3", "-", "A/1.mp3", "B/2.mp3", "-"}},
        {"empty titles form one group", O::Titles, {{"A/1.mp3", ""}, {"B/2.mp3", ""}, {"C/3.mp3", "x"}},
         {"A/1.mp3", "B/2.mp3", "-"}},
        {"a lonely title forms none", O::Titles, {{"A/1.mp3", "a"}, {"B/2.mp3", "b"}}, {}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Records left from the case before would join the groups of this one.
        freshArchive();
        for (const auto& [path, title] : c.records)
            addTitle(QString::fromUtf8(path), QString::fromUtf8(title));
        sink = RecordingSink();
        const DuplicateOutcome outcome = run(c.option);
        EXPECT_EQ(outcome.end, DuplicateOutcome::End::Finished);
        EXPECT_EQ(shown(), c.expected);
        // Separators do not count as listed: {"A/x.mp3", "B/x.mp3", "-"} gives 3 - 1 = 2.
        EXPECT_EQ(outcome.listed, c.expected.size() - c.expected.count(QStringLiteral("-")));
    }
}

TEST_F(DuplicateSearchTest, TitleWithoutValueIsInNoGroup)
{
    addTitle(QStringLiteral("A/1.mp3"), QString());
    FieldValues values; // no title at all
    // Shares the path of the first record, so its file exists and the run is not ended by a
    // missing file. Were this record grouped with the empty titles, A/1.mp3 would show up twice.
    values.set(Field::Pfad, musicPath(QStringLiteral("A/1.mp3")));
    ASSERT_TRUE(archiveDatabase().append(values));
    addTitle(QStringLiteral("B/2.mp3"), QString());
    run(DuplicateOption::Titles);
    EXPECT_EQ(shown(), (QStringList {"A/1.mp3", "B/2.mp3", "-"}));
}

// The matcher against one engine query per value (the engine's Like with the value as a literal), over
// names that contain each other, differ in case and umlauts and hold the engine's pattern characters.
TEST_F(DuplicateSearchTest, MatcherGivesTheRecordsOfOneQueryPerValue)
{
    const QStringList stems = {"a", "ab", "Ab", "b", "ä", "Ä", "a*", "a?", "[a]", "a#1", "it's", "x y", "song", "my song"};
    std::vector<DuplicateRecord> records;
    int k = 0;
    for (const QString& folder : {QStringLiteral("F1"), QStringLiteral("f2"), QStringLiteral("Ä3")}) {
        for (const QString& stem : stems) {
            // k also counts the skipped names. With 14 stems to a folder the gap shifts from
            // folder to folder, so each stem is left out exactly once and stays in two of the
            // three folders: "a" is missing in f2 (k = 15), "ab" in Ä3 (k = 30).
            if (++k % 3 == 0)
                continue;
            const QString path = musicPath(folder + u'/' + stem + QStringLiteral(".mp3"));
            const QString title = stems[(k * 7) % stems.size()];
            // Only records are made, no files: the matcher is called directly here, without the
            // pass that looks for missing files.
            records.push_back({addRecord(title, QStringLiteral("x"), path), path, QStringLiteral("x"), title});
        }
    }
    for (const DuplicateOption option : {DuplicateOption::FileNames, DuplicateOption::Titles}) {
        const DuplicateMatcher matcher(records, option);
        for (size_t r = 0; r < records.size(); ++r) {
            ArchiveQuery query;
            if (option == DuplicateOption::FileNames) {
                const QString name = FileNameOnly(records[r].pfad);
                // Stars on both sides look for the name anywhere in the path, while likeLiteral
                // keeps a star or bracket inside the name from acting as a pattern. So "b.mp3"
                // also finds "ab.mp3".
                query.where(ArchiveCondition::like(Field::Pfad, u'*' + likeLiteral(name) + u'*')).orderBy(Field::Pfad);
            } else {
                // No stars here: the whole title has to match, apart from letter case.
                query.where(ArchiveCondition::like(Field::Titel, likeLiteral(records[r].titel))).orderBy(Field::Titel);
            }
            const auto expected = archiveDatabase().selectIds(query);
            ASSERT_TRUE(expected);
            std::vector<qint64> got;
            for (int member : matcher.members(matcher.groupOf(static_cast<int>(r))))
                got.push_back(records[static_cast<size_t>(member)].nr);
            // Neither side is sorted first, so the matcher has to give the members in the order of
            // the query too, not just the same set.
            EXPECT_EQ(got, *expected) << records[r].pfad.toStdString() << " / " << records[r].titel.toStdString();
        }
    }
}

TEST_F(DuplicateSearchTest, ProgressOfBothPasses)
{
    addTitle(QStringLiteral("A/1.mp3"), QStringLiteral("a"));
    addTitle(QStringLiteral("B/2.mp3"), QStringLiteral("b"));
    addTitle(QStringLiteral("C/3.mp3"), QStringLiteral("c"));
    run(DuplicateOption::FileNames);
    // With three records the first pass reports after each file, the second before each value. The
    // widths are parts of 3700: one third is 1233, two thirds are 2467. The closing text alone
    // brings the second pass to the full bar.
    EXPECT_EQ(sink.progress, (QStringList {"Suche wird vorbereitet  33%|1233", "Suche wird vorbereitet  67%|2467",
                                          "Suche wird vorbereitet  100%|3700", "Suche läuft  0%|0",
                                          "Suche läuft  33%|1233", "Suche läuft  67%|2467",
                                          "Suche abgeschlossen  100%|3700"}));
}

TEST_F(DuplicateSearchTest, MissingFilesAreListedAndEndTheRun)
{
    addTitle(QStringLiteral("A/x.mp3"), QStringLiteral("a"));
    const qint64 gone = addTitle(QStringLiteral("B/x.mp3"), QStringLiteral("b"), true);
    addTitle(QStringLiteral("C/y.mp3"), QStringLiteral("c"));
    const DuplicateOutcome outcome = run(DuplicateOption::FileNames);
    EXPECT_EQ(outcome.end, DuplicateOutcome::End::MissingFiles);
    EXPECT_EQ(outcome.missing, 1);
    // The two x.mp3 would form a group, but the second pass never starts: the only row is the
    // missing file.
    ASSERT_EQ(sink.rows.size(), 1u);
    EXPECT_EQ(sink.rows[0].nr, gone);
    EXPECT_TRUE(sink.rows[0].size.isEmpty());
    EXPECT_FALSE(sink.progress.join(u' ').contains(QStringLiteral("Suche läuft")));
    EXPECT_TRUE(missingFilesMessage(1).startsWith(QStringLiteral("Es wurde(n) 1Titel mit falschem Pfad im Musikarchiv "
                                                                 "gefunden!\nBitte löschen Sie")));
}

TEST_F(DuplicateSearchTest, MissingFilesInAFolderOfManyRecords)
{
    // A folder read as a whole: a missing name, a folder of a file's name and a link that leads nowhere
    // count as missing; a link to a file exists.
    for (const char* name : {"A/1.mp3", "A/2.mp3", "A/3.mp3"})
        addTitle(QString::fromLatin1(name), QString::fromLatin1(name));
    const qint64 gone = addTitle(QStringLiteral("A/4.mp3"), QStringLiteral("4"), true);
    QDir().mkpath(musicPath(QStringLiteral("A/5.mp3")));
    const qint64 folder = addRecord(QStringLiteral("5"), QStringLiteral("x"), musicPath(QStringLiteral("A/5.mp3")));
    ASSERT_TRUE(QFile::link(musicPath(QStringLiteral("A/1.mp3")), musicPath(QStringLiteral("A/6.mp3"))));
    addRecord(QStringLiteral("6"), QStringLiteral("x"), musicPath(QStringLiteral("A/6.mp3")));
    // The target is never created, so the link itself is there but leads to no file.
    ASSERT_TRUE(QFile::link(musicPath(QStringLiteral("A/none.mp3")), musicPath(QStringLiteral("A/7.mp3"))));
    const qint64 dangling = addRecord(QStringLiteral("7"), QStringLiteral("x"), musicPath(QStringLiteral("A/7.mp3")));
    const DuplicateOutcome outcome = run(DuplicateOption::FileNames);
    // Records 4, 5 and 7 of the seven; the link 6 to an existing file is not among them.
    EXPECT_EQ(outcome.missing, 3);
    ASSERT_EQ(sink.rows.size(), 3u);
    EXPECT_EQ(sink.rows[0].nr, gone);
    EXPECT_EQ(sink.rows[1].nr, folder);
    EXPECT_EQ(sink.rows[2].nr, dangling);
}

TEST_F(DuplicateSearchTest, CancelInEitherPass)
{
    for (const char* name : {"A/x.mp3", "B/x.mp3", "C/y.mp3", "D/y.mp3"})
        addTitle(QString::fromLatin1(name), QString::fromLatin1(name));
    // In the first pass the second still handles its first value, then stops.
    sink.watch = [](RecordingSink& s) { s.cancel = s.cancel || s.progress.size() == 1; };
    DuplicateOutcome outcome = run(DuplicateOption::FileNames);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(sink.progress.filter(QStringLiteral("Suche läuft")), QStringList {"Suche läuft  0%|0"});
    // A cancelled run also closes with the full bar.
    EXPECT_EQ(sink.progress.last(), QStringLiteral("Suche abgeschlossen  100%|3700"));

    // In the second pass: after the value whose group came first.
    sink = RecordingSink();
    // Set at the first row, yet the group under way is still completed with its second row and
    // separator; the y.mp3 group is not begun.
    sink.watch = [](RecordingSink& s) { s.cancel = s.cancel || !s.rows.empty(); };
    outcome = run(DuplicateOption::FileNames);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(shown(), (QStringList {"A/x.mp3", "B/x.mp3", "-"}));

    // With a missing file the stop for missing files wins over the cancel.
    addTitle(QStringLiteral("E/gone.mp3"), QStringLiteral("0"), true);
    sink = RecordingSink();
    // The cancel is raised at the first report, but the missing file was added last: the first
    // pass has to go on past the cancel to find it.
    sink.watch = [](RecordingSink& s) { s.cancel = true; };
    outcome = run(DuplicateOption::FileNames);
    EXPECT_EQ(outcome.end, DuplicateOutcome::End::MissingFiles);
}

TEST_F(DuplicateSearchTest, EmptyAndUnreadableArchive)
{
    // An archive without records has an end of its own, apart from a finished search that found
    // nothing.
    EXPECT_EQ(run(DuplicateOption::Titles).end, DuplicateOutcome::End::Empty);
    const DuplicateOutcome failed = runDuplicateSearch(settings.DataFolder + QStringLiteral("/none.mav"),
                                                       DuplicateOption::Titles, sink);
    EXPECT_EQ(failed.end, DuplicateOutcome::End::Failed);
    EXPECT_FALSE(failed.error.isEmpty());
}

TEST(DuplicateTexts, SizesAndOutcome)
{
    // The default locale holds for the whole process and decides the decimal sign, so the test
    // sets it before each group of size checks.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(duplicateSizeText(2048), QStringLiteral("2,0 KB"));
    // Files of 2 GiB and more keep their size; no thousands separator.
    EXPECT_EQ(duplicateSizeText(5368709120), QStringLiteral("5242880,0 KB"));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(duplicateSizeText(1536), QStringLiteral("1.5 KB"));
    EXPECT_EQ(duplicatesFoundText(DuplicateOption::FileNames, 2), QStringLiteral("Es wurden 2 Doubletten im Dateinamen gefunden."));
    EXPECT_TRUE(duplicatesFoundText(DuplicateOption::Titles, 3)
                    .startsWith(QStringLiteral("Es wurden 3 Doubletten im Titel des ID3Tag gefunden. Es ist möglich")));
}

// A letter outside the basic plane folds as one character, like its case partner.
TEST(DuplicateTexts, LettersOutsideTheBasicPlaneFoldTogether)
{
    const QString upper = QString::fromUcs4(U"a\U00010400b");
    const QString lower = QString::fromUcs4(U"A\U00010428B");
    // QString keeps the middle letter as two surrogates, four units in all; the folded text must
    // have three characters, with the letter in its small form.
    EXPECT_EQ(foldedText(upper), std::u32string(U"a\U00010428b"));
    EXPECT_EQ(foldedText(upper), foldedText(lower));
}

} // namespace
} // namespace sonavi::test
