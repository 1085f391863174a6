/*
 * Checks the play counts kept in one file of fixed 392-byte records, from the bytes of a single
 * record up to counting on a worker. ChartsZaehlen() looks up the record of a path, raises one
 * counter and the total, or adds a record at the end; readChartRecords() reads back what the file
 * then holds. The fixture gives each test an empty data folder and a fake clock, and store() plays
 * the part of another writer. The later tests keep a ChartsIndex or a ChartsCounter across such
 * rewrites, where the order of counting, rewriting and waiting matters.
 */
#include "core/recordfile.h"
#include "automation/charts.h"
#include "automation/chartscounter.h"
#include "automation/chartsindex.h"
#include "support/data_folder.h"
#include "support/record_bytes.h"
#include "support/fake_seams.h"
#include "support/filesizelimit.h"
#include "support/held_flush.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace sonavi;
using sonavi::test::field;
using sonavi::test::int16;

namespace {

class Charts : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override { test::useFreshDataFolder(settings); }

    // Replaces the whole file by the records given, in their order. The rewrite finishes in the
    // background, so it is waited for; otherwise the next read could still meet the old file.
    void store(const QList<ChartRecord>& all) const
    {
        QList<QByteArray> records;
        for (const auto& r : all)
            records.append(r.encode());
        RecordFile(chartsPath(settings.DataFolder), ChartRecord::Length).rewrite(records);
        ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));
    }

    test::FakeSeams fakes;
};

TEST_F(Charts, FirstCountWritesANewRecordByteForByte)
{
    // The 41 seconds appear in neither of the two stored times, which end at the minute.
    fakes.clock.current = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 41));
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player2, "Titel", "Künstler", "/musik/a.mp3");

    // The widths add up: 2 + 30 + 200 + 50 + 50, four counters of 2, 50 for the sort key and 2 of
    // filler make 392. Widths count bytes, so the ü takes two. One count sets two counters to 1,
    // that of the player and the total.
    const QByteArray expected = int16(1) + field("07.03.2026, 09:05 Uhr", 30) + field("/musik/a.mp3", 200) +
                                field("Titel", 50) + field("K\xC3\xBCnstler", 50) + int16(1) + int16(0) + int16(0) +
                                int16(1) + field("2026.03.07, 09:05", 50) + QByteArray(2, '\0');
    ASSERT_EQ(expected.size(), 392);
    EXPECT_EQ(test::fileBytes(chartsPath(settings.DataFolder)), expected);
}

TEST_F(Charts, LaterCountsRaiseTheSameRecord)
{
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "Alt", "A", "/m/x.mp3");
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "Other", "B", "/m/y.mp3");
    fakes.clock.current = QDateTime(QDate(2026, 12, 31), QTime(23, 59));
    // Same path, other title and artist: the record is found by its path and takes over the newer
    // names and time.
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player2, "Neu", "N", "/m/x.mp3");
    ChartsZaehlen(settings.DataFolder, ChartCounter::Archiv, "Neu", "N", "/m/x.mp3");

    const auto all = readChartRecords(settings.DataFolder);
    ASSERT_EQ(all.size(), 2);
    const ChartRecord& r = all[0];
    EXPECT_EQ(r.Nr, 1);
    EXPECT_EQ(r.Player1, 1);
    EXPECT_EQ(r.Player2, 1);
    EXPECT_EQ(r.Archiv, 1);
    // One count each from Player 1, Player 2 and the archive; the record of the other path is not
    // touched.
    EXPECT_EQ(r.Gesamt, 3);
    EXPECT_EQ(r.Titel, "Neu");
    EXPECT_EQ(r.Interpret, "N");
    EXPECT_EQ(r.ZuletztGespielt, "31.12.2026, 23:59 Uhr");
    EXPECT_EQ(r.SortKey, "2026.12.31, 23:59");
    EXPECT_EQ(all[1].Nr, 2);
    EXPECT_EQ(all[1].Gesamt, 1);
}

TEST_F(Charts, CountersStopAt32767)
{
    struct Case {
        ChartCounter counter;
        qint16 player1, player2, archiv, gesamt;
        qint16 wantPlayer1, wantPlayer2, wantGesamt;
    };
    // The counters are signed 16-bit numbers. In the last case 32000 + 767 is exactly 32767, so
    // the total still rises; in the one before, 32000 + 768 is one too many.
    const Case cases[] = {
        {ChartCounter::Player1, 32767, 0, 0, 32767, 32767, 0, 32767},   // the counter stays
        {ChartCounter::Player2, 32000, 767, 0, 32767, 32000, 768, 32767}, // the sum would pass: Gesamt stays
        {ChartCounter::Player2, 32000, 766, 0, 32766, 32000, 767, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wantPlayer2);
        ChartRecord r;
        r.Nr = 1;
        r.Pfad = "/p";
        r.Player1 = c.player1;
        r.Player2 = c.player2;
        r.Archiv = c.archiv;
        r.Gesamt = c.gesamt;
        store({r});
        ChartsZaehlen(settings.DataFolder, c.counter, "T", "I", "/p");
        const auto all = readChartRecords(settings.DataFolder);
        ASSERT_EQ(all.size(), 1);
        EXPECT_EQ(all[0].Player1, c.wantPlayer1);
        EXPECT_EQ(all[0].Player2, c.wantPlayer2);
        EXPECT_EQ(all[0].Gesamt, c.wantGesamt);
        EXPECT_EQ(all[0].Titel, "T"); // the rest of the record is still written
    }
}

