/*
 * Types a deck's title into its label one character per tick, with all progress held in the
 * TitleAnimation that the controls point to. startTitleAnimation ends any earlier run, notes the
 * deck and starts the timer; the first tick takes the text from titles, and later ticks lengthen
 * it until it is complete. The written number taken with the text tells whether the deck has
 * received another title since, in which case the animation gives up without overwriting it. state
 * and titles must be set; timer, labels and playlists may be null.
 */
#include "decks/titleanimation.h"

#include "decks/DeckControls.h"
#include "decks/deckplaylist.h"

#include <QLabel>
#include <QTimer>

namespace sonavi {

namespace {

QLabel* titleLabel(const TitleAnimationControls& controls, int deck)
{
    return deck == 1 || deck == 2 ? controls.LSong[deck] : nullptr;
}

// No title was written on the deck since the animation took its title.
bool stillTyping(const TitleAnimationControls& controls)
{
    const TitleAnimation& a = *controls.state;
    // The step is 0 before the first tick and after the last one, so a finished title does not
    // count as being typed.
    return a.TitleAnimStep > 0 && controls.titles->at(a.TitleAnimDeck).written == a.TitleAnimWritten;
}

// Ends the animation; restoreTitle puts the full title back on a label left half typed.
void endAnimation(const TitleAnimationControls& controls, bool restoreTitle)
{
    TitleAnimation& a = *controls.state;
    if (QLabel* label = titleLabel(controls, a.TitleAnimDeck)) {
        if (restoreTitle && stillTyping(controls))
            setCaption(label, a.TitleAnimText);
        label->setVisible(true);
    }
    if (controls.TimerAnim)
        controls.TimerAnim->stop();
    // Resets the deck to 0, which has no label, so a late tick only ends the animation again.
    a = TitleAnimation {};
}

} // namespace

void startTitleAnimation(const TitleAnimationControls& controls, int deck)
{
    QLabel* label = titleLabel(controls, deck);
    if (!label)
        return;
    // The same deck's label holds the new title already.
    endAnimation(controls, controls.state->TitleAnimDeck != deck);
    if (controls.playlists)
        controls.playlists->setActiveList(deck);
    // Must follow endAnimation, which clears the whole state.
    controls.state->TitleAnimDeck = deck;
    if (controls.TimerAnim)
        controls.TimerAnim->start();
    label->setVisible(false);
}

void stopTitleAnimation(const TitleAnimationControls& controls) { endAnimation(controls, true); }

void TimerAnim_Timer(const TitleAnimationControls& controls)
{
    TitleAnimation& a = *controls.state;
    QLabel* label = titleLabel(controls, a.TitleAnimDeck);
    if (!label || (a.TitleAnimStep > 0 && !stillTyping(controls))) {
        endAnimation(controls, false);
        return;
    }
    label->setVisible(true);
    // The text is taken at the first tick rather than at the start, together with its written
    // number, so that the two belong to the same title.
    if (a.TitleAnimStep == 0) {
        const DeckTitle& shown = controls.titles->at(a.TitleAnimDeck);
        a.TitleAnimText = shown.text;
        a.TitleAnimWritten = shown.written;
    }
    ++a.TitleAnimStep;
    setCaption(label, a.TitleAnimText.left(a.TitleAnimStep));
    // "Help" shows H, He, Hel and Help, and the timer stops at step 4. An empty title ends at the
    // first tick, with its label visible again.
    if (a.TitleAnimStep >= a.TitleAnimText.size()) {
        if (controls.TimerAnim)
            controls.TimerAnim->stop();
        a.TitleAnimStep = 0;
    }
}

} // namespace sonavi
