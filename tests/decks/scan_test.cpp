/*
 * Drives the scan that plays the titles of the active playlist one after another.
 * TitelAnspielen_Click starts the first row, locks controls and starts TimerAnspielen; each tick
 * selects the next row whose file exists and starts it, and after the last one the scan ends and
 * lifts its locks. The tests call TimerAnspielen_Timer directly instead of waiting for the
 * interval, and settle before reading a deck because starts finish later. The stop button reaches
 * StopScan through the endScan signal that ScanTest connects.
 */
#include "scan_fixture.h"

#include "decks/scan.h"
#include "decks/titlestart.h"
#include "decks/DeckTransport.h"
#include "support/held_looks.h"
#include "playlists/PlaylistControls.h"

#include <QAction>
#include <QFile>
#include <QFrame>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// The helpers compare the locks as lists of object names, so a failure names the controls that
// differ.
class Scan : public ScanTest {
protected:
    // The controls that a scan on the deck locks.
    QList<QWidget*> locked(int deck) const
    {
        const int other = deck == 2 ? 1 : 2;
        // The order matters: these names are compared as a list with disabledControls(), which
        // follows the order of lockable(). A control added here must be added there too, in a
        // matching place.
        return {t->cmdPlay[deck], t->cmdPause[deck], t->nextButton(deck), t->muteButton(deck),
                form->deckFrame(other)};
    }
    QList<QWidget*> lockable() const
    {
        return {t->cmdPlay[1], t->cmdPause[1], t->cmdPlay[2], t->cmdPause[2], t->Command1, t->Command2,
                t->Command3,   t->Command4,   form->Frame1,  form->Frame2};
    }
    QStringList disabledControls() const
    {
        QStringList names;
        // A frame's lock also disables the children in it. Plain isEnabled() would report the
        // other deck's buttons as locked although only their frame is.
        for (QWidget* w : lockable())
            if (!w->isEnabledTo(w->parentWidget())) // its own state, whatever its frame's
                names << w->objectName();
        return names;
    }
    static QStringList names(const QList<QWidget*>& widgets)
    {
        QStringList result;
        for (QWidget* w : widgets)
            result << w->objectName();
        return result;
    }
};

