#include "decks/titleanimation.h"

#include "decks/DeckControls.h"
#include "decks/deckplaylist.h"
#include "decks/globals.h"

#include <QLabel>
#include <QTimer>

namespace sonavi {

namespace {

QLabel* titleLabel(const TitleAnimationControls& controls, int deck)
{
    return deck == 1 || deck == 2 ? controls.LSong[deck] : nullptr;
}

// The label still shows what the animation typed last; anything else was written by a title start since.
bool stillTyping(const QLabel* label)
{
    return TitleAnimStep > 0 && label->text() == TitleAnimText.left(TitleAnimStep);
}

// Ends the animation; restoreTitle puts the full title back on a label left half typed.
void endAnimation(const TitleAnimationControls& controls, bool restoreTitle)
{
    if (QLabel* label = titleLabel(controls, TitleAnimDeck)) {
        if (restoreTitle && stillTyping(label))
            setCaption(label, TitleAnimText);
        label->setVisible(true);
    }
    if (controls.TimerAnim)
        controls.TimerAnim->stop();
    TitleAnimStep = 0;
    TitleAnimText.clear();
    TitleAnimDeck = 0;
}

} // namespace

void startTitleAnimation(const TitleAnimationControls& controls, int deck)
{
    QLabel* label = titleLabel(controls, deck);
    if (!label)
        return;
    // The same deck's label holds the new title already.
    endAnimation(controls, TitleAnimDeck != deck);
    deckPlaylists().setActiveList(deck);
    TitleAnimDeck = deck;
    if (controls.TimerAnim)
        controls.TimerAnim->start();
    label->setVisible(false);
}

void stopTitleAnimation(const TitleAnimationControls& controls) { endAnimation(controls, true); }

void TimerAnim_Timer(const TitleAnimationControls& controls)
{
    QLabel* label = titleLabel(controls, TitleAnimDeck);
    if (!label || (TitleAnimStep > 0 && !stillTyping(label))) {
        endAnimation(controls, false);
        return;
    }
    label->setVisible(true);
    if (TitleAnimStep == 0)
        TitleAnimText = label->text();
    ++TitleAnimStep;
    setCaption(label, TitleAnimText.left(TitleAnimStep));
    if (TitleAnimStep >= TitleAnimText.size()) {
        if (controls.TimerAnim)
            controls.TimerAnim->stop();
        TitleAnimStep = 0;
    }
}

} // namespace sonavi
