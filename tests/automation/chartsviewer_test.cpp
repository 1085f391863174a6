/*
 * Opens the charts window on a chart file written by the test, works it through its own slots and
 * reads the file back to see what was kept. A test stores its records first and waits for that
 * write, then opens the window and waits for its load before it looks at the list. Plays counted
 * with ChartsZaehlen while the window is open go past its list, so closing or deleting has to join
 * them with what the window holds. The title limit comes from the options file in the same data
 * folder, and the clock and the dialogs are fakes.
 */
#include "automation/charts.h"
#include "automation/chartslist.h"
#include "automation/frmCharts.h"
#include "core/config.h"
#include "core/recordfile.h"
#include "core/valuelist.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/fake_seams.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

// Gesamt is worked out from the three counters, so a test can't store a total that contradicts
// them. The sort key is written year first, so comparing it as text also compares the times; an
// empty key leaves the visible time empty too.
ChartRecord chartRecord(const QString& path, qint16 p1, qint16 p2, qint16 archiv, const QString& sortKey)
{
    ChartRecord r;
    r.Pfad = path;
    r.Titel = "Titel " + path;
    r.Interpret = "Interpret " + path;
    r.Player1 = p1;
    r.Player2 = p2;
    r.Archiv = archiv;
    r.Gesamt = static_cast<qint16>(p1 + p2 + archiv);
    r.SortKey = sortKey;
    r.ZuletztGespielt = sortKey.isEmpty() ? QString() : sortKey + " Uhr";
    return r;
}

// The window reads its file beside itself; its list shows once that is done.
void waitForLoad(const frmCharts& window)
{
    // A failed ASSERT leaves just this helper, not the test that called it, so the test runs on
    // after a load that did not end.
    ASSERT_TRUE(test::processEventsUntil([&window] { return !window.loading(); })) << "the charts did not load";
}

// Comparing lists of paths checks number and order of the titles in one step, and a failure prints
// both orders.
QStringList pathsOf(const QList<ChartRow>& rows)
{
    QStringList paths;
    for (const ChartRow& r : rows)
        paths << r.record.Pfad;
    return paths;
}

QStringList pathsOf(const QList<ChartRecord>& records)
{
    QStringList paths;
    for (const ChartRecord& r : records)
        paths << r.Pfad;
    return paths;
}

class ChartsViewer : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        // Each test starts in a fresh folder and without a limit: the invalid QVariant drops
        // nothing and shows as an empty value in the window title.
        test::useFreshDataFolder(settings);
        settings.Titelbegrenzung = QVariant();
    }
    void TearDown() override { settings.Titelbegrenzung = QVariant(); }

    void store(const QList<ChartRecord>& all) const
    {
        QList<QByteArray> records;
        for (const auto& r : all)
            records.append(r.encode());
        RecordFile(chartsPath(settings.DataFolder), ChartRecord::Length).rewrite(records);
        // The rewrite is finished beside the caller. Without this wait a window opened next could
        // read the file before the records are in it.
        ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));
    }
    // Changes the options file only; settings.Titelbegrenzung stays as it is until something reads
    // that file.
    void setLimit(const QVariant& limit) { ASSERT_TRUE(writeValueListFile(optionsPath(settings.DataFolder), {limit})); }

    // n titles /t01 ... whose totals repeat (ties) and whose last plays run backwards through the file.
    QList<ChartRecord> titles(int n) const
    {
        QList<ChartRecord> all;
        // The total is i % 4 + i % 3, which repeats every 12 titles: /t011 and /t023 both get 3 +
        // 2 = 5. The key counts down from n, so with 30 titles the first gets 030 and the last
        // 001. These are no real days, but padded to three digits they sort correctly as text up
        // to 999.
        for (int i = 1; i <= n; ++i)
            all.append(chartRecord(QStringLiteral("/t%1").arg(i, 3, 10, QChar('0')), qint16(i % 4), qint16(i % 3), 0,
                                   QStringLiteral("2026.01.%1, 10:00").arg(n + 1 - i, 3, 10, QChar('0'))));
        return all;
    }

    test::FakeSeams fakes;
};

