#include "automation/frmJingleAnzeige.h"
#include "automation/terminplayrunner.h"
#include "support/data_folder.h"
#include "support/fake_seams.h"
#include "terminplay_support.h"

#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

// 2026-01-12 is a Monday.
const QDate kMonday(2026, 1, 12);
const QDate kTuesday(2026, 1, 13);

TerminPlayRecord entry(const QString& path, const QString& mode, const QString& time, const QString& day = {},
                       qint16 aktiv = -1)
{
    TerminPlayRecord r;
    r.Pfad = path;
    r.Aktiv = aktiv;
    r.Modus[0] = mode;
    r.Uhrzeit[0] = time;
    r.Wochentag[0] = day;
    return r;
}

// What the runner announced.
struct Announced {
    int silences = 0;
    int restores = 0;
    QStringList captions;
    QList<bool> playing;
};

class Runner : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        test::useFreshDataFolder(settings);
        records = QList<TerminPlayRecord>(kTerminPlayEntries);
    }

    void store()
    {
        writeTerminPlayFile(settings.DataFolder, records);
        ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));
    }

    // The runner made at the clock's present time.
    void make(const QDateTime& at)
    {
        fakes.clock.current = at;
        auto s = std::make_unique<test::FakeTerminPlayStream>();
        stream = s.get();
        runner = std::make_unique<TerminPlayRunner>(&mainWindow, settings, std::move(s));
        runner->Timer6()->stop();
        QObject::connect(runner.get(), &TerminPlayRunner::decksSilenced, [this] { ++seen.silences; });
        QObject::connect(runner.get(), &TerminPlayRunner::decksRestored, [this] { ++seen.restores; });
        QObject::connect(runner.get(), &TerminPlayRunner::captionChanged,
                         [this](const QString& c) { seen.captions << c; });
        QObject::connect(runner.get(), &TerminPlayRunner::scheduledTitleChanged,
                         [this](bool on) { seen.playing << on; });
    }

    // A tick at a later time of day after that much time has passed, or at an earlier one at once (the clock set
    // back).
    void tickAt(const QDateTime& at)
    {
        fakes.clock.steady += std::max<qint64>(0, fakes.clock.current.msecsTo(at));
        fakes.clock.current = at;
        runner->Timer6_Timer();
    }
    // A tick once the clock has been set to at, no time passing.
    void tickAfterSettingTheClock(const QDateTime& at)
    {
        fakes.clock.current = at;
        runner->Timer6_Timer();
    }

    test::FakeSeams fakes;
    QList<TerminPlayRecord> records;
    QWidget mainWindow;
    test::FakeTerminPlayStream* stream = nullptr;
    std::unique_ptr<TerminPlayRunner> runner;
    Announced seen;
};

TEST(TerminPlayDue, RulesOfTheMinute)
{
    const QString day = QStringLiteral("Montag");
    QList<TerminPlayRecord> r {
        entry("/a.mp3", kModeDaily, "12:01"),
        entry("/b.mp3", kModeWeekly, "12:01", day),
        entry("/c.mp3", kModeWeekly, "12:01", "Dienstag"),       // another day
        entry("/d.mp3", kModeDaily, "12:01", {}, 0),             // inactive
        entry("/e.mp3", kModeOff, "12:01"),                      // off
        entry("/f.mp3", {}, "12:01"),                            // blank mode
        entry("/g.mp3", kModeDaily, "12:1"),                     // not hh:mm
        entry("/h.mp3", kModeWeekly, "12:01", "Monday"),         // not the German name
        entry("/i.mp3", kModeDaily, "12:02"),                    // another minute
        entry("/j.mp3", kModeDaily, "12:01", {}, 1),             // any non-zero flag is active
    };
    // Two daily slots at the same minute start once; daily and weekly slots start twice, weekly last.
    r[0].Modus[1] = kModeDaily;
    r[0].Uhrzeit[1] = "12:01";
    r[1].Modus[2] = kModeDaily;
    r[1].Uhrzeit[2] = "12:01";
    const QList<TerminPlayStart> expected {{"/a.mp3", kDailyCaption},
                                           {"/b.mp3", kDailyCaption},
                                           {"/b.mp3", kWeeklyCaption},
                                           {"/j.mp3", kDailyCaption}};
    EXPECT_EQ(dueTerminPlays(r, kMonday, 12, 1), expected);
    EXPECT_TRUE(dueTerminPlays(r, kMonday, 0, 1).isEmpty());
}