TEST_F(Scan, PlaysEachRowWhoseFileExistsUntilTheListEnds)
{
    struct Case {
        const char* name;
        int rows;
        QList<int> missing;
        QList<int> played; // rows heard, one per interval
    };
    const Case cases[] = {
        {"row 3 missing", 5, {3}, {1, 2, 4, 5}},
        {"several missing in a row", 5, {2, 3}, {1, 4, 5}},
        {"missing rows at the end", 4, {3, 4}, {1, 2}},
        {"one row", 1, {}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList paths = fillList(1, c.rows);
        // Rows count from 1 and paths from 0, so row 3 is paths[2]. The files go after fillList,
        // so the rows stay in the list and point at nothing.
        for (int n : c.missing)
            QFile::remove(paths[n - 1]);
        // Player 2 plays before the scan starts, so that the scan has a deck to stop.
        fillList(2, 1);
        lists.selected[2] = 1;
        transport().playSelected(2);
        settle();
        testSettings().ScanInterval = "7";
        lists.active = 1;
        hooks.clear();

        form->playlistControls()->TitelAnspielen->trigger();
        settle();

        EXPECT_EQ(mix().PlayingRow(), 1);
        EXPECT_EQ(scan->TimerAnspielen->interval(), 7000);
        EXPECT_EQ(player(2).DeckState(), StreamState::Stopped); // the other deck stops
        QList<int> played;
        // A scan moves on by at least one row per tick, so five rows need at most five rounds. The
        // limit ends a scan that never stops, and the comparison of played then fails.
        for (int tick = 0; scan->TimerAnspielen->isActive() && tick <= c.rows; ++tick) {
            ASSERT_EQ(player(1).DeckState(), StreamState::Playing);
            // A path outside the list gives index -1 and so row 0, which is in no case's expected
            // rows.
            played << static_cast<int>(paths.indexOf(player(1).Path())) + 1;
            EXPECT_EQ(lists.selected[1], played.last());
            // The first title starts with the status "play"; "scan" appears from the first tick
            // on.
            if (tick > 0) {
                EXPECT_EQ(player(1).status(), "scan");
                EXPECT_EQ(player(2).status(), "stop");
            }
            EXPECT_EQ(disabledControls(), names(locked(1)));
            TimerAnspielen_Timer(*scan);
            settle();
        }
        EXPECT_EQ(played, c.played);
        // The end: the last title stopped at its start, every lock lifted.
        EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
        EXPECT_TRUE(scan->Image9->isHidden());
        EXPECT_TRUE(disabledControls().isEmpty()) << disabledControls().join(' ').toStdString();
        EXPECT_TRUE(hooks.contains("Label5 disabled"));
        EXPECT_EQ(hooks.last(), "Label5 enabled");
        tr->stopButton(1);
    }
}

// The next row's file is looked at beside the window: the tick returns while a share holds the look, and the row
// starts once it answers.
TEST_F(Scan, TheNextRowsFileIsLookedAtBesideTheWindow)
{
    const QStringList paths = fillList(1, 3);
    lists.active = 1;
    TitelAnspielen_Click(*scan);
    settle();
    ASSERT_EQ(player(1).Path(), paths[0]);
    HeldLooks share;
    fakes.files.before = share.stand();
    share.hold();
    TimerAnspielen_Timer(*scan);
    // The selection moves on at once, while the deck keeps the old title until the look at the new
    // file is answered.
    EXPECT_EQ(lists.selected[1], 2);
    ASSERT_TRUE(processEventsUntil([&] { return !share.asked().isEmpty(); })) << "looked at beside the window";
    EXPECT_EQ(share.asked(), QStringList {paths[1]});
    EXPECT_EQ(player(1).Path(), paths[0]);
    share.letGo();
    settle();
    EXPECT_FALSE(share.askedOnWindowThread());
    EXPECT_EQ(player(1).Path(), paths[1]);
    EXPECT_EQ(player(1).status(), "scan");
    tr->stopButton(1);
}

// The first row's file lies on a share that stops for longer than the read's deadline: the scan's start plays it
// once the share answers, with its own format and bitrate.
TEST_F(Scan, TheFirstRowWhoseShareAnswersLatePlaysOnceItAnswers)
{
    const QStringList paths = fillList(1, 2);
    lists.active = 1;
    HeldLooks share;
    // Holds the opens as well as the looks, with a deadline of one millisecond, so the read is
    // sure to run late while the share holds.
    holdOpensOn(share);
    share.hold();
    TitelAnspielen_Click(*scan);
    ASSERT_TRUE(processEventsUntil([&] { return share.asked().contains(paths[0]); }));
    EXPECT_TRUE(aTimerFires()) << "the window answers while the share holds the file";
    EXPECT_NE(controls->LSong[1]->text(), "T1");
    // The plain opener goes in before letGo(), so that later opens no longer pass through the
    // share.
    deckSet().loader().setOpen(audio::openDecoderToPlay); // the share is back
    share.letGo();
    settle();
    EXPECT_EQ(player(1).Path(), paths[0]);
    EXPECT_TRUE(player(1).sounds());
    EXPECT_EQ(controls->LSong[1]->text(), "T1");
    EXPECT_EQ(controls->lblFormat[1]->text(), "WAV");
    // The bitrate of 16-bit stereo at 44.1 kHz: 44100 × 16 × 2 / 1000 = 1411.2, shown without the
    // fraction.
    EXPECT_EQ(controls->lblbitrate[1]->text(), "1411");
    EXPECT_TRUE(scan->TimerAnspielen->isActive());
    tr->stopButton(1);
}

TEST_F(Scan, LocksTheScannedDeckAndTheOtherFrameUntilStop)
{
    for (int deck = 1; deck <= 2; ++deck) {
        SCOPED_TRACE(deck);
        fillList(deck, 5);
        lists.active = deck;
        // Leftovers that the scan has to clear: a muted Player 1 and the pre-listening's mode.
        // Both are checked after the first tick, also when Player 2 is the one scanned.
        mix().setMuted(1, true);
        mix().setPlayMode("Probehoeren");
        hooks.clear();

        TitelAnspielen_Click(*scan);
        settle();

        EXPECT_FALSE(scan->scanMark(deck)->isHidden());
        EXPECT_TRUE(scan->scanMark(deck == 2 ? 1 : 2)->isHidden());
        EXPECT_EQ(scan->scanMark(deck)->toolTip(), "Scan Funktion Aktiv");
        EXPECT_EQ(t->SFader->value(), deck == 2 ? 100 : -100);
        EXPECT_EQ(disabledControls(), names(locked(deck)));
        EXPECT_TRUE(hooks.contains("Label5 disabled"));
        EXPECT_EQ(player(deck).status(), "play");

        TimerAnspielen_Timer(*scan);
        settle();
        EXPECT_EQ(mix().PlayMode(), "Player");
        EXPECT_TRUE(mix().muted(1).isEmpty());
        EXPECT_EQ(lists.scrolled[deck], QList<int>({2 + 3})); // three rows below the scanned one
        EXPECT_TRUE(hooks.contains("cover caption A2"));
        EXPECT_TRUE(hooks.contains("mute marks hidden"));
        hooks.clear();

        // One press sets off two signals: endScan lifts the locks and enables Label5, and
        // releaseArchivePlayButton takes its colour back.
        tr->stopButton(deck);

        EXPECT_FALSE(scan->TimerAnspielen->isActive());
        EXPECT_TRUE(scan->scanMark(deck)->isHidden());
        EXPECT_TRUE(disabledControls().isEmpty()) << disabledControls().join(' ').toStdString();
        EXPECT_TRUE(hooks.contains("Label5 enabled"));
        EXPECT_TRUE(hooks.contains("Label5 colour 0"));
    }
}

TEST_F(Scan, AnEmptyListStartsNoScan)
{
    lists.active = 2;
    TitelAnspielen_Click(*scan);
    settle();
    EXPECT_FALSE(scan->TimerAnspielen->isActive());
    EXPECT_TRUE(scan->Image10->isHidden());
    EXPECT_TRUE(disabledControls().isEmpty());
    // An empty log shows that the start gives up before it touches Label5, so there is no lock to
    // lift again.
    EXPECT_TRUE(hooks.isEmpty());
}

TEST_F(Scan, IntervalTakesOneToSixtySecondsAndElseSix)
{
    struct Case {
        const char* stored;
        int ms;
        const char* after;
    };
    // Blanks around a number are accepted and stay in the setting. A value out of range or no
    // number at all gives six seconds and is overwritten: "61" gives 6000 and leaves "6". The
    // texts nan, inf and 1e300 can be read as floating-point values but fit no int, so they must
    // be turned down too.
    const Case cases[] = {
        {"7", 7000, "7"},  {"1", 1000, "1"},   {"60", 60000, "60"}, {" 12 ", 12000, " 12 "},
        {"0", 6000, "6"},  {"", 6000, "6"},    {"abc", 6000, "6"},  {"61", 6000, "6"},
        {"-3", 6000, "6"}, {"99999", 6000, "6"}, {"nan", 6000, "6"}, {"inf", 6000, "6"},
        {"1e300", 6000, "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        testSettings().ScanInterval = c.stored;
        EXPECT_EQ(scanIntervalMs(testSettings()), c.ms);
        // The function also writes to the settings it is given, so both the result and the stored
        // text are checked.
        EXPECT_EQ(testSettings().ScanInterval, c.after);
    }
}

} // namespace
