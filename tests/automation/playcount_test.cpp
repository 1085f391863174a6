/*
 * Checks how a played title gets its last-played stamp in the archive and its count in the charts.
 * Deck starts count at once on the counter of their deck, while archive plays and timed wishes
 * count at the sixtieth tick of a one-second timer. The stamp is looked up by path among the
 * records of the pane's current query, so a test opens the pane before it plays anything. The
 * charts reach their file in the background and are read only after that work is idle.
 */
#include "archive/archive_fixture.h"

#include "core/mainframes.h"
#include "archive/archivepane.h"
#include "archive/currentrecord.h"
#include "archive/archiveview.h"
#include "automation/ArchivePlayTimer.h"
#include "automation/charts.h"
#include "automation/playcount.h"
#include "support/data_folder.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

using namespace sonavi;

namespace {

class PlayCount : public test::ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        createArchive();
        // Fixes the clock, so the expected stamp is always "04.05.2026, 21:07 Uhr".
        fakes.clock.current = QDateTime(QDate(2026, 5, 4), QTime(21, 7));
    }

    // The archive pane over the given query.
    void openPane(const ArchiveQuery& query = ArchiveQuery::defaultQuery())
    {
        pane->Data1->setDatabaseName(settings.ArchivPfad);
        pane->Data1->setRecordSource(query);
        ASSERT_TRUE(pane->Data1->refresh());
    }
    QString stampOf(qint64 nr) { return archiveDatabase().record(nr).value(Field::Extra2); }
    // The charts once the counts given so far have reached the file.
    QList<ChartRecord> counted()
    {
        // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
        // form.
        EXPECT_TRUE(playTimer.charts().waitIdle(std::chrono::minutes(2)));
        return readChartRecords(settings.DataFolder);
    }

    QWidget form;
    ArchivePane* pane = new ArchivePane(&form, archiveDatabase(), settings);
    // Holds a reference to the pane's Data1, so it has to be declared after pane and form. Members
    // are destroyed in reverse order, which ends the timer before the data it refers to.
    ArchivePlayTimer playTimer {MainFrames {}, *pane->Data1, settings};
};

TEST_F(PlayCount, TheStampLandsOnTheRecordOfExactlyThatPath)
{
    // Each neighbour would match a pattern built from the path, or an exact comparison that ignored case.
    const qint64 decoy1 = addRecord("A", "A", "/m/itXs [a].mp3");
    // Differs from the target only in case.
    const qint64 decoy2 = addRecord("B", "B", "/M/IT'S [A].MP3");
    const qint64 target = addRecord("C", "C", "/m/it's [a].mp3");
    const qint64 current = addRecord("D", "D", "/m/other.mp3");
    openPane();
    // The current record is neither the target nor a decoy. Stamping another record must leave the
    // bookmark and the displayed record where they are.
    ASSERT_TRUE(pane->Data1->setBookmark(current));

    ZuletztGespieltSetzen(&playTimer, "/m/it's [a].mp3");

    EXPECT_EQ(stampOf(target), "04.05.2026, 21:07 Uhr");
    EXPECT_EQ(stampOf(decoy1), "");
    EXPECT_EQ(stampOf(decoy2), "");
    EXPECT_EQ(pane->Data1->bookmark(), current);
    EXPECT_EQ(pane->currentRecord->value(Field::Pfad), "/m/other.mp3");
}

TEST_F(PlayCount, ATitleOutsideTheCurrentViewIsNotStamped)
{
    const qint64 shown = addRecord("Shown", "X", "/m/shown.mp3");
    const qint64 hidden = addRecord("Hidden", "Y", "/m/hidden.mp3");
    ArchiveQuery search = ArchiveQuery::defaultQuery();
    // Only the record by "X" is in the view. The hidden title's path exists in the archive all the
    // same, so it is the view that decides.
    search.where(ArchiveCondition::equals(Field::Interpret, "X"));
    openPane(search);

    ZuletztGespieltSetzen(&playTimer, "/m/hidden.mp3");
    ZuletztGespieltSetzen(&playTimer, "/m/shown.mp3");

    EXPECT_EQ(stampOf(hidden), "");
    EXPECT_EQ(stampOf(shown), "04.05.2026, 21:07 Uhr");
}