TEST_F(Runner, AnEntryStartsOnceAtItsMinuteWhateverTheTicks)
{
    records[0] = entry("/daily.mp3", kModeDaily, "12:01");
    records[1] = entry("/weekly.mp3", kModeWeekly, "12:03", "Montag");
    store();
    make(QDateTime(kMonday, QTime(12, 0, 10)));

    tickAt(QDateTime(kMonday, QTime(12, 0, 59, 900)));
    EXPECT_TRUE(stream->started.isEmpty());
    // Two ticks in one minute.
    tickAt(QDateTime(kMonday, QTime(12, 1, 0, 100)));
    tickAt(QDateTime(kMonday, QTime(12, 1, 0, 900)));
    EXPECT_EQ(stream->started, QStringList {"/daily.mp3"});
    EXPECT_EQ(seen.captions, QStringList {kDailyCaption + "/daily.mp3"});
    EXPECT_EQ(seen.silences, 1);
    EXPECT_TRUE(runner->scheduledTitlePlaying());
    ASSERT_TRUE(runner->display());
    EXPECT_TRUE(runner->display()->isVisible());
    EXPECT_EQ(runner->display()->Label1->text(), "/daily.mp3");
    EXPECT_FALSE(mainWindow.isEnabled());

    // The next tick comes 30 s late, then one 30 s early: the weekly entry at 12:03 starts once.
    tickAt(QDateTime(kMonday, QTime(12, 2, 5)));
    tickAt(QDateTime(kMonday, QTime(12, 3, 29)));
    tickAt(QDateTime(kMonday, QTime(12, 3, 59)));
    tickAt(QDateTime(kMonday, QTime(12, 4, 0)));
    EXPECT_EQ(stream->started, (QStringList {"/daily.mp3", "/weekly.mp3"}));
    EXPECT_EQ(seen.captions.last(), kWeeklyCaption + "/weekly.mp3");
    EXPECT_EQ(runner->display()->Label1->text(), "/weekly.mp3");
}

TEST_F(Runner, MidnightBelongsToTheNewDay)
{
    records[0] = entry("/mon.mp3", kModeWeekly, "00:00", "Montag");
    records[1] = entry("/tue.mp3", kModeWeekly, "00:00", "Dienstag");
    records[2] = entry("/every.mp3", kModeDaily, "00:00");
    records[3] = entry("/late.mp3", kModeWeekly, "23:59", "Montag");
    store();
    make(QDateTime(kMonday, QTime(23, 58, 30)));
    tickAt(QDateTime(kMonday, QTime(23, 59, 1)));
    EXPECT_EQ(stream->started, QStringList {"/late.mp3"});
    tickAt(QDateTime(kTuesday, QTime(0, 0, 1)));
    EXPECT_EQ(stream->started, (QStringList {"/late.mp3", "/tue.mp3", "/every.mp3"}));
    // The higher record plays: the last start stands.
    EXPECT_TRUE(stream->sounding);
}

TEST_F(Runner, AClockJumpSkipsForwardAndNeverRepeats)
{
    records[0] = entry("/three.mp3", kModeDaily, "12:03");
    records[1] = entry("/five.mp3", kModeDaily, "12:05");
    records[2] = entry("/four.mp3", kModeDaily, "12:04");
    store();
    make(QDateTime(kMonday, QTime(12, 1, 30)));
    tickAt(QDateTime(kMonday, QTime(12, 5, 2)));
    EXPECT_EQ(stream->started, QStringList {"/five.mp3"});
    // Set back by two minutes: 12:03 and 12:04 were skipped and now come, 12:05 does not come again.
    tickAt(QDateTime(kMonday, QTime(12, 3, 2)));
    tickAt(QDateTime(kMonday, QTime(12, 4, 2)));
    tickAt(QDateTime(kMonday, QTime(12, 5, 2)));
    tickAt(QDateTime(kMonday, QTime(12, 5, 40)));
    EXPECT_EQ(stream->started, (QStringList {"/five.mp3", "/three.mp3", "/four.mp3"}));
    // The next day the same minutes are due again.
    tickAt(QDateTime(kTuesday, QTime(12, 5, 0)));
    EXPECT_EQ(stream->started.size(), 4);
}

