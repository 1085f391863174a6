/*
 * Exercises the crossfader on two decks playing short sound files: how a fader position becomes
 * two volumes, how the fade timer moves the fader, and when reaching an end stops the deck turned
 * down. A fade button sets the fade direction and arms the far-deck stop; each timer tick adds the
 * direction to the slider, and the slider's change handling sets volumes, counts moves and may
 * stop the deck. The fixture stops the real timer and calls its handler directly, so a fade
 * advances one step per tick whatever the elapsed time. Tests set and read the shared state
 * through mix().
 */
#include "transport_fixture.h"

#include "decks/crossfader.h"
#include "decks/DeckTransport.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// The position is taken off one side only: 40 leaves Player 1 at 100 - 40 = 60 and Player 2 at
// 100, -40 the reverse. In the middle both are at full volume.
TEST(CrossfaderLaw, OnlyTheDeckTheFaderTurnsDownLosesVolume)
{
    struct Case {
        int v;
        CrossfaderVolumes volumes;
    };
    const Case cases[] = {
        {-100, {100, 0}}, {-40, {100, 60}}, {-1, {100, 99}}, {0, {100, 100}},
        {1, {99, 100}},   {40, {60, 100}},  {100, {0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(crossfaderVolumes(c.v), c.volumes);
    }
}

class Crossfader : public TransportTest {
protected:
    // Both decks play their first row; the fader stands at 0. The tests tick the fade timer themselves.
    void SetUp() override
    {
        TransportTest::SetUp();
        EXPECT_TRUE(t->TimeDJ->isActive()); // always on
        t->TimeDJ->stop();
        // Two rows of four seconds for each deck, so that a test can start a row other than the
        // one already played.
        first = fillList(1, 2, 4.0);
        second = fillList(2, 2, 4.0);
        for (int deck = 1; deck <= 2; ++deck) {
            // The play button starts the selected row, so the selection comes first.
            lists.selected[deck] = 1;
            tr->playButton(deck);
            settle();
            EXPECT_EQ(player(deck).DeckState(), StreamState::Playing);
        }
        // Drops what the two starts recorded, so a test can compare the whole list.
        hooks.clear();
    }
    // The fader moved to v, so that its change handling runs even when it stood there.
    void moveFader(int v)
    {
        // QSlider emits valueChanged only for a different value, hence the detour over 0, or over
        // 1 when the target is 0. From elsewhere the detour is a change of its own, so the
        // handling can run twice in one call.
        t->SFader->setValue(v == 0 ? 1 : 0);
        t->SFader->setValue(v);
    }
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            TimeDJ_Timer(*t);
            settle();
        }
    }
    QColor bar(int i) const { return backColour(t->Label6[i]); }

    QStringList first;
    QStringList second;
    const QColor green {0, 255, 0};
};

