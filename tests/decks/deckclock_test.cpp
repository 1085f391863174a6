#include "clock_fixture.h"

#include "decks/crossfader.h"
#include "decks/refill.h"
#include "decks/seeking.h"
#include "support/held_looks.h"
#include "support/held_read.h"
#include "support/late_open.h"
#include "support/stalled_open.h"

#include <QApplication>
#include <QMouseEvent>

using namespace sonavi;
using namespace sonavi::test;

namespace {

class DeckClock : public ClockTest {
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        player1 = fillList(1, 2, 12.0);
        player2 = fillList(2, 2, 12.0);
    }

    QStringList player1;
    QStringList player2;
};

TEST(ClockText, MinutesAndSecondsOfAtLeastTwoDigits)
{
    const std::pair<qint32, const char*> cases[] = {
        {0, "00:00"}, {7, "00:07"}, {187, "03:07"}, {3600, "60:00"}, {7505, "125:05"}, {-1, "00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(clockText(seconds), text) << seconds;
}

TEST_F(DeckClock, ShowsPositionLengthAndRemainingTimeOfPlayingDecksOnly)
{
    play(1, 1);
    holdAt(1, 3.0f);
    tick();
    EXPECT_EQ(clock->LTiempo[1]->text(), "00:03/00:12");
    EXPECT_EQ(clock->lblCount[1]->text(), "00:09");
    EXPECT_EQ(clock->SPos[1]->value(), 25);
    EXPECT_EQ(remainingTimeChanges, 1);
    tick(); // the same remaining time is no change
    EXPECT_EQ(remainingTimeChanges, 1);
    EXPECT_EQ(clock->LTiempo[2]->text(), "00:00/00:00"); // deck 2 does not play

    holdAt(1, 7.5f); // 7.5 s rounds to 8 (halves to even)
    tr->pauseButton(1);
    tick(); // a paused deck keeps its clock
    EXPECT_EQ(clock->LTiempo[1]->text(), "00:03/00:12");
    player(1).resume();
    tick();
    EXPECT_EQ(clock->LTiempo[1]->text(), "00:08/00:12");
    EXPECT_EQ(clock->SPos[1]->value(), 67);
    EXPECT_EQ(remainingTimeChanges, 2);
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);

    // Once the engine is released (the closing does it) there is nothing left to clock or end.
    BassFreeAll(deckSet());
    tick();
    EXPECT_EQ(clock->LTiempo[1]->text(), "00:08/00:12");
    EXPECT_NE(player(1).status(), "stop");
}

TEST_F(DeckClock, TheStopButtonResetsTheClockThroughTheHook)
{
    play(1, 1);
    holdAt(1, 5.0f);
    tick();
    tr->stopButton(1);
    EXPECT_EQ(clock->LTiempo[1]->text(), "00:00/00:12");
    EXPECT_EQ(clock->lblCount[1]->text(), "00:00");
    EXPECT_EQ(clock->SPos[1]->value(), 0);
}

// A title that will not play (here one whose load missed its deadline) shows nothing of the title before it.
TEST_F(DeckClock, ATitleThatWillNotPlayShowsNoClockOfTheTitleBefore)
{
    play(1, 1);
    holdAt(1, 3.0f);
    tick();
    ASSERT_EQ(clock->LTiempo[1]->text(), "00:03/00:12");
    StalledOpen stalled;
    deckSet().loader().setOpen(stalled.open(), stalled.deadline());
    lists.selected[1] = 2;
    tr->playButton(1);
    ASSERT_TRUE(processEventsUntil([this] { return !deckSet().loader().busy(); })) << "the deadline";
    tick();
    EXPECT_EQ(player(1).Stream(), 0u);
    EXPECT_EQ(clock->LTiempo[1]->text(), "00:00/00:00");
    EXPECT_EQ(clock->lblCount[1]->text(), "00:00");
    EXPECT_EQ(clock->SPos[1]->value(), 0);
}

// Pause pressed while the title chosen is still on its way (its file looked at, or still opening): once it answers
// the deck stands paused at that title's start (or its cue) and shows it there with its own length, on a deck that
// played a title before as on one that played none; Play goes on from there. Stop meanwhile leaves the deck showing
// the title it holds, stopped.
TEST_F(DeckClock, APauseWhileTheChosenTitleIsOnItsWayShowsThatTitleWhereItStands)
{
    enum Press { Play, Cue, Next, Stop };
    struct Case {
        const char* name;
        int deck;
        bool playedBefore;
        bool whileLooking;
        Press press;
        float at;              // where the title stands once it has answered, in seconds
        const char* clockText; // and what the clock shows then
        const char* rest;
        int bar;
    };
    const Case cases[] = {
        {"Play on an empty deck, its file looked at", 2, false, true, Play, 0, "00:00/00:20", "00:20", 0},
        {"Play on a deck that played, its file looked at", 1, true, true, Play, 0, "00:00/00:20", "00:20", 0},
        {"Play on a deck that played, its file opening", 1, true, false, Play, 0, "00:00/00:20", "00:20", 0},
        {"play from cue, its file opening", 1, true, false, Cue, 5, "00:05/00:20", "00:15", 25},
        {"the next-title button, its file opening", 1, true, false, Next, 0, "00:00/00:20", "00:20", 0},
        {"Stop, its file opening", 1, true, false, Stop, 0, "00:00/00:12", "00:00", 0},
    };
    for (const int deck : {1, 2}) {
        lists.rows[deck][1].path = makeWav(QString("zwanzig%1.wav").arg(deck), 20.0);
        lists.rows[deck][1].cue = "5";
    }
    int starting = 0;
    for (const int deck : {1, 2})
        QObject::connect(&player(deck), &Deck::titleStarting, &deckSet(), [&starting] { ++starting; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int d = c.deck;
        if (c.playedBefore) {
            play(d, 1);
            holdAt(d, 4.0f);
            tick();
            ASSERT_EQ(clock->LTiempo[d]->text(), "00:04/00:12");
        }
        LateOpen late;
        deckSet().loader().setOpen(late.open(), late.deadline());
        HeldLooks share;
        fakes.files.before = share.stand();
        if (c.whileLooking)
            share.hold();
        starting = 0;
        lists.selected[d] = 2;
        if (c.press == Next)
            tr->nextTitle(d);
        else if (c.press == Cue)
            tr->playFromCue(d);
        else
            tr->playButton(d);
        if (c.whileLooking)
            ASSERT_TRUE(processEventsUntil([&] { return share.asked().size() == 1; }));
        else
            ASSERT_TRUE(processEventsUntil([&] { return starting == 1; })) << "the file opens";
        if (c.press == Stop)
            tr->stopButton(d);
        else
            tr->pauseButton(d);
        share.letGo();
        late.answer();
        settle();
        tick();
        ASSERT_EQ(player(d).DeckState(), c.press == Stop ? StreamState::Stopped : StreamState::Paused);
        EXPECT_EQ(clock->LTiempo[d]->text(), c.clockText);
        EXPECT_EQ(clock->lblCount[d]->text(), c.rest);
        EXPECT_EQ(player(d).remainingTime(), c.rest);
        EXPECT_EQ(clock->SPos[d]->value(), c.bar);
        fakes.files.before = {};
        if (c.press == Stop)
            continue;

        tr->playButton(d);
        settle();
        EXPECT_EQ(player(d).DeckState(), StreamState::Playing);
        EXPECT_GE(positionSeconds(d), c.at - 0.01f) << "goes on from there";
        EXPECT_LT(positionSeconds(d), c.at + 1.0f) << "goes on from there";
    }
}

// Player 1 plays the last row of its list; at the mix point Player 2 takes over and the archive refills
// Player 1's list, at 2 s before the end Player 1 stops and its played row goes.
TEST_F(DeckClock, FadeCrossOverHandsPlayer1OverToPlayer2)
{
    testSettings().RefillFromArchive = true;
    testSettings().RemovePlayed = true;
    addArchiveTitle("Erstes", "A", "01:00");
    addArchiveTitle("Zweites", "B", "02:00");
    const QString third = addArchiveTitle("  Drittes ", " C  ", " 03:30");
    fakes.random.values = {0.999, 0.5}; // the last record; sort key 5001
    automaticMix("Fade-CrossOver");
    play(1, 2);
    const audio::Handle finishing = player(1).Stream();

    holdAt(1, 2.0f); // 2 + 9 < 12
    tick();
    EXPECT_FALSE(mix().MixStarted());
    EXPECT_EQ(player(2).DeckState(), StreamState::Stopped);

    holdAt(1, 3.0f);
    tick();
    EXPECT_TRUE(mix().MixStarted());
    EXPECT_EQ(mix().FadeDirection(), 1);
    EXPECT_TRUE(clock->Timer9->isActive());
    EXPECT_EQ(player(2).DeckState(), StreamState::Playing);
    EXPECT_EQ(player(2).Path(), player2[0]);
    EXPECT_EQ(lists.redRows(2), QList<int>({1}));
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing); // keeps playing under the fade
    ASSERT_EQ(lists.rowCount(1), 3);
    const DeckRow added = *lists.row(1, 3);
    EXPECT_EQ(added.title, "Drittes");
    EXPECT_EQ(added.artist, "C");
    EXPECT_EQ(added.length, " 03:30");
    EXPECT_EQ(added.sortKey, "5001");
    EXPECT_EQ(added.path, third);
    EXPECT_EQ(lists.mark(1, 3), RowUnmarked);
    EXPECT_FALSE(lists.isRed(1, 3));

    tick(); // one mix per title
    EXPECT_EQ(lists.rowCount(1), 3);
    EXPECT_EQ(player(2).Path(), player2[0]);
    EXPECT_EQ(clock->LTiempo[2]->text(), "00:00/00:12"); // Player 2's title, started beside the window

    // The fade timer carries the fader over to Player 2.
    for (int i = 0; i < 250 && mix().FadeDirection() != 0; ++i) {
        TimeDJ_Timer(*t);
        settle();
    }
    EXPECT_EQ(t->SFader->value(), 100);
    EXPECT_EQ(volume(1), 0);
    EXPECT_EQ(volume(2), 100);

    holdAt(1, 9.0f); // 9 + 2 < 12
    tick();
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    holdAt(1, 10.0f);
    tick();
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
    EXPECT_EQ(audio::ChannelIsActive(finishing), audio::kActiveStopped); // freed
    EXPECT_EQ(player(1).status(), "stop");
    EXPECT_FALSE(mix().MixStarted());
    EXPECT_TRUE(controls->analyzer[1]->isHidden());
    EXPECT_EQ(clock->LTiempo[1]->text(), "00:00/00:12");
    EXPECT_EQ(clock->lblCount[1]->text(), "00:00");
    EXPECT_EQ(clock->SPos[1]->value(), 0);
    ASSERT_EQ(lists.rowCount(1), 2); // the played row T2 is gone
    EXPECT_EQ(lists.row(1, 1)->title, "T1");
    EXPECT_EQ(lists.row(1, 2)->title, "Drittes");
    EXPECT_EQ(player(2).DeckState(), StreamState::Playing);
    EXPECT_EQ(player(2).status(), "play");
}

TEST_F(DeckClock, NoFadingHandsOverAndStopsInTheSameTick)
{
    testSettings().RefillFromArchive = true;
    testSettings().RemovePlayed = true;
    const QString only = addArchiveTitle("Einziges", "E", "02:00");
    fakes.random.values = {0.7, 0.0};
    automaticMix("No Fading");
    play(1, 2);
    const audio::Handle finishing = player(1).Stream();

    holdBeforeEnd(1, 40004);
    tick();
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    EXPECT_EQ(player(2).DeckState(), StreamState::Stopped);

    holdBeforeEnd(1, 40000);
    tick();
    EXPECT_EQ(audio::ChannelIsActive(finishing), audio::kActiveStopped);
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
    EXPECT_EQ(player(1).status(), "stop");
    EXPECT_EQ(clock->LTiempo[1]->text(), "00:00/00:12");
    EXPECT_FALSE(mix().MixStarted()); // set by the mix, cleared by the stop
    EXPECT_EQ(mix().FadeDirection(), 100);
    EXPECT_TRUE(clock->Timer9->isActive());
    EXPECT_EQ(player(2).DeckState(), StreamState::Playing);
    EXPECT_EQ(player(2).Path(), player2[0]);
    // The refill comes, the played row stays (only a "Fade-CrossOver" mix removes it).
    ASSERT_EQ(lists.rowCount(1), 3);
    EXPECT_EQ(lists.row(1, 2)->title, "T2");
    EXPECT_EQ(lists.row(1, 3)->path, only);
    EXPECT_EQ(lists.row(1, 3)->sortKey, "1");

    // Two jumps of the fader finish the hand-over.
    TimeDJ_Timer(*t);
    settle();
    TimeDJ_Timer(*t);
    settle();
    EXPECT_EQ(t->SFader->value(), 100);
    EXPECT_EQ(mix().FadeDirection(), 0);
    // Player 2's title, started beside the window, shows on the clock's next tick.
    tick();
    EXPECT_EQ(clock->LTiempo[2]->text(), "00:00/00:12");
}

TEST_F(DeckClock, RefillDrawsFromTheWholeArchiveOnlyForTheLastPlayingRow)
{
    testSettings().RefillFromArchive = true;
    lists.red[1] = {false, true};
    struct Case {
        const char* name;
        int records;
        double draw;
        QString added; // title of the appended row; "" for none
    };
    const Case cases[] = {
        {"empty archive", 0, 0.0, ""},
        {"one record, always drawn", 1, 0.999, "R1"},
        {"first of three", 3, 0.0, "R1"},
        {"middle of three", 3, 0.5, "R2"},
        {"last of three", 3, 0.999, "R3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        archiveDatabase().close();
        QFile::remove(testSettings().ArchivPfad);
        createArchive();
        for (int i = 1; i <= c.records; ++i)
            addArchiveTitle(QString("R%1").arg(i), "X", "01:00");
        fillList(1, 2);
        fakes.random.values = {c.draw, 0.0};
        RefillFromArchiveIfLast(deckSet(), testSettings(), lists, 1);
        EXPECT_EQ(lists.rowCount(1), c.added.isEmpty() ? 2 : 3);
        if (!c.added.isEmpty())
            EXPECT_EQ(lists.row(1, 3)->title, c.added);
    }

    addArchiveTitle("R4", "X", "01:00");
    const struct {
        const char* name;
        std::function<void()> arrange;
    } refused[] = {
        {"playing row is not the last", [this] { lists.red[1] = {true, false}; }},
        {"no red row", [this] { lists.red[1] = {false, false}; }},
        {"refill switched off", [] { testSettings().RefillFromArchive = false; }},
        {"audio CD mode", [this] { audioCd().setOn(true); }},
        {"archive file missing", [] { testSettings().ArchivPfad = testSettings().DataFolder + "/Musikarchiv/fehlt.mav"; }},
    };
    const QString archive = testSettings().ArchivPfad;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        fillList(1, 2);
        lists.red[1] = {false, true};
        c.arrange();
        RefillFromArchiveIfLast(deckSet(), testSettings(), lists, 1);
        EXPECT_EQ(lists.rowCount(1), 2);
        testSettings().RefillFromArchive = true;
        audioCd().setOn(false);
        testSettings().ArchivPfad = archive;
    }
}

TEST_F(DeckClock, TitlesEndAtTheirEndUnlessAFadeCrossOverMixEndsThem)
{
    struct Case {
        const char* name;
        QString mode; // "" without the automatic mix
        bool preListening;
        bool continuous;
        bool endsEarly; // at 2 s before the end instead of 40000 bytes
        bool mixes;     // Player 2 takes over and the played row goes
        bool next;      // the deck starts its next row
    };
    const Case cases[] = {
        {"without the automatic mix", "", false, false, false, false, false},
        {"continuous play", "", false, true, false, false, true},
        {"continuous play under the automatic mix", "Fade-CrossOver", false, true, true, true, false},
        {"pre-listening under Fade-CrossOver", "Fade-CrossOver", true, false, true, false, false},
        {"pre-listening under No Fading", "No Fading", true, false, false, false, false},
        {"an unknown crossfade mode", "Harter Schnitt", false, false, false, false, false},
    };
    testSettings().RemovePlayed = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tr->stopButton(1);
        tr->stopButton(2);
        player1 = fillList(1, 2, 12.0);
        if (c.mode.isEmpty()) {
            SetMixerAutomatic(*clock, false);
            testSettings().CrossfadeMode = "Fade-CrossOver";
        } else {
            automaticMix(c.mode);
        }
        continuousPlay(c.continuous);
        play(1, 1);
        if (c.preListening)
            mix().setPlayMode("Probehoeren");
        t->cmdPause[1]->setEnabled(false);

        holdAt(1, 9.0f);
        tick();
        ASSERT_EQ(player(1).DeckState(), StreamState::Playing);
        holdAt(1, 10.0f);
        tick();
        EXPECT_EQ(player(1).DeckState() == StreamState::Stopped, c.endsEarly);
        if (!c.endsEarly) {
            holdBeforeEnd(1, 40004);
            tick();
            ASSERT_EQ(player(1).DeckState(), StreamState::Playing);
            holdBeforeEnd(1, 40000);
            tick();
        }
        EXPECT_EQ(player(2).DeckState() == StreamState::Playing, c.mixes);
        // The clock removes the played row only at the end of a mix (a pre-listened title has no row);
        // the next-title button removes it by its own rule.
        EXPECT_EQ(lists.rowCount(1), c.mixes || c.next ? 1 : 2);
        EXPECT_FALSE(mix().MixStarted());
        if (c.next) {
            EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
            EXPECT_EQ(player(1).Path(), player1[1]);
            EXPECT_EQ(lists.redRows(1), QList<int>({1}));
        } else {
            EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
            EXPECT_EQ(player(1).status(), "stop");
        }
        // A pre-listening leaves Player 1's display idle and its buttons free.
        EXPECT_EQ(controls->LArtist[1]->text() == "Interpret:", c.preListening);
        EXPECT_EQ(t->cmdPause[1]->isEnabled(), c.preListening);
        mix().setPlayMode(QString());
    }
}