TEST_F(ChartsViewer, ThirtyTitlesAreRankedByTotalWithTiesInFileOrder)
{
    const QList<ChartRecord> file = titles(30);
    store(file);
    QList<ChartRecord> expected = file;
    // The sort has to be stable, as equal totals must keep their order in the file: /t011 comes
    // before /t023.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const ChartRecord& a, const ChartRecord& b) { return a.Gesamt > b.Gesamt; });

    frmCharts window(nullptr, settings);
    waitForLoad(window);
    const ChartsList& list = window.list();
    ASSERT_EQ(list.rows().size(), 30);
    EXPECT_EQ(pathsOf(list.rows()), pathsOf(expected));
    EXPECT_EQ(window.windowTitle(), "Sonavi - Charts  << Titelanzahl: 30 >>  << Titelbegrenzung:  >>");
    // What the list view shows, column by column, for the first and the last row.
    const QTreeWidgetItem* top = window.lv->topLevelItem(0);
    // Ranks are padded to 4 places and counters to 5.
    EXPECT_EQ(top->text(0), "   1");
    EXPECT_EQ(top->text(1), expected[0].Interpret);
    EXPECT_EQ(top->text(2), expected[0].Titel);
    EXPECT_EQ(top->text(3), QString("%1").arg(expected[0].Player1, 5));
    EXPECT_EQ(top->text(6), QString("%1").arg(expected[0].Gesamt, 5));
    EXPECT_EQ(top->text(7), expected[0].ZuletztGespielt);
    // The last column holds the sort key and stays hidden; the visible time of the last play is in
    // column 7.
    EXPECT_EQ(top->text(8), expected[0].SortKey);
    EXPECT_TRUE(window.lv->isColumnHidden(8));
    EXPECT_EQ(window.lv->topLevelItem(29)->text(0), "  30");

    // Reproducible: a second viewing after the first one's write shows the same order.
    window.close();
    // Closing has written the records in ranked order. Loading that file again must not shuffle
    // the ties, since the order in the file is what decides them.
    EXPECT_EQ(pathsOf(readChartRecords(settings.DataFolder)), pathsOf(expected));
    ChartsList again(settings.DataFolder);
    again.load({});
    EXPECT_EQ(pathsOf(again.rows()), pathsOf(expected));
}

// The dots of capital umlauts and the tails of g and y lie inside a row, with the text centred in it.
TEST_F(ChartsViewer, RowsHoldUmlautDotsAndDescenders)
{
    ChartRecord record = chartRecord("/oe", 1, 0, 0, "2026.01.01, 10:00");
    record.Interpret = QStringLiteral("Ökonom");
    record.Titel = QStringLiteral("Ärger über Übung, gejagt");
    store({record});
    frmCharts window(nullptr, settings);
    waitForLoad(window);
    window.show();
    // The window is shown first so that the row has been laid out when its rectangle is asked for.
    const QRect row = window.lv->visualItemRect(window.lv->topLevelItem(0));
    const QFontMetrics metrics(window.lv->font());
    const QRect ink = metrics.tightBoundingRect(record.Interpret + record.Titel);
    // The baseline of text centred in the row. The ink rectangle is measured from the baseline,
    // with a negative top: in a row 20 high with a font 16 high and an ascent of 12, the baseline
    // lies 14 below the top, so dots reaching up 13 still fit.
    const int baseline = row.top() + (row.height() - metrics.height()) / 2 + metrics.ascent();
    EXPECT_GE(baseline + ink.top(), row.top()) << "the dots are cut";
    EXPECT_LE(baseline + ink.bottom(), row.bottom()) << "the tails are cut";
}

TEST_F(ChartsViewer, TheLimitDropsTheLeastRecentlyPlayed)
{
    // Title i gets the key 251 - i, so a limit of 200 keeps /t001 to /t200 with the keys 250 to
    // 051 and drops the 50 after them.
    store(titles(250)); // the last records are the oldest plays
    setLimit("200");
    {
        frmCharts window(nullptr, settings);
        waitForLoad(window);
        // The title counts the 250 records found in the file, although the list below holds the
        // 200 that remain. The limit was set in the options file alone, so the window has read it
        // from there.
        EXPECT_EQ(window.windowTitle(), "Sonavi - Charts  << Titelanzahl: 250 >>  << Titelbegrenzung: 200 >>");
        ASSERT_EQ(window.list().rows().size(), 200);
        for (const ChartRow& row : window.list().rows())
            EXPECT_LE(row.record.Pfad, "/t200");
        window.close();
    }
    const auto written = readChartRecords(settings.DataFolder);
    ASSERT_EQ(written.size(), 200);
    // The numbers are given out anew in ranked order without gaps, after the dropped titles are
    // gone.
    for (int i = 0; i < written.size(); ++i)
        EXPECT_EQ(written[i].Nr, i + 1);
    EXPECT_GE(written.first().Gesamt, written.last().Gesamt);

    // Values that drop nothing; an unreadable file keeps the limit read before.
    struct Case {
        QVariant limit;
        int shown;
    };
    // These run on the 200 records written above. Zero, an empty text and a text that is no number
    // mean no limit.
    const Case cases[] = {{QVariant(0), 200}, {QVariant(""), 200}, {QVariant("abc"), 200}, {QVariant("150"), 150}};
    for (const Case& c : cases) {
        setLimit(c.limit);
        settings.Titelbegrenzung = readTitelbegrenzung(settings.DataFolder, settings.Titelbegrenzung);
        ChartsList list(settings.DataFolder);
        list.load(settings.Titelbegrenzung);
        EXPECT_EQ(list.rows().size(), c.shown) << c.limit.toString().toStdString();
    }
    QFile::remove(optionsPath(settings.DataFolder));
    // With the file gone, the value passed in comes back unchanged.
    EXPECT_EQ(readTitelbegrenzung(settings.DataFolder, QVariant("150")), QVariant("150"));
}

