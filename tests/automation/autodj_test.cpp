// The Auto DJ: the run over a 500-title archive and the window's criterion lists.
#include "archive/archive_fixture.h"

#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "archive/categoryfiles.h"
#include "archive/frmExplorer.h"
#include "automation/autodjcriteria.h"
#include "automation/autodjgenerator.h"
#include "automation/frmAutoDj.h"
#include "core/appinfo.h"
#include "core/playlength.h"
#include "support/events_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSet>
#include <array>
#include <random>

using namespace sonavi;

namespace {

// Draws that look random but repeat from run to run.
class SeededRandom final : public Random {
public:
    // The engine yields whole numbers from 0 to 2^32 - 1, so dividing by 2^32 gives a value from 0
    // up to but not including 1. A 1.0 would take an index computed from the draw one past its
    // end.
    double next() override { return static_cast<double>(engine_()) / 4294967296.0; }

private:
    // The fixed seed makes a failure repeatable. Each test gets its own fixture and so starts the
    // sequence from the beginning, whatever tests ran before it.
    std::mt19937 engine_ {20261215};
};

// Keeps the playlists in memory, so a test can fill them beforehand and read afterwards what a run
// did. The list number is the array index: 1 is Player 1 and 2 is Player 2.
class FakeLists final : public AutoDjPlaylists {
public:
    QList<AutoDjRow> rows[3];
    QList<int> appendedTo; // the list of every append, in order

