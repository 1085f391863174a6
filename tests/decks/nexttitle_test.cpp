/*
 * Checks which title a deck plays next and what starting it changes: the deck itself, row colours
 * and icons, labels, charts and the hooks. Most tests fill the fake lists, set red rows and marks,
 * call nextTitle or nextSong, settle and then compare the lists with the player. The red row is
 * the point from which the search goes on, so each test sets it before the call or relies on the
 * one left by the call before. One test repeats the main steps on the window's real playlists, and
 * others cover the automatic mix, an audio CD and an empty list.
 */
#include "transport_fixture.h"

#include "automation/charts.h"
#include "decks/titlestart.h"
#include "decks/DeckTransport.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"

#include <QLabel>

using namespace sonavi;
using namespace sonavi::test;

namespace {

class NextTitle : public TransportTest {
protected:
    // Five rows T1..T5 on Player 1, the deck playing T1 as an earlier start left it.
    void SetUp() override
    {
        TransportTest::SetUp();
        paths = fillList(1, 5);
        player(1).load(paths[0]);
        player(1).start();
    }
    QStringList titles() const
    {
        // Read from the list as it is now, so rows removed by nextTitle are gone from the result.
        QStringList result;
        for (const DeckRow& row : lists.rows[1])
            result << row.title;
        return result;
    }