// No row of Player 2 plays: Player 1 is neither faded out nor cut short, but plays to its end.
TEST_F(DeckClock, ATitleThatNoMixCanTakeOverPlaysToItsEnd)
{
    for (const QString& path : player2) {
        QFile broken(path);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("no sound in here");
    }
    automaticMix("Fade-CrossOver");
    play(1, 1);
    mix().setFadeDirection(0); // the start's own blend to Player 1 is over

    holdAt(1, 3.0f);
    tick();
    EXPECT_TRUE(mix().MixStarted());
    EXPECT_EQ(mix().FadeDirection(), 0);
    EXPECT_NE(player(2).DeckState(), StreamState::Playing);

    holdAt(1, 10.0f); // where a running mix ends its title
    tick();
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    holdBeforeEnd(1, 40000);
    tick();
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
    EXPECT_FALSE(mix().MixStarted());
}

// While the mix's next title waits for its file, the title before plays on: until that title starts, or to its own
// end, whichever comes first. The fader then goes over to the title that started.
TEST_F(DeckClock, WhileTheMixWaitsForItsNextTitleTheTitleBeforePlaysOn)
{
    for (const bool startsFirst : {true, false}) {
        SCOPED_TRACE(startsFirst ? "the next title starts first" : "the title before ends first");
        tr->stopButton(1);
        tr->stopButton(2);
        deckSet().loader().setOpen(audio::openDecoderToPlay);
        player2 = fillList(2, 2, 12.0);
        lists.red[2].clear();
        automaticMix("Fade-CrossOver");
        play(1, 1);
        mix().setFadeDirection(0);
        LateOpen late;
        deckSet().loader().setOpen(late.open(), late.deadline());

        holdAt(1, 3.0f);
        Timer1_Timer(*clock);
        ASSERT_TRUE(mix().MixStarted());
        holdAt(1, 10.0f); // where a running mix ends its title
        Timer1_Timer(*clock);
        EXPECT_EQ(player(1).DeckState(), StreamState::Playing) << "Player 2's title has not started yet";
        EXPECT_TRUE(deckSet().loader().loading(2));
        if (!startsFirst) {
            holdBeforeEnd(1, 40000);
            Timer1_Timer(*clock);
            EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
            EXPECT_FALSE(mix().MixStarted());
        }

        late.answer();
        settle();
        ASSERT_EQ(player(2).DeckState(), StreamState::Playing);
        EXPECT_EQ(player(2).Path(), player2[0]);
        EXPECT_EQ(mix().FadeDirection(), 1);
        Timer1_Timer(*clock);
        EXPECT_EQ(player(1).DeckState(), StreamState::Stopped) << "the title before gives way";
        EXPECT_FALSE(mix().MixStarted());
    }
}