TEST_F(Charts, PathsAreComparedAsStored)
{
    // One byte for the slash, 260 times two for the ä and four for the ending make 525 bytes.
    const QString longPath = "/" + QString(260, QChar(u'ä')) + ".mp3"; // over 200 bytes
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "T", "I", longPath);
    // Must find the record of the first count, although the file holds only the shortened path.
    // Compared in full length, the path would get a new record each time.
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "T", "I", longPath);
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "T", "I", "/Musik/A.mp3");
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "T", "I", "/musik/a.mp3"); // letter case counts

    const auto all = readChartRecords(settings.DataFolder);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].Player1, 2);
    // The slash and 99 times ä fill 199 bytes. Another ä needs two and only one is left, so it is
    // dropped whole.
    EXPECT_EQ(all[0].Pfad.toUtf8().size(), 199); // cut at a character boundary
    EXPECT_EQ(all[1].Pfad, "/Musik/A.mp3");
    EXPECT_EQ(all[2].Pfad, "/musik/a.mp3");
}

TEST_F(Charts, FirstMatchWinsAndAPartialSlotIsOverwritten)
{
    ChartRecord a;
    a.Nr = 1;
    a.Pfad = "/same";
    // Both records have the same path; the 5 tells the second one apart and must still be there at
    // the end.
    ChartRecord b = a;
    b.Nr = 2;
    b.Player2 = 5;
    store({a, b});
    {
        QFile f(chartsPath(settings.DataFolder));
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Leaves 100 bytes behind the two whole records, as a broken write would.
        f.write(QByteArray(100, 'x'));
    }
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "T", "I", "/same");
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "T", "I", "/new");

    // The new record starts at byte 784, over the partial one, and not behind it at 884. The file
    // therefore has whole records again.
    EXPECT_EQ(QFile(chartsPath(settings.DataFolder)).size(), 3 * 392);
    const auto all = readChartRecords(settings.DataFolder);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].Player1, 1);
    EXPECT_EQ(all[1].Player1, 0);
    EXPECT_EQ(all[1].Player2, 5);
    EXPECT_EQ(all[2].Pfad, "/new");
    EXPECT_EQ(all[2].Nr, 3);
}

TEST_F(Charts, AnUnwritableFileIsLeftAlone)
{
    QDir().mkpath(chartsPath(settings.DataFolder)); // a folder where the file should be
    ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "T", "I", "/p");
    EXPECT_TRUE(QFileInfo(chartsPath(settings.DataFolder)).isDir());
}

// A count that does not reach the file (a full disk) is no count: the file keeps what it had.
TEST_F(Charts, ACountThatDoesNotReachTheFileIsReportedAsFailed)
{
    ASSERT_TRUE(ChartsZaehlen(settings.DataFolder, ChartCounter::Player1, "Alt", "A", "/m/x.mp3"));
    const QByteArray before = test::fileBytes(chartsPath(settings.DataFolder));
    {
        // Allows 492 bytes. A second record would need 784 and fails, while raising the existing
        // one stays within the first 392.
        const test::FileSizeLimit limit(static_cast<rlim_t>(before.size()) + 100);
        EXPECT_FALSE(ChartsZaehlen(settings.DataFolder, ChartCounter::Player2, "Neu", "B", "/m/y.mp3"));
        EXPECT_TRUE(ChartsZaehlen(settings.DataFolder, ChartCounter::Player2, "Alt", "A", "/m/x.mp3")); // in place
    }
    EXPECT_EQ(readChartRecords(settings.DataFolder).size(), 1);
    // Nothing of the failed record is left behind the first one.
    EXPECT_EQ(test::fileBytes(chartsPath(settings.DataFolder)).size(), before.size());
}

// A record's number past 32767 reaches the file whole: its high half lies in the slot's filler, which older
// writers left blank.
TEST_F(Charts, ARecordNumberPast32767IsStoredWhole)
{
    ChartRecord r;
    // This is 15 * 65536 + 16951, so the low half alone would read back as 16951.
    r.Nr = 999991;
    r.Pfad = "/p";
    QByteArray bytes = r.encode();
    ASSERT_EQ(bytes.size(), 392);
    EXPECT_EQ(ChartRecord::decode(bytes).Nr, 999991);
    bytes.replace(0, 2, int16(12));
    // Two blanks at the end must not be taken for a high half, or the 12 would turn into a huge
    // number.
    bytes.replace(390, 2, "  ");
    EXPECT_EQ(ChartRecord::decode(bytes).Nr, 12);
}