    // Files in the order they were filled: T1 is paths[0]. Removing a row does not shift this
    // list, so after a removal its index no longer follows the row number.
    QStringList paths;
};

TEST_F(NextTitle, ChoosesTheMarkedRowThenTheRowAfterTheRedOne)
{
    struct Case {
        const char* name;
        int red;              // 0: none
        QList<int> marked;    // rows with icon 2
        QList<int> missing;   // rows whose file is gone
        bool removePlayed;
        const char* started;  // title, nullptr: none
        QStringList rowsAfter;
    };
    const QStringList all {"T1", "T2", "T3", "T4", "T5"};
    // A played red row is removed first, then the topmost marked row is taken, else the row after
    // the red one, else row 1. Missing files are passed over downwards from the chosen row: with
    // red 4 and a missing marked row 2 the result is T3, not T5. With red 3 removed, T4 moves up
    // into row 3 and is started there. Rows with missing files stay in the list.
    const Case cases[] = {
        {"marked row above the red row", 4, {2, 5}, {}, false, "T2", all},
        {"after the red row", 2, {}, {}, false, "T3", all},
        {"no red row", 0, {}, {}, false, "T1", all},
        {"red row last", 5, {}, {}, false, nullptr, all},
        {"red row removed, the same row follows", 3, {}, {}, true, "T4", {"T1", "T2", "T4", "T5"}},
        {"red first row removed", 1, {}, {}, true, "T2", {"T2", "T3", "T4", "T5"}},
        {"red last row removed, nothing follows", 5, {}, {}, true, nullptr, {"T1", "T2", "T3", "T4"}},
        {"marked row after removal", 3, {1}, {}, true, "T1", {"T1", "T2", "T4", "T5"}},
        {"missing file passed over", 1, {}, {2, 3}, false, "T4", all},
        {"missing marked row passed over", 4, {2}, {2}, false, "T3", all},
        {"missing files up to the end", 2, {}, {3, 4, 5}, false, nullptr, all},
        {"missing after removal", 2, {}, {3}, true, "T4", {"T1", "T3", "T4", "T5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs fresh rows and files, because the one before may have removed some of
        // both.
        paths = fillList(1, 5);
        lists.red[1] = QList<bool>(5, false);
        lists.marks[1] = QList<int>(5, RowUnmarked);
        if (c.red)
            lists.red[1][c.red - 1] = true;
        for (int n : c.marked)
            lists.marks[1][n - 1] = RowPlayNext;
        for (int n : c.missing)
            QFile::remove(paths[n - 1]);
        testSettings().RemovePlayed = c.removePlayed;
        player(1).load(paths[0]);
        player(1).start();
        // Kept to tell a halted deck from a reloaded one: when nothing follows, the stream must
        // still be this one.
        const audio::Handle before = player(1).Stream();
        lists.rowCaptions.clear();

        tr->nextTitle(1);
        settle();

        EXPECT_EQ(titles(), c.rowsAfter);
        EXPECT_EQ(mix().PlayMode(), "Player");
        if (!c.started) {
            // The deck halts at the start of its title; label and marks stay.
            EXPECT_EQ(player(1).Stream(), before);
            // At the end of the list DeckState is Stopped while the stream itself is only paused
            // near 0, and status() still reads "play". The status text therefore does not tell
            // whether the deck sounds.
            EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
            EXPECT_EQ(active(1), audio::kActivePaused);
            EXPECT_LT(positionSeconds(1), 0.1f);
            EXPECT_EQ(player(1).status(), "play");
            EXPECT_TRUE(lists.rowCaptions.isEmpty());
            continue;
        }
        // Looked up after the call, since a removal shifts the rows: with T3 gone, T4 has index 2
        // and is row 3.
        const int r = static_cast<int>(titles().indexOf(c.started)) + 1;
        EXPECT_EQ(player(1).Path(), lists.rows[1][r - 1].path);
        EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
        EXPECT_EQ(player(1).status(), "play");
        EXPECT_EQ(mix().PlayingRow(), r);
        // Exactly one red row may remain, or the next search would have two starting points.
        EXPECT_EQ(lists.redRows(1), QList<int>({r}));
        EXPECT_EQ(lists.mark(1, r), RowPlaying);
        EXPECT_EQ(lists.rowCaptions, (QList<QPair<int, int>>({{1, r}})));
        EXPECT_EQ(lists.activeList(), 1);
        EXPECT_EQ(hooks.last(), "animation 1");
    }
}

TEST_F(NextTitle, StartsCountsAndShowsTheChosenRow)
{
    lists.red[1] = {true};
    lists.marks[1] = {RowPlaying};
    // Muted beforehand to show that starting a title lifts the mute.
    mix().setMuted(1, true);
    hooks.clear();

    t->Command1->click();
    settle();

    EXPECT_EQ(controls->LSong[1]->text(), "T2");
    EXPECT_EQ(controls->LArtist[1]->text(), "A2");
    EXPECT_FALSE(controls->analyzer[1]->isHidden());
    EXPECT_EQ(lists.icons(1), QList<int>({RowPlaying, RowPlaying, 0, 0, 0})); // earlier icons stay
    EXPECT_EQ(mix().muted(1), "");
    EXPECT_EQ(mix().FadeDirection(), 0);
    EXPECT_TRUE(hooks.contains("cover caption A2"));
    const auto charts = countedCharts();
    // Only the title started by the button is counted. T1 was started directly on the player in
    // SetUp and adds no entry.
    ASSERT_EQ(charts.size(), 1);
    EXPECT_EQ(charts[0].Pfad, paths[1]);
    EXPECT_EQ(charts[0].Player1, 1);
    EXPECT_EQ(metaDat(), "T2 - A2 - \r\n");
}

TEST_F(NextTitle, AFileTheEngineRefusesDoesNotShowAsPlaying)
{
    // Row 2 still has a file, so the check for missing files does not pass over it; the failure
    // shows only when the engine loads it.
    QFile bad(paths[1]);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no sound in here");
    bad.close();
    lists.red[1] = {true};
    QStringList effects;
    recordStartEffects(effects);

    tr->nextTitle(1);
    settle();

    EXPECT_EQ(player(1).status(), "Fehler!");
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
    EXPECT_EQ(controls->LArtist[1]->text(), "Datei nicht gefunden");
    // The refused row still turns red. That lets the next call go on to T3 instead of trying T2
    // again.
    EXPECT_EQ(lists.redRows(1), QList<int>({2}));
    EXPECT_TRUE(effects.isEmpty()) << "cover, screensaver and equalizer keep the title before";

    tr->nextTitle(1); // T3 plays: it reaches all three
    settle();
    EXPECT_EQ(effects, QStringList({"cover of " + paths[2], "screensaver A3 - T3", "equalizer 1 " + paths[2]}));
}

TEST_F(NextTitle, TheAutomaticMixPressesTheOtherDecksButton)
{
    const QStringList second = fillList(2, 2);
    lists.red[2] = {true, false};
    testSettings().CrossfadeMode = "Fade-CrossOver";

    // The argument is the deck being left: the title starts on Player 2, and its red row 1 makes
    // row 2 the next one.
    transport().nextSong(1);
    settle();

    EXPECT_EQ(mix().FadeDirection(), 1);
    EXPECT_EQ(player(2).Path(), second[1]);
    EXPECT_EQ(player(2).status(), "play");
    EXPECT_EQ(lists.activeList(), 2);
}

TEST_F(NextTitle, TheAutomaticMixPassesOverTitlesThatWillNotPlay)
{
    struct Case {
        const char* name;
        QList<int> broken; // rows of Player 2 whose file holds no sound (empty or junk)
        const char* started; // nullptr: none
    };
    const Case cases[] = {
        {"broken rows before a good one", {1, 2}, "T3"},
        {"every row broken", {1, 2, 3}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList second = fillList(2, 3);
        for (int n : c.broken) {
            QFile bad(second[n - 1]);
            ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Odd rows get text and even rows stay empty, so the first case meets both kinds of
            // broken file, junk in row 1 and nothing in row 2.
            if (n % 2)
                bad.write("no sound in here");
        }
        lists.red[2] = QList<bool>(3, false);
        testSettings().CrossfadeMode = "Fade-CrossOver";
        // The first case leaves the direction at 1, which would spoil the check for 0 in the
        // second.
        mix().setFadeDirection(0);

        // Left unset until the callback runs, so a callback that never comes differs from one that
        // reports false. It is captured by reference and must be answered before this pass of the
        // loop ends.
        std::optional<bool> tookOver;
        transport().nextSong(1, [&tookOver](bool t) { tookOver = t; });
        settle();

        EXPECT_EQ(tookOver, c.started != nullptr);
        if (c.started) {
            EXPECT_EQ(mix().FadeDirection(), 1);
            EXPECT_EQ(controls->LSong[2]->text(), c.started);
            EXPECT_EQ(player(2).DeckState(), StreamState::Playing);
        } else {
            // Player 1 is not faded out onto silence.
            EXPECT_EQ(mix().FadeDirection(), 0);
            EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
        }
    }
}

TEST_F(NextTitle, OnAnAudioCdPlayer2StepsToTheNextTrack)
{
    fillList(2, 3);
    audioCd().setOn(true);
    // On a CD the step goes from the selected row, not from a red one.
    lists.selected[2] = 2;
    hooks.clear();

    tr->nextTitle(2);
    settle();
    EXPECT_EQ(lists.selected[2], 3);
    // The hook counts tracks from 0, so row 3 arrives as track 2. The deck stays at "bereit"
    // because the CD plays the sound, not a loaded file.
    EXPECT_EQ(hooks, QStringList({"cd track 2"}));
    EXPECT_EQ(controls->LSong[2]->text(), "T3");
    EXPECT_EQ(lists.mark(2, 3), RowPlaying);
    EXPECT_EQ(player(2).status(), "bereit");

    hooks.clear();
    tr->nextTitle(2); // the last track: nothing
    settle();
    EXPECT_EQ(lists.selected[2], 3);
    EXPECT_TRUE(hooks.isEmpty());
}

TEST_F(NextTitle, WorksOnTheMainWindowsPlaylists)
{
    PlaylistControls& playlists = *form->playlistControls();
    // A transport over the window's own playlists in place of the fake ones.
    DeckTransport own(deckSet(), testSettings(), playlists.deckSide(), *controls);
    // Hides the fixture's tr, so the calls below reach the transport over the real playlists.
    DeckTransport* tr = &own;
    PlaylistView& view = *playlists.List[1];
    Playlist& rows = *playlists.playlist(1);
    paths[0] = makeWav("long.wav", 6.0); // room for its cue point
    for (int i = 1; i <= 4; ++i)
        rows.append({QString("T%1").arg(i), QString("A%1").arg(i), "00:01", "", i == 1 ? "0.5" : "", paths[i - 1]});
    const QColor red = QColor::fromRgb(PlayingRowColour);

    // Play marks the selected row; play from cue only gives it the playing icon.
    view.selectRow(2);
    tr->playButton(1);
    settle();
    EXPECT_EQ(player(1).Path(), paths[1]);
    EXPECT_EQ(view.rowColor(2), red);
    EXPECT_EQ(rows.mark(2), MarkPlaying);
    view.selectRow(1);
    tr->playFromCue(1);
    settle();
    EXPECT_EQ(player(1).Path(), paths[0]);
    // The cue of row 1 is 0.5 s; the bound lies slightly lower to allow for inexact positioning.
    EXPECT_GE(positionSeconds(1), 0.45f);
    EXPECT_EQ(rows.mark(1), MarkPlaying);
    EXPECT_EQ(view.rowColor(1), view.foreColor());

    // Next removes the red row 2, passes over the missing former row 3 and starts the former row 4.
    testSettings().RemovePlayed = true;
    QFile::remove(paths[2]);
    tr->nextTitle(1);
    settle();
    ASSERT_EQ(rows.count(), 3);
    // T1 to T4 become T1, T3, T4 once red row 2 is removed. T3 in row 2 has no file, so T4 in row
    // 3 starts.
    EXPECT_EQ(rows.subItem(3, SubTitel), "T4");
    EXPECT_EQ(player(1).Path(), paths[3]);
    EXPECT_EQ(view.rowColor(3), red);
    EXPECT_EQ(view.rowColor(1), view.foreColor());
    EXPECT_EQ(rows.mark(3), MarkPlaying);
    EXPECT_EQ(playlists.Label16->text(), "Player 1       3. von 3 in Standard");

    // A row marked to play next comes first.
    rows.setMark(1, MarkNext);
    // With removal off, T4 stays in row 3, where its colour is checked below.
    testSettings().RemovePlayed = false;
    tr->nextTitle(1);
    settle();
    EXPECT_EQ(player(1).Path(), paths[0]);
    EXPECT_EQ(rows.mark(1), MarkPlaying);
    EXPECT_EQ(view.rowColor(1), red);
    EXPECT_EQ(view.rowColor(3), view.foreColor());
}

TEST_F(NextTitle, AnEmptyPlaylistChangesNothing)
{
    lists.rows[1].clear();
    tr->nextTitle(1);
    settle();
    // Unlike the end of a filled list, which halts the deck, an empty list leaves the current
    // title playing.
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    EXPECT_TRUE(player(1).sounds());
}

} // namespace
