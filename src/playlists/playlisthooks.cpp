/*
 * Connects the playlists to the main window's decks, transport buttons, volume slider and cover
 * caption through one table of callbacks. The callbacks that need Form1 look it up on each call
 * instead of keeping a pointer, so the table may be built before the window exists, and they do
 * nothing while there is none.
 */
#include "playlists/playlisthooks.h"

#include "app/Form1.h"
#include "core/statefiles.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/TransportControls.h"
#include "decks/titlestart.h"
#include "decks/transport.h"

#include <QAbstractSlider>
#include <QLabel>
#include <QPushButton>

namespace sonavi {

namespace {

DeckControls* mainWindowDecks()
{
    Form1* form = Form1::instance();
    return form ? form->deckControls() : nullptr;
}

TransportControls* mainWindowTransport()
{
    Form1* form = Form1::instance();
    return form ? form->transportControls() : nullptr;
}

// Guards the deck number before it indexes the per-deck control arrays or is narrowed to qint16.
bool isDeck(int deck)
{
    return deck == 1 || deck == 2;
}

PlaylistHooks mainWindowHooks()
{
    PlaylistHooks hooks;
    hooks.PlaySelected = [](int deck) {
        if (DeckControls* decks = mainWindowDecks(); decks && isDeck(deck))
            PlaySelected(*decks, static_cast<qint16>(deck));
    };
    hooks.showFileNotFound = [](int deck) {
        if (DeckControls* decks = mainWindowDecks(); decks && isDeck(deck)) {
            setCaption(decks->LSong[deck], QString());
            setCaption(decks->LArtist[deck], QStringLiteral("Datei nicht gefunden"));
        }
    };
    hooks.startTitleAnimation = [](int deck) {
        if (DeckControls* decks = mainWindowDecks(); decks && isDeck(deck)) {
            decks->analyzer[deck]->setVisible(true);
            // The qualified name is needed: the local pointer decks hides the function decks()
            // here.
            emit sonavi::decks().startTitleAnimation(deck);
        }
    };
    hooks.enablePlayer1PauseAndNext = [] {
        if (TransportControls* transport = mainWindowTransport())
            transport->enablePlayer1PauseAndNext();
    };
    hooks.resetMuteButtonColours = [] {
        if (TransportControls* transport = mainWindowTransport())
            transport->resetMuteButtonColours();
    };
    hooks.setCueButton = [](int deck, bool enabled, const std::optional<QString>& toolTip) {
        TransportControls* transport = mainWindowTransport();
        if (!transport || !isDeck(deck))
            return;
        transport->Command7[deck]->setEnabled(enabled);
        // Without a value the old tool tip stays; an empty string is a value and clears it.
        if (toolTip)
            transport->Command7[deck]->setToolTip(*toolTip);
    };
    hooks.cmdPlay_Click = [](int deck) {
        if (TransportControls* transport = mainWindowTransport(); transport && isDeck(deck))
            cmdPlay_Click(*transport, deck);
    };
    hooks.focusMasterVolume = [] {
        Form1* form = Form1::instance();
        // The slider is found by its object name, so renaming hscroll1 makes this hook do nothing.
        if (auto* volume = form ? form->findChild<QAbstractSlider*>(QStringLiteral("hscroll1")) : nullptr)
            volume->setFocus();
    };
    hooks.continuousPlay = [] { return isContinuousPlayOn(CurrentWindowState); };
    // The decks' own hooks answer for the automatic mix and the cover window.
    hooks.autoDjOn = [] { return deckMix().autoMixOn(); };
    hooks.setCoverCaption = [](const QString& caption) { emit sonavi::decks().setCoverCaption(caption); };
    // SetMenuBitmaps, popupMenu, ShowPlaylistToolTip and endDrag are still empty here. Calling an
    // empty std::function throws std::bad_function_call, so a caller has to test them first.
    return hooks;
}

} // namespace

PlaylistHooks& playlistHooks()
{
    // Built once, on the first call; callers share this table by reference, so a hook replaced
    // later takes effect for all of them.
    static PlaylistHooks hooks = mainWindowHooks();
    return hooks;
}

} // namespace sonavi