// A count through a kept index finds the record of its path also after another writer (the viewer) wrote the
// file anew in another order and without a title.
TEST_F(Charts, AKeptIndexFollowsAFileThatAnotherWriterChanged)
{
    ChartsIndex index;
    for (const char* path : {"/a", "/b", "/c"})
        ASSERT_TRUE(ChartsZaehlen(index, settings.DataFolder, ChartCounter::Player1, "T", "I", path));
    ASSERT_TRUE(ChartsZaehlen(index, settings.DataFolder, ChartCounter::Player1, "T", "I", "/b"));
    auto all = readChartRecords(settings.DataFolder);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[1].Player1, 2);
    // Now /c comes first, /a second and /b is missing, so none of the places the index learned is
    // right any more.
    store({all[2], all[0]});

    ASSERT_TRUE(ChartsZaehlen(index, settings.DataFolder, ChartCounter::Player2, "T", "I", "/c"));
    ASSERT_TRUE(ChartsZaehlen(index, settings.DataFolder, ChartCounter::Player2, "T", "I", "/b"));
    ASSERT_TRUE(ChartsZaehlen(index, settings.DataFolder, ChartCounter::Archiv, "T", "I", "/b"));
    all = readChartRecords(settings.DataFolder);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].Pfad, "/c");
    EXPECT_EQ(all[0].Gesamt, 2);
    EXPECT_EQ(all[1].Pfad, "/a");
    EXPECT_EQ(all[1].Gesamt, 1);
    EXPECT_EQ(all[2].Pfad, "/b");
    EXPECT_EQ(all[2].Nr, 3);
    // The two earlier counts of /b went with its old record; the new one starts from nothing and
    // has only the two counts made since.
    EXPECT_EQ(all[2].Player1, 0);
    EXPECT_EQ(all[2].Gesamt, 2);
}

// A count while the viewer's rewrite is still being written goes into that rewrite, at its path's record or behind
// its last one.
TEST_F(Charts, ACountWhileARewriteIsHeldAtItsFlushGoesIntoIt)
{
    ChartsIndex index;
    for (const char* path : {"/a", "/b", "/c"})
        ASSERT_TRUE(ChartsZaehlen(index, settings.DataFolder, ChartCounter::Player1, "T", "I", path));
    const auto all = readChartRecords(settings.DataFolder);
    {
        test::HeldFlush disk;
        // Not waited for, unlike in store(), so the counts below meet a rewrite that is still on
        // its way.
        RecordFile(chartsPath(settings.DataFolder), ChartRecord::Length).rewrite({all[2].encode(), all[0].encode()});
        ASSERT_TRUE(disk.waitForAFlush());
        ASSERT_TRUE(ChartsZaehlen(index, settings.DataFolder, ChartCounter::Player2, "T", "I", "/a"));
        ASSERT_TRUE(ChartsZaehlen(index, settings.DataFolder, ChartCounter::Player2, "T", "I", "/b"));
    }
    QStringList numbered; // Nr (a count gives its slot), path and total of each record
    for (const ChartRecord& r : readChartRecords(settings.DataFolder))
        numbered << QStringLiteral("%1 %2 %3").arg(r.Nr).arg(r.Pfad).arg(r.Gesamt);
    // /c was not counted again and keeps its old number 3. /a was counted in the second slot and
    // gets 2 in place of 1, and /b, which the rewrite left out, is added as the third.
    EXPECT_EQ(numbered, (QStringList {"3 /c 1", "2 /a 2", "3 /b 1"}));
    ASSERT_TRUE(ChartsZaehlen(index, settings.DataFolder, ChartCounter::Archiv, "T", "I", "/b"));
    EXPECT_EQ(readChartRecords(settings.DataFolder).size(), 3) << "the index follows the file once written";
}

// The counter counts beside its caller in the order of the counts; what rewrites the file runs between them.
TEST_F(Charts, TheCounterCountsInOrderAndLetsARewriteRunBetweenCounts)
{
    ChartsCounter counter;
    // Even numbers go to /b and odd ones to /a, so /b gets the first record and each path is
    // counted 20 times. The last count, 39, belongs to /a.
    for (int i = 0; i < 40; ++i)
        counter.count(settings.DataFolder, ChartCounter::Player1, QString::number(i), "I", i % 2 ? "/a" : "/b");
    // By the time this runs, all 40 counts are in the file. It then drops /b, so the next count of
    // /b has to add a new record with a total of 1.
    counter.exclusive([this] {
        const auto all = readChartRecords(settings.DataFolder);
        ASSERT_EQ(all.size(), 2);
        EXPECT_EQ(all[0].Player1, 20);
        EXPECT_EQ(all[1].Titel, "39");
        store({all[1]});
    });
    counter.count(settings.DataFolder, ChartCounter::Player2, "T", "I", "/b");
    // The counts are written beside this thread, so the file may be read only once none is
    // waiting.
    ASSERT_TRUE(counter.waitIdle(std::chrono::minutes(2)));
    const auto all = readChartRecords(settings.DataFolder);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].Pfad, "/a");
    EXPECT_EQ(all[1].Pfad, "/b");
    EXPECT_EQ(all[1].Gesamt, 1);
}


} // namespace