    int rowCount(int list) const override { return static_cast<int>(rows[list].size()); }
    // Empties the rows but not appendedTo. A test that uses the same object for several runs has
    // to clear that log itself.
    void clear(int list) override { rows[list].clear(); }
    QStringList paths(int list) const
    {
        QStringList out;
        for (const AutoDjRow& row : rows[list])
            out << row.Pfad;
        return out;
    }
    void append(int list, const AutoDjRow& row) override
    {
        rows[list].append(row);
        appendedTo.append(list);
    }
};

// The tables have 7, 11, 6 and 4 entries and are picked by the title's number modulo their length,
// so the values mix across titles. Some values contain others on purpose: "Rock" is also part of
// "Hard Rock" and "Rock 'n' Roll", and "Party" is part of "Party-Hit".
const char* const kArtists[] = {"Abba", "Beatles", "Cream", "Die Ärzte", "Öl & Wasser", "Queen", "Zaz"};
const char* const kAlbums[] = {"Gold", "Help", "Arrival", "Süß", "Live", "Best of", "Debüt", "Rot", "Blau", "Eins", "Zwei"};
const char* const kStyles[] = {"Rock", "Hard Rock", "Rock 'n' Roll", "Pop", "Jazz", "Schlager"};
const char* const kComments[] = {"Party", "Ruhig", "", "Party-Hit"};

class AutoDjTest : public test::ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        createArchive();
        // The seam gets the address of a fixture member, so the draws stay valid for the whole
        // test. runOverThree() later swaps in scripted draws.
        seams().random = &seeded;
        // One batch encloses all the appends and is closed after the loop.
        ASSERT_TRUE(archiveDatabase().beginBatch());
        for (int i = 0; i < 500; ++i) {
            // Play lengths of 2 to 5 minutes in the three forms the archive holds.
            const int minutes = 2 + i % 4;
            // 7 and 60 share no factor, so the seconds run through all values from 0 to 59 before
            // they repeat.
            const int seconds = (i * 7) % 60;
            QString zeit;
            // Title 9 gets "03:03", title 10 gets "4:10" and title 11 gets "0:05:17". The run has
            // to read all three forms, because the tests add up their seconds.
            if (i % 3 == 0)
                zeit = QStringLiteral("%1:%2").arg(minutes, 2, 10, QChar('0')).arg(seconds, 2, 10, QChar('0'));
            else if (i % 3 == 1)
                zeit = QStringLiteral("%1:%2").arg(minutes).arg(seconds, 2, 10, QChar('0'));
            else
                zeit = QStringLiteral("0:%1:%2").arg(minutes, 2, 10, QChar('0')).arg(seconds, 2, 10, QChar('0'));
            // The blanks around the title are intended: the first test expects the playlist row to
            // hold it trimmed. The path is unique per title, which is what lets recordOf() find
            // exactly one record.
            add(QStringLiteral(" Titel %1 ").arg(i), QString::fromUtf8(kArtists[i % 7]), QString::fromUtf8(kAlbums[i % 11]),
                QString::fromUtf8(kStyles[i % 6]), QString::number(1 + i % 5), QString::fromUtf8(kComments[i % 4]), zeit,
                QStringLiteral("/musik/%1.mp3").arg(i));
        }
        ASSERT_TRUE(archiveDatabase().endBatch());
    }

    void add(const QString& titel, const QString& interpret, const QString& album, const QString& stil,
             const QString& bewertung, const QString& extra1, const QString& zeit, const QString& pfad)
    {
        FieldValues values;
        values.set(Field::Titel, titel);
        values.set(Field::Interpret, interpret);
        values.set(Field::Album, album);
        values.set(Field::Stil, stil);
        values.set(Field::Bewertung, bewertung);
        values.set(Field::Extra1, extra1);
        values.set(Field::Zeit, zeit);
        values.set(Field::Pfad, pfad);
        // A failed ASSERT leaves only this helper, not the test that called it, so the database's
        // error text is printed here where it is known.
        ASSERT_TRUE(archiveDatabase().append(values).has_value()) << archiveDatabase().lastError().toStdString();
    }
    // Only style, length, path and artist vary; the album, rating and comment stay empty, so such
    // a title can be found by its style alone.
    void addStyle(const QString& stil, const QString& zeit, const QString& pfad, const QString& interpret = "X")
    {
        add(QStringLiteral("T"), interpret, {}, stil, {}, {}, zeit, pfad);
    }

    // A run of one hour over three titles of a style, A, B and C of the play lengths given, drawn in that order.
    AutoDjResult runOverThree(const QString& stil, const std::array<const char*, 3>& zeit, FakeLists& lists)
    {
        for (int i = 0; i < 3; ++i) {
            // Counts up from 'A', so the three titles get A, B and C as artist and as file name,
            // for example "/Exakt/B.mp3".
            const QString name(QChar(u'A' + i));
            addStyle(stil, QString::fromLatin1(zeit[size_t(i)]), QStringLiteral("/%1/%2.mp3").arg(stil, name), name);
        }
        // Replaces the seeded draws, since the order of the titles and the sort keys must be known
        // exactly here.
        seams().random = &fakes.random;
        // Per try: the value, the title (of A, B, C), the sort key.
        fakes.random.values = {0.0, 0.0, 0.5, 0.0, 0.4, 0.25, 0.0, 0.9, 0.0};
        // The request asks for one value, one hour and Player 1 only. Nine draws are enough for
        // three tries; with three titles, 0.0, 0.4 and 0.9 fall into the first, second and third
        // third of the range and so pick A, B and C.
        return runAutoDj(archiveDatabase(), AutoDjRequest {Field::Stil, {stil}, 1, false}, lists);
    }

    // Expects the path exactly once in the archive. If the lookup fails or finds nothing, it
    // returns an empty record, so the caller's comparisons fail with a message instead of reading
    // from an empty list.
    ArchiveRecord recordOf(const QString& path)
    {
        const auto ids = archiveDatabase().idsWithPath(path);
        EXPECT_TRUE(ids && ids->size() == 1) << path.toStdString();
        return ids && !ids->empty() ? archiveDatabase().record(ids->front()) : ArchiveRecord();
    }
    static QStringList pathsOf(const QList<AutoDjRow>& rows)
    {
        QStringList out;
        for (const AutoDjRow& row : rows)
            out << row.Pfad;
        return out;
    }

    SeededRandom seeded;
};