TEST_F(ChartsViewer, CountsMadeWhileOpenSurviveTheClose)
{
    // /old has the highest total but the oldest play. The limit of 2 goes by the last play, so
    // /old is dropped and /a and /b stay.
    store({chartRecord("/a", 5, 0, 0, "2026.01.05, 10:00"), chartRecord("/b", 3, 0, 0, "2026.01.04, 10:00"),
           chartRecord("/old", 9, 0, 0, "2020.01.01, 10:00")});
    setLimit(2);
    // Plays counted from here on carry this time, which turns up below as the sort key of /b.
    fakes.clock.current = QDateTime(QDate(2026, 2, 1), QTime(20, 15));
    auto window = std::make_unique<frmCharts>(nullptr, settings);
    waitForLoad(*window);
    ASSERT_EQ(pathsOf(window->list().rows()), QStringList({"/a", "/b"}));

    ChartsZaehlen(settings.DataFolder, ChartCounter::Player2, "B neu", "IB", "/b");
    ChartsZaehlen(settings.DataFolder, ChartCounter::Archiv, "B neu", "IB", "/b");
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "Neu", "N", "/new");
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "Old", "O", "/old"); // dropped by the limit: stays out
    window->close();
    window.reset();

    const auto all = readChartRecords(settings.DataFolder);
    // /b rises to 3 + 1 + 1 = 5 and ties with /a, which stays ahead. /new is kept as a third title
    // although the limit is 2, so the close doesn't apply the limit again to titles first played
    // while the window was open.
    ASSERT_EQ(pathsOf(all), QStringList({"/a", "/b", "/new"}));
    EXPECT_EQ(all[1].Player1, 3);
    EXPECT_EQ(all[1].Player2, 1);
    EXPECT_EQ(all[1].Archiv, 1);
    EXPECT_EQ(all[1].Gesamt, 5);
    // The latest count also brings its title text, which replaces the stored one.
    EXPECT_EQ(all[1].Titel, "B neu");
    EXPECT_EQ(all[1].SortKey, "2026.02.01, 20:15");
    EXPECT_EQ(all[2].Player1, 1);
    EXPECT_EQ(all[2].Nr, 3);
}

TEST_F(ChartsViewer, DeletingMarkedTitlesKeepsNewCountsAndBringsNothingBack)
{
    store({chartRecord("/a", 5, 0, 0, "2026.01.05, 10:00"), chartRecord("/b", 3, 0, 0, "2026.01.04, 10:00"),
           chartRecord("/c", 1, 0, 0, "2026.01.03, 10:00")});
    frmCharts window(nullptr, settings);
    waitForLoad(window);
    // /a has 5 plays and stands in the first row.
    window.lv->topLevelItem(0)->setSelected(true); // /a
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "C", "IC", "/c");
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "C", "IC", "/c");
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "C", "IC", "/c");
    // This count must go with the title. If it were joined in after the deletion, /a would come
    // back with one play.
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "A", "IA", "/a"); // counted, but deleted right after

    window.MarkierteTitelLoeschen_Click();

    // At once in the file, ranked anew: /c has 4 plays now, /b 3.
    EXPECT_EQ(pathsOf(readChartRecords(settings.DataFolder)), QStringList({"/c", "/b"}));
    EXPECT_EQ(window.lv->topLevelItemCount(), 2);
    EXPECT_EQ(window.lv->topLevelItem(0)->text(0), "   1");
    EXPECT_EQ(window.lv->topLevelItem(0)->text(6), "    4");

    ChartsZaehlen(settings.DataFolder, ChartCounter::Player2, "B", "IB", "/b");
    window.close();
    const auto all = readChartRecords(settings.DataFolder);
    // /b now has 3 + 1 = 4 plays and ties with /c, which keeps its place ahead. /c still has 4 on
    // Player1, so the counts joined in at the deletion are not added a second time by the close.
    ASSERT_EQ(pathsOf(all), QStringList({"/c", "/b"}));
    EXPECT_EQ(all[0].Player1, 4);
    EXPECT_EQ(all[1].Player2, 1);
}