TEST_F(PlayCount, ChartsAktualisierenCountsTheStartedTitleOnTheDecksCounter)
{
    const qint64 nr = addRecord("Zwei", "Z", "/m/2.mp3");
    openPane();

    ChartsAktualisieren(&playTimer, settings.DataFolder, 2, "Zwei", "Z", "/m/2.mp3");

    const auto all = counted();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].Pfad, "/m/2.mp3");
    EXPECT_EQ(all[0].Titel, "Zwei");
    EXPECT_EQ(all[0].Player2, 1);
    EXPECT_EQ(all[0].Player1, 0);
    EXPECT_EQ(stampOf(nr), "04.05.2026, 21:07 Uhr");

    // The same title on the other deck adds to the existing chart record: still one record,
    // Player1 goes to 1 and the total to 2.
    ChartsAktualisieren(&playTimer, settings.DataFolder, 1, "Zwei", "Z", "/m/2.mp3");
    ASSERT_EQ(counted().size(), 1);
    EXPECT_EQ(counted()[0].Player1, 1);
    EXPECT_EQ(counted()[0].Gesamt, 2);
}

TEST_F(PlayCount, TheSixtiethTickCountsTheArchiveTitleOnce)
{
    const qint64 first = addRecord("A", "A", "/m/a.mp3");
    const qint64 played = addRecord("B", "B", "/m/b.mp3");
    addRecord("C", "C", "/m/c.mp3");
    openPane();
    ASSERT_TRUE(pane->Data1->setBookmark(played));
    // The interval makes one tick one second. The test calls the tick handler itself rather than
    // waiting a minute.
    QTimer* timer3 = playTimer.Timer3;
    EXPECT_EQ(timer3->interval(), 1000);
    EXPECT_FALSE(timer3->isActive());
    timer3->start();

    // Runs 59 ticks, one short of the count. Not even an empty charts file may exist by then.
    for (int tick = 1; tick < 60; ++tick)
        playTimer.Timer3_Timer();
    EXPECT_TRUE(counted().isEmpty());
    EXPECT_FALSE(QFile::exists(chartsPath(settings.DataFolder)));
    playTimer.Timer3_Timer();

    const auto all = counted();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].Pfad, "/m/b.mp3");
    EXPECT_EQ(all[0].Titel, "B");
    EXPECT_EQ(all[0].Archiv, 1);
    EXPECT_EQ(all[0].Gesamt, 1);
    EXPECT_EQ(stampOf(played), "04.05.2026, 21:07 Uhr");
    EXPECT_EQ(stampOf(first), "");
    EXPECT_EQ(pane->Data1->bookmark(), played);
    // The timer stops itself at the count, but the seconds stay at 60. Only a stop or a newly
    // timed title sets them back to 0.
    EXPECT_FALSE(timer3->isActive());
    EXPECT_EQ(playTimer.GespielteSekunden, 60);

    playTimer.Timer3_Timer(); // later ticks count nothing until a start resets the count
    EXPECT_EQ(counted()[0].Archiv, 1);

    timer3->start();
    playTimer.stop();
    EXPECT_FALSE(timer3->isActive());
    EXPECT_EQ(playTimer.GespielteSekunden, 0);
}

} // namespace

namespace {

TEST_F(PlayCount, ATimedWishCountsItsOwnTitleNotTheArchiveRecord)
{
    const qint64 current = addRecord("Current", "C", "/m/current.mp3");
    const qint64 wished = addRecord("Wish", "W", "/m/wish.mp3");
    openPane();
    ASSERT_TRUE(pane->Data1->setBookmark(current));
    // If timeTitle did not reset this, the first tick would already be the sixtieth and count the
    // wish after one second.
    playTimer.GespielteSekunden = 59; // left over from an earlier play

    playTimer.timeTitle("Wish", "W", "/m/wish.mp3");
    EXPECT_EQ(playTimer.GespielteSekunden, 0);
    EXPECT_TRUE(playTimer.Timer3->isActive());
    for (int tick = 0; tick < 60; ++tick)
        playTimer.Timer3_Timer();

    const auto all = counted();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].Pfad, "/m/wish.mp3");
    EXPECT_EQ(all[0].Archiv, 1);
    // The stamp goes to the wished record, found by its path, although the archive stands on
    // another one.
    EXPECT_EQ(stampOf(wished), "04.05.2026, 21:07 Uhr");
    EXPECT_EQ(stampOf(current), "");
    EXPECT_EQ(pane->Data1->bookmark(), current);
    EXPECT_FALSE(playTimer.Timer3->isActive());

    // A deck start in between forgets the wish: the next archive play counts the archive's record.
    playTimer.timeTitle("Wish", "W", "/m/wish.mp3");
    // stop drops the remembered wish together with the seconds. Starting Timer3 directly then
    // times whatever record the archive stands on.
    playTimer.stop();
    playTimer.Timer3->start();
    for (int tick = 0; tick < 60; ++tick)
        playTimer.Timer3_Timer();
    ASSERT_EQ(counted().size(), 2);
    // The wish keeps its single count from the first run, and the archive's record is added behind
    // it.
    EXPECT_EQ(counted()[0].Archiv, 1);
    EXPECT_EQ(counted()[1].Pfad, "/m/current.mp3");
}

} // namespace
