#include "archive/archive_fixture.h"

#include "app/Form1.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "automation/ArchivePlayTimer.h"
#include "automation/charts.h"
#include "automation/playcount.h"
#include "automation/state.h"
#include "support/data_folder.h"
#include "support/fake_deck_playlist.h"

#include <QLabel>
#include <QTimer>

using namespace sonavi;

namespace {

class PlayCount : public test::ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        createArchive();
        fakes.clock.current = QDateTime(QDate(2026, 5, 4), QTime(21, 7));
    }

    // The archive pane on the main window over the given query.
    void openPane(const ArchiveQuery& query = ArchiveQuery::defaultQuery())
    {
        pane = form.archivePane(); // the main window's own pane
        pane->Data1->setDatabaseName(config().ArchivPfad);
        pane->Data1->setRecordSource(query);
        ASSERT_TRUE(pane->Data1->refresh());
    }
    QString stampOf(qint64 nr) { return archiveDatabase().record(nr).value(Field::Extra2); }

    Form1 form;
    ArchivePane* pane = nullptr;
};

TEST_F(PlayCount, TheStampLandsOnTheRecordOfExactlyThatPath)
{
    // Each neighbour would match a pattern built from the path, or an exact comparison that ignored case.
    const qint64 decoy1 = addRecord("A", "A", "/m/itXs [a].mp3");
    const qint64 decoy2 = addRecord("B", "B", "/M/IT'S [A].MP3");
    const qint64 target = addRecord("C", "C", "/m/it's [a].mp3");
    const qint64 current = addRecord("D", "D", "/m/other.mp3");
    openPane();
    ASSERT_TRUE(pane->Data1->setBookmark(current));

    ZuletztGespieltSetzen("/m/it's [a].mp3");

    EXPECT_EQ(stampOf(target), "04.05.2026, 21:07 Uhr");
    EXPECT_EQ(stampOf(decoy1), "");
    EXPECT_EQ(stampOf(decoy2), "");
    EXPECT_EQ(pane->Data1->bookmark(), current);
    EXPECT_EQ(pane->boundLabel(Field::Pfad)->text(), "/m/other.mp3");
}

TEST_F(PlayCount, ATitleOutsideTheCurrentViewIsNotStamped)
{
    const qint64 shown = addRecord("Shown", "X", "/m/shown.mp3");
    const qint64 hidden = addRecord("Hidden", "Y", "/m/hidden.mp3");
    ArchiveQuery search = ArchiveQuery::defaultQuery();
    search.where(ArchiveCondition::equals(Field::Interpret, "X"));
    openPane(search);

    ZuletztGespieltSetzen("/m/hidden.mp3");
    ZuletztGespieltSetzen("/m/shown.mp3");

    EXPECT_EQ(stampOf(hidden), "");
    EXPECT_EQ(stampOf(shown), "04.05.2026, 21:07 Uhr");
}

TEST_F(PlayCount, ChartsAktualisierenCountsThePlayingRowOfTheDeck)
{
    const qint64 nr = addRecord("Zwei", "Z", "/m/2.mp3");
    openPane();
    test::FakeDeckPlaylist lists;
    lists.rows[2] = {{"Eins", "E", "/m/1.mp3"}, {"Zwei", "Z", "/m/2.mp3"}};
    ChartsAktualisieren(2, 2);

    const auto all = readChartRecords();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].Pfad, "/m/2.mp3");
    EXPECT_EQ(all[0].Titel, "Zwei");
    EXPECT_EQ(all[0].Player2, 1);
    EXPECT_EQ(all[0].Player1, 0);
    EXPECT_EQ(stampOf(nr), "04.05.2026, 21:07 Uhr");

    ChartsAktualisieren(2, 3); // no such row: nothing is counted in its place
    EXPECT_EQ(readChartRecords().size(), 1);
    EXPECT_EQ(readChartRecords()[0].Gesamt, 1);
}

TEST_F(PlayCount, TheSixtiethTickCountsTheArchiveTitleOnce)
{
    const qint64 first = addRecord("A", "A", "/m/a.mp3");
    const qint64 played = addRecord("B", "B", "/m/b.mp3");
    addRecord("C", "C", "/m/c.mp3");
    openPane();
    ASSERT_TRUE(pane->Data1->setBookmark(played));
    QTimer* timer3 = form.archivePlayTimer()->Timer3;
    EXPECT_EQ(timer3->interval(), 1000);
    EXPECT_FALSE(timer3->isActive());
    timer3->start();
    GespielteSekunden = 0;

    for (int tick = 1; tick < 60; ++tick)
        Timer3_Timer();
    EXPECT_FALSE(QFile::exists(chartsPath()));
    Timer3_Timer();

    const auto all = readChartRecords();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].Pfad, "/m/b.mp3");
    EXPECT_EQ(all[0].Titel, "B");
    EXPECT_EQ(all[0].Archiv, 1);
    EXPECT_EQ(all[0].Gesamt, 1);
    EXPECT_EQ(stampOf(played), "04.05.2026, 21:07 Uhr");
    EXPECT_EQ(stampOf(first), "");
    EXPECT_EQ(pane->Data1->bookmark(), played);
    EXPECT_FALSE(timer3->isActive());
    EXPECT_EQ(GespielteSekunden, 60);

    Timer3_Timer(); // later ticks count nothing until a start resets the count
    EXPECT_EQ(readChartRecords()[0].Archiv, 1);

    timer3->start();
    StopArchivePlayTiming();
    EXPECT_FALSE(timer3->isActive());
    EXPECT_EQ(GespielteSekunden, 0);
}

} // namespace