TEST_F(AutoDjTest, EachCriterionAddsMatchingTitlesOnlyUpToTheWantedHours)
{
    struct Case {
        Field field;
        QStringList values;
        int hours;
    };
    // The cases cover letter case including an umlaut, a value that is part of others, an
    // apostrophe, and one to three hours. Even the smallest pool is large enough: 46 titles have
    // the album "Gold", each at least 2 minutes long, which makes at least 92 minutes for the one
    // hour asked.
    const Case cases[] = {
        {Field::Interpret, {QStringLiteral("abba"), QStringLiteral("DIE ÄRZTE")}, 1},
        {Field::Album, {QStringLiteral("Gold")}, 1},
        {Field::Stil, {QStringLiteral("Rock")}, 2},
        {Field::Stil, {QStringLiteral("Rock 'n' Roll")}, 1},
        {Field::Bewertung, {QStringLiteral("5")}, 3},
        {Field::Extra1, {QStringLiteral("Party")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fieldName(c.field).toStdString() + " " + c.values.join('|').toStdString());
        FakeLists lists;
        // Both lists start with a row that is not in the archive. With the both-lists flag off,
        // only the one on Player 1 may disappear.
        lists.rows[1] = {AutoDjRow {"alt", "alt", "01:00", "1", "/alt/1.mp3"}};
        lists.rows[2] = {AutoDjRow {"alt", "alt", "01:00", "1", "/alt/2.mp3"}};
        QList<int> progress;
        const AutoDjResult result =
            runAutoDj(archiveDatabase(), AutoDjRequest {c.field, c.values, c.hours, false}, lists,
                      [&progress](int i) { progress << i; });

        // Has to be fatal: with no rows, the loop below would check nothing.
        ASSERT_FALSE(lists.rows[1].isEmpty());
        EXPECT_EQ(lists.rows[2].size(), 1); // Player 2 keeps its rows
        EXPECT_EQ(result.added, lists.rows[1].size());
        int total = 0;
        int last = 0;
        // Paths identify the titles here; a path that turns up twice means the run added a title
        // again.
        QSet<QString> seen;
        for (const AutoDjRow& row : lists.rows[1]) {
            EXPECT_FALSE(seen.contains(row.Pfad)) << row.Pfad.toStdString();
            seen.insert(row.Pfad);
            const ArchiveRecord record = recordOf(row.Pfad);
            const QString value = record.value(c.field);
            // Repeats the run's matching rule independently: it is enough that one of the chosen
            // values occurs somewhere in the field, in any letter case.
            EXPECT_TRUE(std::any_of(c.values.begin(), c.values.end(),
                                    [&value](const QString& v) { return value.contains(v, Qt::CaseInsensitive); }))
                << value.toStdString();
            EXPECT_EQ(row.Titel, record.value(Field::Titel).trimmed());
            EXPECT_EQ(row.Interpret, record.value(Field::Interpret));
            // The length is handed on as the archive holds it, so "4:10" is not turned into
            // "04:10".
            EXPECT_EQ(row.Zeit, record.value(Field::Zeit));
            const int key = row.Sortierschluessel.toInt();
            // A draw from 0 up to 1 becomes a whole number from 1 to 10000, both ends included.
            EXPECT_TRUE(key >= 1 && key <= 10000) << key;
            last = static_cast<int>(playLengthSeconds(row.Zeit));
            // A length of zero would make the check of the stopping point below meaningless, as
            // taking off the last title would change nothing.
            ASSERT_GT(last, 0);
            total += last;
        }
        EXPECT_EQ(result.seconds, total);
        // It stops right after the title that passes the wanted time.
        EXPECT_GT(total, c.hours * 3600);
        // Without its last title the run had not yet passed the wanted time. With one hour, a run
        // at 3590 seconds that adds a title of 200 seconds ends at 3790, and 3790 - 200 is still
        // within 3600. Equality is allowed, because only passing the time ends the run.
        EXPECT_LE(total - last, c.hours * 3600);
        EXPECT_FALSE(seen.contains(QStringLiteral("/alt/1.mp3")));
        // The callback is called once less than the run has tries.
        EXPECT_EQ(progress.size(), result.tries - 1);
    }
}

TEST_F(AutoDjTest, AValueMatchesLiterallyIgnoringCase)
{
    // The first two titles must match, with other text behind and before the value and in other
    // letter case. Each of the next five differs in one place, named by its path: it would be
    // found only if that character were read as a wildcard or the umlaut as a plain O.
    addStyle(QStringLiteral("50% öl_ROCK's Mix"), "03:00", "/s/match1.mp3");
    addStyle(QStringLiteral("Vor 50% Öl_Rock's"), "03:00", "/s/match2.mp3");
    addStyle(QStringLiteral("50X Öl_Rock's"), "03:00", "/s/percent.mp3");
    addStyle(QStringLiteral("50% ÖlxRock's"), "03:00", "/s/underscore.mp3");
    addStyle(QStringLiteral("50% Öl_Rocks"), "03:00", "/s/apostrophe.mp3");
    addStyle(QStringLiteral("50% Öl_Rock-Roll's"), "03:00", "/s/asterisk.mp3");
    addStyle(QStringLiteral("50% Ol_Rock's"), "03:00", "/s/umlaut.mp3");
    // Matches its own text only. Read as a pattern, "R*ck" would also bring in all the "Rock"
    // titles of the archive.
    addStyle(QStringLiteral("R*ck"), "03:00", "/s/star.mp3");

    // The expected paths are in sorted order, because the added ones are sorted before the
    // comparison. "[!a]" occurs in no style, but as a character class it would match nearly all of
    // them.
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("50% Öl_Rock's"), {"/s/match1.mp3", "/s/match2.mp3"}},
        {QStringLiteral("R*ck"), {"/s/star.mp3"}},
        {QStringLiteral("[!a]"), {}},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.toStdString());
        FakeLists lists;
        // Twelve hours cannot be filled by one or two titles of 3 minutes, so the run goes on to
        // its last try, and by then each matching title has been drawn.
        const AutoDjResult result = runAutoDj(archiveDatabase(), AutoDjRequest {Field::Stil, {value}, 12, false}, lists);
        QStringList added = pathsOf(lists.rows[1]);
        added.sort();
        EXPECT_EQ(added, expected);
        EXPECT_EQ(result.tries, autoDjTries(12));
        // Each title is 180 seconds long, so the three cases give 360, 180 and 0 seconds.
        EXPECT_EQ(result.seconds, 180 * expected.size());
    }
}