// A clock a day wrong and then corrected, either way, starts each entry at most once per real day: the start on the
// wrong day stands for the real one, and the next real day's start comes.
TEST_F(Runner, AClockCorrectedByADayStartsEachEntryOncePerRealDay)
{
    records[0] = entry("/daily.mp3", kModeDaily, "12:01");
    records[1] = entry("/weekly.mp3", kModeWeekly, "12:01", "Dienstag");
    store();
    const struct {
        const char* what;
        QDate shown;     // the wrong day the machine starts with
        QDate corrected; // the real day
        QStringList first, atTheCorrection, nextRealDay;
    } cases[] = {
        {"a day ahead, set back", kTuesday, kMonday, {"/daily.mp3", "/weekly.mp3"}, {}, {"/daily.mp3", "/weekly.mp3"}},
        // Tuesday's weekly entry was not due on the wrong Monday: it comes at the correction, its minute still on.
        {"a day behind, put forward", kMonday, kTuesday, {"/daily.mp3"}, {"/weekly.mp3"}, {"/daily.mp3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make(QDateTime(c.shown, QTime(12, 0, 30)));
        tickAt(QDateTime(c.shown, QTime(12, 1, 0)));
        EXPECT_EQ(stream->started, c.first);
        stream->started.clear();
        tickAfterSettingTheClock(QDateTime(c.corrected, QTime(12, 1, 1)));
        tickAt(QDateTime(c.corrected, QTime(12, 2, 0)));
        EXPECT_EQ(stream->started, c.atTheCorrection);
        stream->started.clear();
        tickAt(QDateTime(c.corrected.addDays(1), QTime(12, 1, 0)));
        EXPECT_EQ(stream->started, c.nextRealDay);
    }
}

TEST_F(Runner, AFileThatCannotPlayIsReportedAndTheDecksAreLeftAlone)
{
    records[0] = entry("/broken.mp3", kModeDaily, "12:01");
    store();
    make(QDateTime(kMonday, QTime(12, 0, 30)));
    stream->playable = false;
    tickAt(QDateTime(kMonday, QTime(12, 1, 0)));
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"Kann diese Datei nicht wiedergeben!"});
    EXPECT_EQ(seen.silences, 0);
    EXPECT_FALSE(runner->display());
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(Runner, RestoreWaitsForTheTitleAndForMutesThenClosesTheDisplay)
{
    records[0] = entry("/jingle.mp3", kModeDaily, "12:01");
    store();
    make(QDateTime(kMonday, QTime(12, 0, 30)));
    // Idle ticks restore every second.
    tickAt(QDateTime(kMonday, QTime(12, 0, 31)));
    EXPECT_EQ(seen.restores, 1);
    tickAt(QDateTime(kMonday, QTime(12, 1, 0)));
    EXPECT_EQ(seen.restores, 1);
    runner->setDeckMuted(2, true);
    stream->percent = 42.7;
    runner->display()->Timer1_Timer();
    EXPECT_EQ(runner->display()->ProgressBar1->value(), 42);

    // The title ends while deck 2 is muted: the display stays, the crossfader is free again.
    stream->sounding = false;
    tickAt(QDateTime(kMonday, QTime(12, 1, 1)));
    EXPECT_EQ(seen.restores, 1);
    EXPECT_FALSE(runner->scheduledTitlePlaying());
    EXPECT_TRUE(runner->display()->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    runner->setDeckMuted(2, false);
    runner->setSamplePadSounding(true);
    tickAt(QDateTime(kMonday, QTime(12, 1, 2)));
    EXPECT_EQ(seen.restores, 1);
    runner->setSamplePadSounding(false);
    tickAt(QDateTime(kMonday, QTime(12, 1, 3)));
    EXPECT_EQ(seen.restores, 2);
    EXPECT_FALSE(runner->display()->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(seen.playing, (QList<bool> {true, false}));
}

TEST_F(Runner, TheStopButtonEndsTheTitleAtOnce)
{
    records[0] = entry("/jingle.mp3", kModeDaily, "12:01");
    store();
    make(QDateTime(kMonday, QTime(12, 0, 30)));
    tickAt(QDateTime(kMonday, QTime(12, 1, 0)));
    ASSERT_TRUE(runner->display());
    EXPECT_TRUE(runner->display()->Timer1->isActive());
    runner->display()->Command1->click();
    EXPECT_FALSE(stream->sounding);
    EXPECT_FALSE(runner->scheduledTitlePlaying());
    EXPECT_FALSE(runner->display()->isVisible());
    EXPECT_FALSE(runner->display()->Timer1->isActive());
    EXPECT_TRUE(mainWindow.isEnabled());
}

} // namespace
