/*
 * Silences both decks, sets the mixer for Player 1 and starts a wish there through StartTitle. The
 * load answers later: a start begins the archive timing and tells the caller, a failure is said in
 * a message. When a newer start for the deck supersedes the load, none of that follows.
 */
#include "decks/wishstart.h"

#include "automation/ArchivePlayTimer.h"
#include "core/seams.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/titlestart.h"

#include <QLabel>
#include <QPointer>

namespace sonavi {

namespace {

void sayWishWillNotPlay(QWidget* window, const WishPlay& wish)
{
    MessageWindowRequest request;
    request.title = QStringLiteral(" Achtung!");
    request.text = QStringLiteral("Der gewünschte Titel \"%1\" kann nicht abgespielt werden. Er bleibt auf dem "
                                  "Wunschzettel.")
                       .arg(wishText(wish.artist, wish.title));
    request.visible[1] = request.visible[2] = false;
    seams().dialogs->messageWindow(window, request);
}

} // namespace

void playWishOnPlayer1(DeckControls& display, ArchivePlayTimer* timing, const std::optional<WishPlay>& wish,
                       std::function<void(const WishPlay&)> played)
{
    DeckSet& decks = display.decks;
    decks.deck(1).stop();
    decks.deck(1).seekPercent(0);
    decks.deck(2).stop();
    display.showAnalyzer(1);
    decks.mix().setCrossfader(-100);
    decks.mix().setPlayingRow(1);
    if (timing)
        timing->stop();
    // The decks are already stopped at this point, with or without a wish.
    if (!wish)
        return;
    const StartedTitle title{.deck = 1, .path = wish->path, .artist = wish->artist, .title = wish->title,
                             .by = StartedBy::WishList};
    // The answer can come after this function has returned, so the wish is copied and a QPointer
    // notices when the timer is gone.
    StartTitle(display, title, [&display, timing = QPointer(timing), wish = *wish, played](bool started) {
        if (started) {
            if (timing)
                timing->timeTitle(wish.title, wish.artist, wish.path);
            if (played)
                played(wish);
            return;
        }
        // Said once the load's answer has been handed on: the message waits for a person.
        QWidget* window = display.LArtist[1]->window();
        // Bound to the window, so the call lapses if the window is destroyed first.
        QMetaObject::invokeMethod(window, [window, wish] { sayWishWillNotPlay(window, wish); }, Qt::QueuedConnection);
    });
}

} // namespace sonavi