TEST_F(AutoDjTest, BothListsModeDealsToPlayer2FirstAndNeverRepeatsATitle)
{
    FakeLists lists;
    lists.rows[1] = {AutoDjRow {"alt", "alt", "01:00", "1", "/alt/1.mp3"}};
    lists.rows[2] = {AutoDjRow {"alt", "alt", "01:00", "1", "/alt/2.mp3"}};
    const AutoDjResult result =
        runAutoDj(archiveDatabase(), AutoDjRequest {Field::Stil, {"Pop", "Jazz"}, 2, true}, lists);

    // With fewer titles the alternation checked next would show little.
    ASSERT_GE(result.added, 5);
    // Appends 0, 2, 4 and so on go to Player 2, the odd ones to Player 1. The log is needed for
    // this, as the rows alone do not tell in which order the two lists were served.
    for (int i = 0; i < lists.appendedTo.size(); ++i)
        EXPECT_EQ(lists.appendedTo[i], i % 2 == 0 ? 2 : 1) << i;
    EXPECT_EQ(lists.rows[1].size() + lists.rows[2].size(), result.added);
    QStringList all = pathsOf(lists.rows[1]) + pathsOf(lists.rows[2]);
    // A set drops repeats, so equal sizes mean that no title occurs twice, neither within one list
    // nor across both.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());
    EXPECT_FALSE(all.contains(QStringLiteral("/alt/1.mp3"))); // the old rows went first
    EXPECT_FALSE(all.contains(QStringLiteral("/alt/2.mp3")));
}

TEST_F(AutoDjTest, WithoutBothListsATitleOnPlayer2CanStillGoToPlayer1)
{
    FakeLists lists;
    // The style is picked by i % 6 and "Pop" has index 3, so the numbers are 3, 9, 15 up to 495,
    // which makes 83 titles.
    for (int i = 3; i < 500; i += 6) // every Pop title
        lists.rows[2].append(AutoDjRow {"p", "p", "03:00", "1", QStringLiteral("/musik/%1.mp3").arg(i)});
    const AutoDjResult result = runAutoDj(archiveDatabase(), AutoDjRequest {Field::Stil, {"Pop"}, 1, false}, lists);
    EXPECT_GT(result.added, 0);
    EXPECT_EQ(lists.rows[2].size(), 83);
    // As Player 2 already holds every Pop title, whatever reaches Player 1 must be there too. If
    // the run looked for repeats on both lists, it would add nothing.
    EXPECT_TRUE(lists.paths(2).contains(lists.rows[1].front().Pfad));
}

TEST_F(AutoDjTest, ExactlyTheWantedTimeGoesOnUntilItIsPassed)
{
    FakeLists lists;
    // A and B together last 3600 seconds, which is the wanted hour but not more. So C is still
    // added, and its one second ends the run at 3601.
    const AutoDjResult result = runOverThree(QStringLiteral("Exakt"), {"30:00", "30:00", "0:01"}, lists);
    ASSERT_EQ(pathsOf(lists.rows[1]), (QStringList {"/Exakt/A.mp3", "/Exakt/B.mp3", "/Exakt/C.mp3"}));
    // The keys come from the third draw of each try: 0.5, 0.25 and 0.0 times 10000, plus 1.
    EXPECT_EQ((QStringList {lists.rows[1][0].Sortierschluessel, lists.rows[1][1].Sortierschluessel,
                            lists.rows[1][2].Sortierschluessel}),
              (QStringList {"5001", "2501", "1"}));
    EXPECT_EQ(result.seconds, 3601);
    EXPECT_EQ(result.tries, 3);
    EXPECT_EQ(autoDjMessage(result),
              QStringLiteral("Titel mit einer Gesamtspielzeit von: 01:00:01 der Wiedergabeliste hinzugefügt"));
}