TEST_F(DeckClock, MixStartedFallsWhenTheFinishingTitleStopsBeforeTheClockEndsIt)
{
    automaticMix("Fade-CrossOver");
    play(1, 1);
    holdAt(1, 3.0f);
    tick();
    ASSERT_TRUE(mix().MixStarted());

    // The crossfader's far-deck stop silences Player 1 first.
    mix().setFaderStopsFarDeck(1);
    t->SFader->setValue(50);
    t->SFader->setValue(100);
    ASSERT_EQ(player(1).DeckState(), StreamState::Stopped);
    tick();
    EXPECT_FALSE(mix().MixStarted());

    // So Player 2's title gets its own mix back to Player 1.
    holdAt(2, 3.0f);
    tick();
    EXPECT_TRUE(mix().MixStarted());
    EXPECT_EQ(mix().FadeDirection(), -1);
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    EXPECT_EQ(player(1).Path(), player1[1]);

    // A new title started on the finishing deck ends that mix as well.
    play(2, 2);
    tick();
    EXPECT_FALSE(mix().MixStarted());
}

// The automatic mix switched off while the title it started is still coming: that title (answered late)
// plays on alone. The title it took over from ends without a successor on its own deck, and each later end
// starts the next row once; two decks play side by side only while a mix runs.
TEST_F(DeckClock, SwitchingTheMixOffLetsTheTakenOverTitlePlayOnAlone)
{
    player1 = fillList(1, 3, 12.0);
    player2 = fillList(2, 3, 12.0);
    QStringList started;
    for (int deck = 1; deck <= 2; ++deck)
        QObject::connect(&player(deck), &Deck::titleStarted, &deckSet(), [&started](const StartedTitle& title) {
            started << QString("%1 %2").arg(title.deck).arg(title.title);
        });
    const auto sideBySide = [this] {
        return player(1).DeckState() == StreamState::Playing && player(2).DeckState() == StreamState::Playing
               && !mix().MixStarted();
    };
    automaticMix("Fade-CrossOver");
    continuousPlay(true);
    play(1, 1);
    LateOpen late;
    deckSet().loader().setOpen(late.open(), late.deadline());
    // A start's load comes back only after the clock has ticked on without it.
    const auto answerLate = [&] {
        Timer1_Timer(*clock);
        EXPECT_FALSE(sideBySide());
        late.answer();
        settle();
    };

    holdAt(1, 3.0f);
    Timer1_Timer(*clock);
    ASSERT_TRUE(mix().MixStarted());
    answerLate();
    ASSERT_EQ(player(2).Path(), player2[0]) << "the take-over has answered";
    SetMixerAutomatic(*clock, false);

    holdBeforeEnd(1, 40000);
    Timer1_Timer(*clock);
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
    EXPECT_FALSE(deckSet().loader().loading(1)) << "Player 1 starts nothing: Player 2 has taken over";
    EXPECT_FALSE(sideBySide());
    for (int end = 2; end <= 3; ++end) {
        SCOPED_TRACE(end);
        holdBeforeEnd(2, 40000);
        Timer1_Timer(*clock);
        answerLate();
        EXPECT_EQ(player(2).Path(), player2[end - 1]);
        EXPECT_EQ(lists.redRows(2), QList<int>({end}));
        EXPECT_FALSE(sideBySide());
    }
    EXPECT_EQ(started, QStringList({"1 T1", "2 T1", "2 T2", "2 T3"}));
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
}