TEST_F(ChartsViewer, DeletingAllAsksFirst)
{
    store({chartRecord("/a", 1, 0, 0, "2026.01.05, 10:00")});
    frmCharts window(nullptr, settings);
    waitForLoad(window);
    // Counts the signal, which must stay out after No and come once after Yes.
    int cleared = 0;
    QObject::connect(&window, &frmCharts::clearLastPlayed, [&cleared] { ++cleared; });

    fakes.dialogs.buttons = {QMessageBox::No};
    window.AlleTitelLoeschen_Click();
    EXPECT_EQ(window.lv->topLevelItemCount(), 1);
    EXPECT_EQ(cleared, 0);
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].title, "Löschen");
    EXPECT_EQ(fakes.dialogs.asked[0].text, "Achtung+++ Die gesamten Charts löschen? +++Achtung");

    fakes.dialogs.buttons = {QMessageBox::Yes};
    window.AlleTitelLoeschen_Click();
    EXPECT_EQ(window.lv->topLevelItemCount(), 0);
    EXPECT_EQ(cleared, 1);
    // The file is removed beside the window, so its absence can be checked only after the wait.
    ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));
    EXPECT_FALSE(QFile::exists(chartsPath(settings.DataFolder)));

    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "A", "IA",
                  "/a"); // a play after the deletion is a new title
    window.close();
    const auto all = readChartRecords(settings.DataFolder);
    ASSERT_EQ(all.size(), 1);
    // The stored record had one play as well, so a 2 here would mean that the old count had
    // survived the deletion.
    EXPECT_EQ(all[0].Player1, 1);
}

TEST_F(ChartsViewer, ColumnClicksSortAndMarksFollowTheirTitles)
{
    ChartRecord b = chartRecord("/b", 1, 0, 0, "2025.12.31, 23:59");
    b.Interpret = "beta";
    ChartRecord a = chartRecord("/a", 1, 0, 0, "2026.01.01, 00:01");
    a.Interpret = "Alpha";
    ChartRecord c = chartRecord("/c", 0, 2, 0, "2024.06.01, 12:00");
    c.Interpret = "gamma";
    store({b, a, c});
    frmCharts window(nullptr, settings);
    waitForLoad(window);
    // /c leads with 2 plays. /b and /a have one each and keep their order in the file, where /b
    // comes first.
    ASSERT_EQ(pathsOf(window.list().rows()), QStringList({"/c", "/b", "/a"}));
    window.lv->topLevelItem(2)->setSelected(true); // /a

    window.lv_ColumnClick(int(ChartsColumn::ZuletztGespielt)); // across the turn of the year
    EXPECT_EQ(pathsOf(window.list().rows()), QStringList({"/a", "/b", "/c"}));
    // The mark was set on row 2 and is now on row 0, as /a moved there: it belongs to the title
    // and not to the position.
    EXPECT_EQ(window.markedRows(), QList<int>({0}));
    window.lv_ColumnClick(int(ChartsColumn::Interpret)); // letter case does not count
    EXPECT_EQ(pathsOf(window.list().rows()), QStringList({"/a", "/b", "/c"}));
    window.lv_ColumnClick(int(ChartsColumn::Player2));
    // /a and /b both have 0 here and keep the order of the click before, so a sort by column is
    // stable too.
    EXPECT_EQ(pathsOf(window.list().rows()), QStringList({"/c", "/a", "/b"}));
    EXPECT_EQ(window.lv->topLevelItem(0)->text(0), "   1"); // the ranks stay with their titles
    window.lv_ColumnClick(int(ChartsColumn::Platz));
    EXPECT_EQ(pathsOf(window.list().rows()), QStringList({"/c", "/b", "/a"}));
}