// A damaged play length of more seconds than a number holds passes any wanted time, and the sum stays there.
TEST_F(AutoDjTest, APlayLengthPastTheLargestNumberEndsTheRun)
{
    FakeLists lists;
    // The part before the colon counts minutes, so this number times 60 no longer fits into 64
    // bits. After the 180 seconds of A, B takes the sum to the largest value; C is not added, and
    // the sum must not wrap round to a negative one.
    const AutoDjResult result = runOverThree(QStringLiteral("Kaputt"), {"03:00", "9223372036854775807:00", "03:00"}, lists);
    EXPECT_EQ(pathsOf(lists.rows[1]), (QStringList {"/Kaputt/A.mp3", "/Kaputt/B.mp3"}));
    EXPECT_EQ(result.seconds, std::numeric_limits<qint64>::max());
}

TEST_F(AutoDjTest, TriesUsedUpAndNothingFoundAreReported)
{
    // Two titles can never fill the hour. The one with an unreadable length is added as well but
    // counts 0 seconds, which is why the message tells of 10 seconds.
    addStyle(QStringLiteral("Kurz"), "00:10", "/k/1.mp3");
    addStyle(QStringLiteral("Kurz"), "kaputt", "/k/2.mp3");
    FakeLists lists;
    AutoDjResult result = runAutoDj(archiveDatabase(), AutoDjRequest {Field::Stil, {"Kurz"}, 1, false}, lists);
    EXPECT_EQ(result.added, 2);
    // All tries allowed for one hour are used, since drawing one of the two titles again adds
    // nothing.
    EXPECT_EQ(result.tries, 101);
    EXPECT_EQ(autoDjMessage(result),
              QStringLiteral("Titel mit einer Gesamtspielzeit von: 00:00:10 der Wiedergabeliste hinzugefügt"));

    // The list still holds the two titles of the run before, so this also shows that a run empties
    // its list even when it finds nothing.
    result = runAutoDj(archiveDatabase(), AutoDjRequest {Field::Stil, {"Gibt es nicht"}, 1, false}, lists);
    EXPECT_EQ(result.added, 0);
    EXPECT_TRUE(lists.rows[1].isEmpty());
    EXPECT_EQ(autoDjMessage(result),
              QStringLiteral("Im Musikarchiv wurden keine Titel gefunden, die den Auswahlkriterien entsprechen."));
}

// Drives the real window through its buttons and lists, with the playlists in memory and the
// category files in the test's data folder. The title list of the archive comes from the base
// fixture.
class AutoDjWindowTest : public AutoDjTest {
protected:
    void SetUp() override
    {
        AutoDjTest::SetUp();
        window = new frmAutoDj(nullptr, archiveDatabase(), settings, lists, explorer);
    }
    // The windows go before the base fixture takes down the archive they were given. Either may
    // already be gone; the pointer is then null and delete does nothing.
    void TearDown() override
    {
        delete window.data();
        delete explorer.get();
        AutoDjTest::TearDown();
    }