// The decks loop: a tick that comes late finds the title's end behind it and the title playing again from its
// start. The clock ends it all the same, once, and what follows its end starts once.
TEST_F(DeckClock, ATitleWhoseEndTheTicksMissedEndsOnceAtTheNextTick)
{
    struct Case {
        const char* name;
        QString mode; // "" without the automatic mix
        bool mixFirst; // the mix has started before the end
        int nextDeck;  // where the next title starts
    };
    const Case cases[] = {
        {"continuous play without the automatic mix", "", false, 1},
        {"No Fading", "No Fading", false, 2},
        {"Fade-CrossOver, its mix running", "Fade-CrossOver", true, 2},
    };
    QStringList started;
    for (int deck = 1; deck <= 2; ++deck)
        QObject::connect(&player(deck), &Deck::titleStarted, &deckSet(), [&started](const StartedTitle& title) {
            started << QString("%1 %2").arg(title.deck).arg(title.title);
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tr->stopButton(1);
        tr->stopButton(2);
        player1 = fillList(1, 2, 12.0);
        player2 = fillList(2, 2, 12.0);
        lists.red[2].clear(); // Player 2's next title is its first row again
        if (c.mode.isEmpty()) {
            SetMixerAutomatic(*clock, false);
            testSettings().CrossfadeMode = "Fade-CrossOver";
        } else {
            automaticMix(c.mode);
        }
        continuousPlay(true);
        started.clear();
        play(1, 1);
        if (c.mixFirst) {
            holdAt(1, 3.0f);
            tick();
            ASSERT_TRUE(mix().MixStarted());
            ASSERT_EQ(player(2).DeckState(), StreamState::Playing);
        }

        // From half a second before its end the title plays on, untouched by the clock, until its stream has
        // gone round to its start.
        const audio::Handle title = player(1).Stream();
        int wrapped = 0;
        ASSERT_NE(audio::ChannelSetSync(
                      title, audio::kSyncEnd | audio::kSyncOnetime, 0,
                      [](audio::Handle, audio::Handle, quint32, void* n) { ++*static_cast<int*>(n); }, &wrapped),
                  0u);
        holdBeforeEnd(1, audio::ChannelSeconds2Bytes(title, 0.5f));
        ASSERT_TRUE(audio::ChannelResume(title));
        ASSERT_TRUE(processEventsUntil([&] { return wrapped > 0; })) << "the title went round";

        tick();
        tick();
        EXPECT_LT(audio::StreamGetLength(title), 0) << "the title has ended and does not play again";
        EXPECT_EQ(started, QStringList({"1 T1", c.nextDeck == 1 ? "1 T2" : "2 T1"}));
        EXPECT_EQ(player(c.nextDeck).DeckState(), StreamState::Playing);
        EXPECT_EQ(player(c.nextDeck).Path(), c.nextDeck == 1 ? player1[1] : player2[0]);
        if (c.nextDeck == 2)
            EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
        EXPECT_FALSE(mix().MixStarted());
    }
}

TEST_F(DeckClock, InTheAudioCdModeOnlyPlayer1IsClocked)
{
    testSettings().RefillFromArchive = true;
    addArchiveTitle("R1", "X", "01:00");
    automaticMix("Fade-CrossOver");
    play(2, 2);
    holdAt(2, 3.0f);
    audioCd().setOn(true);
    const QString before = clock->LTiempo[2]->text();
    tick();
    EXPECT_EQ(clock->LTiempo[2]->text(), before);
    EXPECT_FALSE(mix().MixStarted());

    play(1, 2);
    holdAt(1, 3.0f);
    tick();
    EXPECT_TRUE(mix().MixStarted());
    EXPECT_EQ(lists.rowCount(1), 2); // no refill
}

class Seeking : public DeckClock {
protected:
    void mouse(QSlider* slider, QEvent::Type type)
    {
        const QPointF at(2, 2);
        QMouseEvent event(type, at, slider->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &event);
    }
};

TEST_F(Seeking, TheReleasedSliderSeeksAndTheClockPausesMeanwhile)
{
    form->show();
    form->activateWindow();
    QStringList cdTimer;
    QObject::connect(clock, &DeckClockControls::switchCdDisplayTimer, &deckSet(),
                     [&](bool on) { cdTimer << (on ? "on" : "off"); });
    play(1, 1);
    clock->Timer1->start();

    mouse(clock->SPos[1], QEvent::MouseButtonPress);
    EXPECT_FALSE(clock->Timer1->isActive());
    clock->SPos[1]->setValue(50); // dragged
    mouse(clock->SPos[1], QEvent::MouseButtonRelease);
    EXPECT_TRUE(clock->Timer1->isActive());
    EXPECT_NEAR(positionSeconds(1), 6.0, 0.3);
    EXPECT_EQ(form->focusWidget(), t->Command5);
    EXPECT_TRUE(cdTimer.isEmpty());
}

// A click into the bar of a title whose middle answers late (a share whose server pauses): the window goes on, the
// clock shows the place clicked at once, and the title plays on from there once the file answers.
TEST_F(Seeking, AClickIntoALateMiddleLeavesTheWindowAnsweringAndPlaysOnFromThereOnceItAnswers)
{
    // Ten minutes, of which all but the first five seconds answer late: the title plays on while the test looks.
    HeldRead late(5 * 44100, kPlaysOnFrames);
    deckSet().loader().setOpen(late.open(), audio::kOpenDeadline);
    play(1, 1);
    clock->SPos[1]->setValue(70);
    SPos_MouseDown(*clock, 1);
    SPos_MouseUp(*clock, 1);
    EXPECT_NEAR(positionSeconds(1), 420.0, 0.05);
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    ASSERT_TRUE(processEventsUntil([&] { return fired && late.held(); }));
    EXPECT_NEAR(positionSeconds(1), 420.0, 0.05);
    late.release();
    EXPECT_TRUE(processEventsUntil([this] { return positionSeconds(1) > 420.1f; }));
}

TEST_F(Seeking, InTheAudioCdModeOnlyPlayer2sSliderMovesTheCd)
{
    cd = audio::StreamCreateFile(false, player2[1], 0, 0, 0);
    setCdStream(cd);
    ASSERT_NE(cd, 0u);
    const qint64 length = audio::StreamGetLength(cd);
    audioCd().setOn(true);
    QStringList cdTimer;
    QObject::connect(clock, &DeckClockControls::switchCdDisplayTimer, &deckSet(),
                     [&](bool on) { cdTimer << (on ? "on" : "off"); });
    clock->SPos[2]->setValue(50);

    SPos_MouseDown(*clock, 1);
    SPos_MouseUp(*clock, 1);
    EXPECT_EQ(audio::ChannelGetPosition(cd), 0);
    SPos_MouseDown(*clock, 2);
    SPos_MouseUp(*clock, 2);
    EXPECT_EQ(audio::ChannelGetPosition(cd), length / 2);
    EXPECT_EQ(cdTimer, QStringList({"off", "on", "off", "on"}));
    EXPECT_TRUE(clock->Timer1->isActive());
}

} // namespace