TEST_F(ChartsViewer, MarkedTitlesGoToThePlayers)
{
    store(titles(4));
    frmCharts window(nullptr, settings);
    waitForLoad(window);
    // Notes player and path for each title the window hands out, in the order of the signals.
    QList<std::pair<int, QString>> added;
    QObject::connect(&window, &frmCharts::addToPlaylist,
                     [&added](int player, const QString&, const QString&, const QString& path) {
                         added.append({player, path});
                     });
    const QList<ChartRow> rows = window.list().rows();
    const auto pathAt = [&rows](int i) { return rows[i].record.Pfad; };

    // The menu sets its entries by the marks at the moment it is shown, so it has to be shown
    // again after the marks change.
    window.showMenu(QPoint(0, 0));
    EXPECT_TRUE(window.AllesMarkieren->isEnabled());
    EXPECT_FALSE(window.TitelInBeidenPlayerWiedergeben->isEnabled());
    window.Menue->hide();
    window.TitelInPlayerWiedergeben_Click(1); // nothing marked: nothing added
    EXPECT_TRUE(added.isEmpty());

    window.lv->topLevelItem(0)->setSelected(true);
    window.lv->topLevelItem(2)->setSelected(true);
    window.showMenu(QPoint(0, 0));
    EXPECT_TRUE(window.TitelInBeidenPlayerWiedergeben->isEnabled());
    window.Menue->hide();
    window.TitelInBeidenPlayerWiedergeben_Click();
    // The player follows from the row in the list, not from the place among the marked ones: rows
    // 0 and 2 are both even and go to player 1.
    EXPECT_EQ(added, (QList<std::pair<int, QString>>({{1, pathAt(0)}, {1, pathAt(2)}})));

    added.clear();
    window.lv->topLevelItem(2)->setSelected(false);
    window.lv->topLevelItem(1)->setSelected(true);
    window.TitelInBeidenPlayerWiedergeben_Click();
    window.TitelInPlayerWiedergeben_Click(2);
    // Rows 0 and 1 are split between players 1 and 2, then both go to player 2 by the second call.
    // The list was not cleared in between, so it holds all four.
    EXPECT_EQ(added, (QList<std::pair<int, QString>>(
                         {{1, pathAt(0)}, {2, pathAt(1)}, {2, pathAt(0)}, {2, pathAt(1)}})));
    EXPECT_EQ(window.markedRows(), QList<int>({0, 1})); // the rows stay marked
}

TEST_F(ChartsViewer, AnEmptyViewerDisablesThePopupAndCreatesTheFile)
{
    frmCharts window(nullptr, settings);
    waitForLoad(window);
    // There was no chart file in the fresh folder; opening the window is enough to create it.
    EXPECT_TRUE(QFile::exists(chartsPath(settings.DataFolder)));
    EXPECT_EQ(window.windowTitle(), "Sonavi - Charts  << Titelanzahl: 0 >>  << Titelbegrenzung:  >>");
    window.showMenu(QPoint(0, 0));
    for (QAction* item : window.Menue->actions())
        if (!item->isSeparator())
            EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    window.Menue->hide();
}

TEST(ChartsText, RanksAndCountersAreRightAligned)
{
    EXPECT_EQ(rightAligned(7, 4), "   7");
    EXPECT_EQ(rightAligned(9999, 4), "9999");
    EXPECT_EQ(rightAligned(10023, 4), "0023"); // from 10000 on only the last four digits
    EXPECT_EQ(rightAligned(32767, 5), "32767");
    // Even rows go to player 1 and odd rows to player 2, counted from 0.
    EXPECT_EQ(distributedPlayer(0), 1);
    EXPECT_EQ(distributedPlayer(1), 2);
    EXPECT_EQ(distributedPlayer(4), 1);
}

} // namespace

namespace {

// A long file is read beside the window and its rows reach the list in steps; a window closed before that is done
// leaves the file as it was.
TEST_F(ChartsViewer, ALongFileLoadsBesideTheWindowAndAnEarlyCloseKeepsTheFile)
{
    // Enough titles that the load can't be over when the constructor returns, which the checks on
    // the half-loaded window rely on.
    store(titles(12000));
    const QByteArray before = test::fileBytes(chartsPath(settings.DataFolder));
    {
        frmCharts window(nullptr, settings);
        EXPECT_TRUE(window.loading());
        // isHidden() tells whether the widget itself was hidden. isVisible() would be false for
        // both widgets here, because the window is not shown.
        EXPECT_TRUE(window.lv->isHidden());
        EXPECT_FALSE(window.Fortschritt->isHidden());
    }
    // The window was destroyed without a turn of the event loop, so its list was still incomplete.
    // Writing that list on the way out would have lost titles.
    EXPECT_EQ(test::fileBytes(chartsPath(settings.DataFolder)), before);

    frmCharts window(nullptr, settings);
    waitForLoad(window);
    EXPECT_EQ(window.lv->topLevelItemCount(), 12000);
    EXPECT_FALSE(window.lv->isHidden());
    EXPECT_TRUE(window.Fortschritt->isHidden());
    // Rank 12000 is cut to its last four digits like the other ranks from 10000 on.
    EXPECT_EQ(window.lv->topLevelItem(11999)->text(0), "2000"); // the rank keeps its last four digits
}

} // namespace