TEST_F(Crossfader, EachValueSetsVolumesButtonsAndBars)
{
    struct Case {
        int v;
        int player1;
        int player2;
        bool command5Green;
        bool command6Green;
        int barGreen; // of the bar of the deck turned down (Label6(0) for v >= 0, Label6(1) below)
    };
    // The green is the volume of the deck turned down, scaled to 255 and rounded: volume 11 gives
    // 28.05, so 28, and 12 gives 30.6, so 31. The button at the near end turns green from 89 on,
    // not at 88.
    const Case cases[] = {
        {-99, 100, 1, true, false, 3},  {-89, 100, 11, true, false, 28}, {-88, 100, 12, false, false, 31},
        {-40, 100, 60, false, false, 153}, {0, 100, 100, false, false, 255}, {20, 80, 100, false, false, 204},
        {88, 12, 100, false, false, 31},   {89, 11, 100, false, true, 28},   {99, 1, 100, false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        // Both decks are muted anew for each case, otherwise the checks that a move clears the
        // mute would pass without it.
        mix().setMuted(1, true);
        mix().setMuted(2, true);
        setBackColour(t->Command2, green);
        hooks.clear();

        moveFader(c.v);

        EXPECT_EQ(volume(1), c.player1);
        EXPECT_EQ(volume(2), c.player2);
        EXPECT_EQ(backColour(t->Command5), c.command5Green ? green : buttonFace());
        EXPECT_EQ(backColour(t->Command6), c.command6Green ? green : buttonFace());
        EXPECT_EQ(bar(c.v >= 0 ? 0 : 1), QColor(0, c.barGreen, 0));
        // Every move clears the mute state.
        EXPECT_EQ(mix().muted(1), "");
        EXPECT_EQ(mix().muted(2), "");
        EXPECT_EQ(backColour(t->Command2), buttonFace());
        EXPECT_TRUE(hooks.contains("mute marks hidden"));
    }
    // At the ends the bars show the deck still heard in green and the silent one in black.
    moveFader(-100);
    EXPECT_EQ(volume(2), 0);
    EXPECT_EQ(bar(0), green);
    EXPECT_EQ(bar(1), QColor(Qt::black));
    moveFader(100);
    EXPECT_EQ(volume(1), 0);
    EXPECT_EQ(bar(0), QColor(Qt::black));
    EXPECT_EQ(bar(1), green);
    // Unarmed, an end stops nothing.
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
}

// At 95 Player 1 would otherwise drop to 5. Only the volumes are held back; the button still takes
// its colour from the position.
TEST_F(Crossfader, AScheduledTitleKeepsTheDeckVolumes)
{
    mix().setScheduledTitlePlaying(true);
    moveFader(95);
    EXPECT_EQ(volume(1), 100);
    EXPECT_EQ(volume(2), 100);
    EXPECT_EQ(backColour(t->Command6), green);
}

TEST_F(Crossfader, DraggingSetsVolumesButNeitherCountsNorStops)
{
    // Armed and with a count above one, the change handling would stop Player 1 at 100. That it
    // plays on shows that dragging takes another path.
    mix().setFaderStopsFarDeck(1);
    mix().setFaderMoveCount(5);
    mix().setMuted(2, true);

    SFader_Scroll(*t, 100);

    EXPECT_EQ(volume(1), 0);
    EXPECT_EQ(volume(2), 100);
    // The handler is called directly with 100, so the slider itself has not moved.
    EXPECT_EQ(t->SFader->value(), 0);
    EXPECT_EQ(mix().FaderMoveCount(), 5);
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    EXPECT_EQ(mix().muted(2), "");
    EXPECT_EQ(hooks, QStringList({"mix point blinks"})); // the mute marks stay
}

TEST_F(Crossfader, AFadeButtonFadesOver200TicksAndStopsTheFarDeck)
{
    // Starting from the far end gives the fade its full 200 steps and lets Player 2 start silent.
    moveFader(-100);
    tr->stopButton(2);
    lists.selected[2] = 2;
    hooks.clear();

    t->Command6->click();
    settle();

    // Player 2 starts its selected row, silent at this end of the fader.
    EXPECT_EQ(mix().FadeDirection(), 1);
    EXPECT_EQ(mix().FaderStopsFarDeck(), 1);
    EXPECT_EQ(mix().FaderMoveCount(), 1);
    EXPECT_EQ(player(2).Path(), second[1]);
    EXPECT_EQ(player(2).DeckState(), StreamState::Playing);
    EXPECT_EQ(mix().PlayingRow(), 2);
    EXPECT_EQ(lists.redRows(2), QList<int>({2}));
    EXPECT_EQ(lists.mark(2, 2), RowPlaying);
    EXPECT_EQ(volume(2), 0);

    // Tick k puts the fader at -100 + k; at k = 140 it stands at 40, with volumes 60 and 100.
    for (int k = 1; k <= 200; ++k) {
        tick();
        const int v = -100 + k;
        ASSERT_EQ(t->SFader->value(), v);
        const CrossfaderVolumes expected = crossfaderVolumes(v);
        ASSERT_EQ(volume(2), expected.player2) << k;
        // The last tick reaches the end and stops Player 1 within the same call, so its volume and
        // playing state hold only up to k = 199.
        if (k < 200) {
            ASSERT_EQ(volume(1), expected.player1) << k;
            ASSERT_EQ(player(1).DeckState(), StreamState::Playing) << k;
        }
    }

    EXPECT_EQ(mix().FadeDirection(), 0);
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
    EXPECT_EQ(player(1).status(), "stop");
    EXPECT_EQ(active(1), audio::kActiveStopped); // freed
    EXPECT_TRUE(controls->analyzer[1]->isHidden());
    EXPECT_TRUE(hooks.contains("clock 1 00:00/00:00"));
    EXPECT_EQ(mix().FaderStopsFarDeck(), 0);
    EXPECT_EQ(mix().FaderMoveCount(), 0);
    EXPECT_EQ(lists.redRows(1), QList<int>({1})); // the playlist keeps its marks
    EXPECT_EQ(lists.rowCount(1), 2);
    EXPECT_EQ(player(2).DeckState(), StreamState::Playing);
    EXPECT_EQ(volume(2), 100);

    // With the direction back at 0, another tick must leave the fader where it is.
    tick();
    EXPECT_EQ(t->SFader->value(), 100);
}

TEST_F(Crossfader, TheFarDeckStopsOnlyOnceTheCountIsAboveOne)
{
    // The fader already at the button's end: the start's own change handling counts 1 and stops nothing.
    moveFader(100);
    tr->stopButton(2);
    mix().setFaderMoveCount(0);
    t->Command6->click();
    settle();
    EXPECT_EQ(player(2).DeckState(), StreamState::Playing);
    EXPECT_EQ(mix().FaderMoveCount(), 1);
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    // Emitted by hand to run the change handling without moving the fader; the count goes from 1
    // to 2, and the armed stop takes effect.
    emit player(1).loaded(1); // the next change handling at that end
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
    EXPECT_EQ(mix().FaderStopsFarDeck(), 0);

    // A playing deck only fades; from one step before the end the count reaches 1 there.
    tr->playButton(1);
    settle();
    moveFader(-99);
    // Set to 0 after placing the fader, so the single tick from -99 to -100 brings the count to
    // just 1, which is not enough to stop Player 2.
    mix().setFaderMoveCount(0);
    t->Command5->click();
    settle();
    EXPECT_EQ(mix().FadeDirection(), -1);
    tick();
    EXPECT_EQ(t->SFader->value(), -100);
    EXPECT_EQ(player(2).DeckState(), StreamState::Playing);
    EXPECT_EQ(mix().FaderStopsFarDeck(), 1); // stays armed

    // A jump of 100 crosses the middle to the far end in two ticks, and the armed flag stops Player 2.
    mix().setFaderStopsFarDeck(0);
    moveFader(100);
    t->Command5->click();
    settle();
    // Reset after the click so that only the ticks count: the first goes from 100 to 0 and counts
    // 1, the second reaches -100 and counts 2, which is above one.
    mix().setFaderMoveCount(0);
    mix().setFadeDirection(-100);
    tick();
    EXPECT_EQ(t->SFader->value(), 0);
    EXPECT_EQ(player(2).DeckState(), StreamState::Playing);
    tick();
    EXPECT_EQ(t->SFader->value(), -100);
    EXPECT_EQ(player(2).DeckState(), StreamState::Stopped);
    EXPECT_EQ(player(2).status(), "stop");
}

TEST_F(Crossfader, AClickOnTheFaderStopsTheFade)
{
    moveFader(50);
    mix().setFadeDirection(1);
    tick();
    // The release alone ends the fade. The tick before it moved the fader from 50 to 51, and the
    // one after it must not move it on.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(t->SFader, &release);
    EXPECT_EQ(mix().FadeDirection(), 0);
    tick();
    EXPECT_EQ(t->SFader->value(), 51);

    // 51 + 100 lies beyond the range, so the slider stops at its maximum of 100, and arriving
    // there ends the fade.
    mix().setFadeDirection(100);
    tick();
    EXPECT_EQ(t->SFader->value(), 100);
    EXPECT_EQ(mix().FadeDirection(), 0);
}

TEST_F(Crossfader, OnAnAudioCdTheFadeButtonOnlyFadesAndTheCdFollowsPlayer2)
{
    tr->stopButton(2);
    cd = audio::StreamCreateFile(false, makeWav("cd.wav"), 0, 0, 0);
    setCdStream(cd);
    audioCd().setOn(true);
    // An unchanged handle proves that the click loaded no row; it only sets the fade going and
    // arms the stop.
    const audio::Handle before = player(2).Stream();

    t->Command6->click();
    settle();

    EXPECT_EQ(mix().FadeDirection(), 1);
    EXPECT_EQ(mix().FaderStopsFarDeck(), 1);
    EXPECT_EQ(player(2).Stream(), before);
    EXPECT_EQ(player(2).DeckState(), StreamState::Stopped);
    moveFader(-30);
    // Preset to a value that no volume has, so a read that writes nothing cannot pass. At -30
    // Player 2's share is 70, and the CD gets the same.
    int v = -1;
    audio::ChannelGetAttributes(cd, nullptr, &v, nullptr);
    EXPECT_EQ(v, 70);
    // This test opened the stream itself, so it also frees it.
    audio::StreamFree(cd);
}

TEST_F(Crossfader, TheSpeedMenuSetsTheFadeTimer)
{
    EXPECT_EQ(t->TimeDJ->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(t->TimeDJ->interval(), 30);
    QStringList captions;
    QList<int> intervals;
    for (QAction* item : t->fadeSpeedItems) {
        captions << item->text();
        item->trigger();
        intervals << t->TimeDJ->interval();
        // The entries exclude each other: choosing one must clear the mark of the one before.
        for (QAction* other : t->fadeSpeedItems)
            EXPECT_EQ(other->isChecked(), other == item) << other->objectName().toStdString();
    }
    EXPECT_EQ(captions, QStringList({"sehr schnell", "schnell", "mittel", "langsam", "sehr langsam"}));
    EXPECT_EQ(intervals, QList<int>({5, 15, 30, 45, 60}));
    // 17 ms belongs to no entry, so the timer takes it and no entry stays marked.
    SetFadeSpeed(*t, 17);
    EXPECT_EQ(t->TimeDJ->interval(), 17);
    for (QAction* item : t->fadeSpeedItems)
        EXPECT_FALSE(item->isChecked());

    form->show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), t->Command5->mapToGlobal(QPointF(3, 3)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // The right button's press opens the menu; no release is sent.
    QApplication::sendEvent(t->Command5, &press);
    EXPECT_TRUE(t->ueberblendgeschwindigkeit->isVisible());
    t->ueberblendgeschwindigkeit->hide();
}

TEST_F(Crossfader, TheFadersFocusShowsItsKeys)
{
    QStringList shown;
    QObject::connect(t, &TransportControls::showKeyHelp, &deckSet(), [&](const QList<KeyHelpRow>& rows) {
        for (const KeyHelpRow& row : rows)
            shown << QString("%1 %2").arg(row.picture).arg(row.text);
    });
    QFocusEvent focus(QEvent::FocusIn);
    // sendEvent delivers at once and needs no active window, so the key rows are complete when it
    // returns.
    QApplication::sendEvent(t->SFader, &focus);
    EXPECT_EQ(shown, QStringList({"52 zum Player 2 überbl.", "56 zum Player 1 überbl."}));
}

} // namespace