    // Writes the bytes as they are, so a test controls blank lines and line ends. QSaveFile puts
    // the file in place only on commit(), so the window cannot read half of it.
    void writeCategory(const QString& name, const QByteArray& bytes)
    {
        QSaveFile file(categoryFilePath(settings.DataFolder, name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        ASSERT_TRUE(file.commit());
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < window->List1->count(); ++i)
            out << window->List1->item(i)->text();
        return out;
    }
    void tick(const QString& text)
    {
        // The exact match matters: "Rock" must not find "Hard Rock" as well. Setting the check
        // state stands in for the user's click on the box.
        const auto items = window->List1->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        items.front()->setCheckState(Qt::Checked);
    }
    // The build that frmExplorer runs once it is shown.
    void runExplorer()
    {
        frmExplorer* running = explorer.get();
        ASSERT_NE(running, nullptr);
        EXPECT_EQ(running->mode(), frmExplorer::Mode::AutoDJ);
        // The explorer can delete itself once its build is done, so the wait watches it through a
        // guarded pointer that then turns null.
        const QPointer<frmExplorer> build(running);
        running->KategoriedateienErstellen();
        ASSERT_TRUE(test::processEventsUntil([&build] { return !build || !build->building(); }));
        // An object given to deleteLater() lives until its event is delivered. Delivering it here
        // makes sure the explorer is gone before the test looks at the window again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shared with the window under test: what the window opens is found here by runExplorer() and
    // deleted by TearDown().
    OpenWindow<frmExplorer> explorer;
    std::shared_ptr<FakeLists> lists = std::make_shared<FakeLists>();
    // The window deletes itself after a run. A guarded pointer shows that to the tests and keeps
    // TearDown() from deleting it twice.
    QPointer<frmAutoDj> window;
};

TEST_F(AutoDjWindowTest, HoursStayBetweenOneAndTwelve)
{
    EXPECT_EQ(window->Text1->text(), "1");
    EXPECT_TRUE(window->Text1->isReadOnly());
    window->Command3->click();
    EXPECT_EQ(window->Text1->text(), "1");
    // Fifteen steps up from 1 would lead to 16. The step down afterwards gives 11 at once, so the
    // surplus clicks are not remembered.
    for (int i = 0; i < 15; ++i)
        window->Command4->click();
    EXPECT_EQ(window->Text1->text(), "12");
    window->Command3->click();
    EXPECT_EQ(window->Text1->text(), "11");
}

TEST_F(AutoDjWindowTest, ACriterionListsItsFileSortedAndTicksMakeTheChosenValues)
{
    EXPECT_FALSE(window->Command1->isEnabled());
    // The empty first line gives no row, while the line of blanks gives an empty one. The line
    // that ends in CR LF is the last one read, so "Hidden" stays out. "\xc3\xa4" is an ä in UTF-8;
    // it sorts like an a, between "Acid" and "Rock, Pop", and the comma does not split a value.
    writeCategory("Stil", QByteArray("\nZappa\nRock, Pop\n   \n") + "\xc3\xa4lter" + "\nAcid\r\nHidden\n");
    window->optKriterium[2]->click();
    EXPECT_EQ(window->optKriterium[2]->objectName(), "optStil1");
    EXPECT_EQ(rows(), (QStringList {"", "Acid", "älter", "Rock, Pop", "Zappa"}));
    EXPECT_EQ(window->criterionField(), Field::Stil);
    EXPECT_EQ(window->lblKriterium1->text(), "Stil");
    // Choosing a criterion is enough to enable the start button; no value has to be ticked for it.
    EXPECT_TRUE(window->Command1->isEnabled());

    tick("Zappa");
    tick("Acid");
    // The values come in the order of the list, not in the order they were ticked.
    EXPECT_EQ(window->chosenValues(), (QStringList {"Acid", "Zappa"}));
    EXPECT_EQ(window->LstAuswahl1->count(), 2);
    // Ticks every row, the empty one included; Command6 below takes all ticks away again.
    window->Command5->click();
    EXPECT_EQ(window->chosenValues(), rows());
    window->Command6->click();
    EXPECT_TRUE(window->chosenValues().isEmpty());
    EXPECT_TRUE(window->Command1->isEnabled());

    // Another criterion and back: the values come from the file again, none ticked.
    tick("Acid");
    // The category is called "Kommentar" but its field is Extra1, so the file goes by one name and
    // the label by the other.
    writeCategory("Kommentar", "\nPop\nRock\r\n");
    window->optKriterium[4]->click();
    EXPECT_EQ(rows(), (QStringList {"Pop", "Rock"}));
    EXPECT_EQ(window->criterionField(), Field::Extra1);
    EXPECT_EQ(window->lblKriterium1->text(), "Extra1");
    window->optKriterium[2]->click();
    EXPECT_TRUE(window->chosenValues().isEmpty());
    EXPECT_FALSE(window->optKriterium[4]->isChecked());
}

TEST_F(AutoDjWindowTest, AMissingFileRebuildsAllListsAndTheChoiceStartsAgain)
{
    // Only this file exists, so the first criterion works and the switch to the next one meets a
    // missing file.
    writeCategory("Album", "\nGold\r\n");
    window->optKriterium[1]->click();
    tick("Gold");
    window->optKriterium[2]->click(); // no file Stil yet
    // The click does not stick, and the earlier choice of "Album" is dropped too, so no run can
    // start while the lists are being rebuilt.
    EXPECT_FALSE(window->optKriterium[2]->isChecked());
    EXPECT_FALSE(window->criterionField().has_value());
    EXPECT_FALSE(window->Command1->isEnabled());
    runExplorer();
    EXPECT_FALSE(window->criterionField().has_value());
    EXPECT_TRUE(window->chosenValues().isEmpty());
    // Without a criterion the label shows its own object name.
    EXPECT_EQ(window->lblKriterium1->text(), "lblKriterium1");
    EXPECT_FALSE(window->Command1->isEnabled());
    EXPECT_EQ(window->List1->count(), 0);
    // These values stand in the order in which the archive's titles first bring them, the order of
    // kStyles. Sorting happens only when a criterion fills the visible list.
    EXPECT_EQ(window->hiddenValues(2), (QStringList {"Rock", "Hard Rock", "Rock 'n' Roll", "Pop", "Jazz", "Schlager"}));
}

TEST_F(AutoDjWindowTest, CriterionListsRoundTripThroughTheirFiles)
{
    window->Command7->click();
    runExplorer();
    // Every criterion lists exactly the distinct values its field holds in the archive.
    const auto ids = archiveDatabase().selectIds(ArchiveQuery::defaultQuery());
    ASSERT_TRUE(ids);
    const std::vector<ArchiveRecord> records = archiveDatabase().records(*ids);
    for (int c = 0; c < CategoryCount; ++c) {
        const Category& category = categories()[static_cast<size_t>(c)];
        SCOPED_TRACE(category.name.toStdString());
        QStringList distinct;
        for (const ArchiveRecord& record : records) {
            const QString value = record.value(category.field);
            // Every fourth title has an empty comment, and an empty field must not become a row.
            // The comparison is exact, so values that differ in letter case would both count.
            if (!value.isEmpty() && !distinct.contains(value))
                distinct << value;
        }
        // The buttons stand in the same order as the categories, so one index serves for both.
        window->optKriterium[static_cast<size_t>(c)]->click();
        EXPECT_EQ(rows(), valueListOrder(distinct));
        EXPECT_EQ(window->criterionField(), category.field);
    }
}

TEST_F(AutoDjWindowTest, ARunFillsPlayer1TellsTheTimeAndLeavesTheGridAlone)
{
    QWidget form;
    // A second view of the same archive, filtered and moved off its first record. A run that
    // worked through a shared query or position would show up in it.
    auto* pane = new ArchivePane(&form, archiveDatabase(), settings);
    pane->Data1->setDatabaseName(settings.ArchivPfad);
    ArchiveQuery filter = ArchiveQuery::defaultQuery();
    filter.where(ArchiveCondition::equals(Field::Interpret, QStringLiteral("Queen")));
    pane->Data1->setRecordSource(filter);
    ASSERT_TRUE(pane->Data1->refresh());
    ASSERT_TRUE(pane->Data1->setAbsolutePosition(5));
    const qint64 bookmark = pane->Data1->bookmark();
    const int count = pane->Data1->count();

    window->Command7->click();
    runExplorer();
    window->optKriterium[2]->click();
    tick("Pop");
    // Raises the wanted time from one hour to two, which the message and the length of the
    // progress bar below both show.
    window->Command4->click();
    window->show();
    window->Command1->click();

    EXPECT_EQ(pane->Data1->recordSource(), filter);
    EXPECT_EQ(pane->Data1->absolutePosition(), 5);
    EXPECT_EQ(pane->Data1->bookmark(), bookmark);
    EXPECT_EQ(pane->Data1->count(), count);

    ASSERT_FALSE(lists->rows[1].isEmpty());
    for (const AutoDjRow& row : lists->rows[1])
        EXPECT_EQ(recordOf(row.Pfad).value(Field::Stil), "Pop");
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].title, programName());
    // The run ends with the title that passes two hours, and none is longer than 5:59, so the hour
    // shown is always 02.
    EXPECT_TRUE(fakes.dialogs.asked[0].text.startsWith("Titel mit einer Gesamtspielzeit von: 02:"))
        << fakes.dialogs.asked[0].text.toStdString();
    // Read before the deferred delete is delivered, which takes the window and its bar away.
    EXPECT_EQ(window->ProgressBar1->maximum(), 200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The window says its titles are added: a list that holds rows is emptied only after a "Ja", and a "Nein"
// leaves every list as it was and the window open.
TEST_F(AutoDjWindowTest, AListWithRowsIsEmptiedOnlyAfterTheUserAgrees)
{
    // Its path is not in the archive, so no run can add it. Finding it afterwards means the list
    // was not emptied.
    const AutoDjRow own {"Eigener Titel", "Eigene Band", "03:00", "1", "/eigene/1.mp3"};
    const struct {
        const char* what;
        bool bothLists;
        int rows1;
        int rows2;
        // Where no question is expected the answer is No: should the window ask anyway, the run
        // would not start and the case would fail.
        QMessageBox::StandardButton answer;
        QString question; // none: the run starts without one
    } cases[] = {
        {"Player 1 holds rows, no", false, 126, 0, QMessageBox::No,
         "Die Wiedergabeliste des Player 1 enthält bereits Titel. Sie wird geleert, bevor die gefundenen Titel "
         "hinzugefügt werden.\n\nWiedergabeliste leeren?"},
        {"Player 1 holds rows, yes", false, 126, 0, QMessageBox::Yes,
         "Die Wiedergabeliste des Player 1 enthält bereits Titel. Sie wird geleert, bevor die gefundenen Titel "
         "hinzugefügt werden.\n\nWiedergabeliste leeren?"},
        {"only Player 2 holds rows, one list", false, 0, 5, QMessageBox::No, {}},
        {"only Player 2 holds rows, both lists", true, 0, 5, QMessageBox::No,
         "Die Wiedergabeliste des Player 2 enthält bereits Titel. Sie wird geleert, bevor die gefundenen Titel "
         "hinzugefügt werden.\n\nWiedergabeliste leeren?"},
        {"both hold rows, no", true, 3, 5, QMessageBox::No,
         "Die Wiedergabelisten des Player 1 und des Player 2 enthalten bereits Titel. Sie werden geleert, bevor die "
         "gefundenen Titel hinzugefügt werden.\n\nWiedergabelisten leeren?"},
        {"both empty", true, 0, 0, QMessageBox::No, {}},
    };
    window->Command7->click();
    runExplorer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A case whose run went through has closed the window, so the next one needs a new one.
        // After a No the same window goes on.
        if (!window)
            window = new frmAutoDj(nullptr, archiveDatabase(), settings, lists, explorer);
        for (int list : {1, 2})
            lists->rows[list] = QList<AutoDjRow>(list == 1 ? c.rows1 : c.rows2, own);
        lists->appendedTo.clear();
        fakes.dialogs.asked.clear();
        fakes.dialogs.buttons = {c.answer};
        window->optKriterium[2]->click();
        tick("Pop");
        window->optBeideWiedergabelisten->setChecked(c.bothLists);
        window->show();
        window->Command1->click();
        // Lets a window that has closed itself really go, so that the check for null below tells
        // the two outcomes apart.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const bool asked = !c.question.isEmpty();
        const bool runs = !asked || c.answer == QMessageBox::Yes;
        ASSERT_FALSE(fakes.dialogs.asked.isEmpty());
        if (asked) {
            EXPECT_EQ(fakes.dialogs.asked[0].text.toStdString(), c.question.toStdString());
            EXPECT_EQ(fakes.dialogs.asked[0].title, programName());
        }
        // A Yes brings the question and the run's message, a No only the question, and a run
        // without a question only its message.
        EXPECT_EQ(fakes.dialogs.asked.size(), asked && runs ? 2 : 1) << "the run's message follows a yes";
        EXPECT_EQ(window.isNull(), runs) << "a no leaves the window open";
        if (runs) {
            EXPECT_FALSE(lists->appendedTo.isEmpty());
            // The targets are the lists the run may empty: Player 1 alone, or both. Only they must
            // have lost the user's rows.
            for (int list : autoDjTargets(AutoDjRequest {Field::Stil, {"Pop"}, 1, c.bothLists}))
                EXPECT_FALSE(lists->paths(list).contains(own.Pfad)) << "the run emptied list " << list;
            if (!c.bothLists)
                EXPECT_EQ(lists->paths(2), QStringList(c.rows2, own.Pfad)) << "Player 2 is no target";
        } else {
            EXPECT_TRUE(lists->appendedTo.isEmpty());
            EXPECT_EQ(lists->paths(1), QStringList(c.rows1, own.Pfad));
            EXPECT_EQ(lists->paths(2), QStringList(c.rows2, own.Pfad));
            // After a No the user can start again at once, without choosing anything anew.
            EXPECT_TRUE(window->Command1->isEnabled());
        }
    }
}

} // namespace
