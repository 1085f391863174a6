#include "playlists/playlisthooks.h"

#include "app/Form1.h"
#include "decks/DeckControls.h"
#include "decks/titlestart.h"

#include <QLabel>

namespace sonavi {

namespace {

DeckControls* mainWindowDecks()
{
    Form1* form = Form1::instance();
    return form ? form->deckControls() : nullptr;
}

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
        if (DeckControls* decks = mainWindowDecks(); decks && isDeck(deck))
            decks->analyzer[deck]->setVisible(true);
    };
    return hooks;
}

} // namespace

PlaylistHooks& playlistHooks()
{
    static PlaylistHooks hooks = mainWindowHooks();
    return hooks;
}

} // namespace sonavi
