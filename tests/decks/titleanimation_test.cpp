/*
 * Tests the typing of a title into its deck's label, one more character at each tick of TimerAnim.
 * showTitle puts the full title into the label and its DeckTitle, then startTitleAnimation hides
 * the label and starts the timer. One animation state serves both decks, so a start on one ends
 * the typing on the other. The tests call the tick themselves; no event loop runs.
 */
#include "decks/titleanimation.h"
#include "support/fake_deck_playlist.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

class TitleAnimation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The timer and the labels are children of display, which deletes them; controls only
        // points to them and to the fixture's own members.
        controls.TimerAnim = new QTimer(&display);
        controls.TimerAnim->setInterval(100);
        for (int deck = 1; deck <= 2; ++deck)
            controls.LSong[deck] = new QLabel(&display);
        controls.titles = &titles;
        controls.state = &state;
        controls.playlists = &lists;
    }

    // What the title start does: the new title in the label, then the animation.
    void startTitle(int deck, const QString& title)
    {
        showTitle(label(deck), titles[deck], title);
        startTitleAnimation(controls, deck);
    }
    // The captions after each tick while the timer runs (at most limit ticks).
    QStringList typeOut(int limit = 20)
    {
        QStringList steps;
        // Reads the label of the active deck, which the start of the animation sets. The limit
        // also serves to stop in the middle: typeOut(2) leaves "Erster" at "Er".
        while (running() && steps.size() < limit) {
            TimerAnim_Timer(controls);
            steps << label(lists.active)->text();
        }
        return steps;
    }
    QLabel* label(int deck) const { return controls.LSong[deck]; }
    bool running() const { return controls.TimerAnim->isActive(); }

    QWidget display;
    std::array<DeckTitle, 3> titles {};
    // Qualified because the fixture class has the same name and would hide the type.
    sonavi::TitleAnimation state;
    TitleAnimationControls controls;
    test::FakeDeckPlaylist lists; // lists.active
};

TEST_F(TitleAnimation, TypesTheTitleOneCharacterPerTick)
{
    startTitle(2, "Titel");
    EXPECT_EQ(lists.active, 2);
    EXPECT_TRUE(running());
    EXPECT_TRUE(label(2)->isHidden());
    EXPECT_EQ(typeOut(), QStringList({"T", "Ti", "Tit", "Tite", "Titel"}));
    EXPECT_FALSE(label(2)->isHidden());
    EXPECT_EQ(label(2)->toolTip(), "Titel");
    EXPECT_EQ(state.TitleAnimStep, 0);

    // An empty title still needs one tick, which finds nothing to type and stops the timer.
    startTitle(2, "");
    EXPECT_EQ(typeOut(), QStringList({""}));
    EXPECT_FALSE(running());
}

TEST_F(TitleAnimation, ANewStartBeginsAfreshAndLeavesTheOtherDeckItsTitle)
{
    startTitle(1, "Erster");
    typeOut(2);
    startTitle(1, "Neu");
    EXPECT_EQ(typeOut(), QStringList({"N", "Ne", "Neu"}));

    startTitle(1, "Erster");
    typeOut(2);
    // The start on Player 2 comes while Player 1 shows "Er", and must give it back its full title
    // before the shared state moves on.
    startTitle(2, "Zweiter");
    EXPECT_EQ(label(1)->text(), "Erster");
    EXPECT_FALSE(label(1)->isHidden());
    EXPECT_EQ(typeOut().last(), "Zweiter");
    EXPECT_EQ(label(1)->text(), "Erster");
}

TEST_F(TitleAnimation, StopLeavesTheFullTitle)
{
    startTitle(1, "Erster");
    typeOut(3);
    stopTitleAnimation(controls);
    EXPECT_FALSE(running());
    EXPECT_EQ(state.TitleAnimStep, 0);
    EXPECT_EQ(label(1)->text(), "Erster");
    EXPECT_EQ(label(1)->toolTip(), "Erster");

    // Stopped before its first tick, the hidden title shows again.
    startTitle(2, "Zweiter");
    stopTitleAnimation(controls);
    EXPECT_FALSE(label(2)->isHidden());
    EXPECT_EQ(label(2)->text(), "Zweiter");
}

TEST_F(TitleAnimation, ATitleWrittenMeanwhileIsNotTypedOver)
{
    startTitle(1, "Erster");
    typeOut(2);
    // The label no longer holds what the animation typed. The next tick must notice this and end,
    // or it would put "Ers" over the message.
    showTitle(label(1), titles[1], "Datei nicht gefunden");
    TimerAnim_Timer(controls);
    EXPECT_FALSE(running());
    EXPECT_EQ(label(1)->text(), "Datei nicht gefunden");
    // Stopping normally restores the full title; here it must leave the newer text alone.
    stopTitleAnimation(controls);
    EXPECT_EQ(label(1)->text(), "Datei nicht gefunden");
}

} // namespace
