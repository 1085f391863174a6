/*
 * Feeds the charts from the decks and opens the charts and wish list windows. A started title runs
 * through startEffects, and if it counts it goes to ChartsAktualisieren. Both windows can send
 * titles to the playlists through appendAsIs, and a wish can also be started on player 1. The
 * charts window is built by a factory on demand, while the wish list object is made during wiring
 * and is then used by every wish handler.
 */
#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "automation/ArchivePlayTimer.h"
#include "automation/frmCharts.h"
#include "core/config.h"
#include "automation/playcount.h"
#include "automation/frmWunschzettel.h"
#include "decks/DeckSet.h"
#include "decks/titlestart.h"
#include "decks/wishstart.h"
#include "playlists/PlaylistControls.h"
#include "app/MenuControls.h"
#include "app/openwindows.h"
#include "archive/frmZuletztCount.h"

#include <QAction>
#include <QLabel>
#include <QPointer>

namespace sonavi {

void wireCharts(Form1& form)
{
    // A title started from a playlist counts in the charts and stamps its archive record.
    DeckSet& decks = form.deckSet();
    // Both decks get the same handler; title.deck tells them apart, so n is not captured.
    for (int n = 1; n <= 2; ++n)
        QObject::connect(&decks.deck(n), &Deck::titleStarted, &form, [&form, &decks](const StartedTitle& title) {
            // startEffects decides whether this start counts. A start that does not count leaves
            // both the charts and the archive record alone.
            if (startEffects(decks, title).counted)
                ChartsAktualisieren(form.archivePlayTimer(), decks.settings().DataFolder,
                                    static_cast<qint16>(title.deck), title.title, title.artist, title.path);
        });

    MenuControls& menus = *form.menuControls();
    ArchivePane* pane = form.archivePane();

    PlaylistControls* playlists = form.playlistControls();
    QObject::connect(menus.MeineCharts, &QAction::triggered, &form, [&form, pane, playlists] {
        form.windows().charts.open([&form, pane, playlists] {
            auto* charts = new frmCharts(&form, form.settings(), form.archivePlayTimer());
            QObject::connect(charts, &frmCharts::addToPlaylist, playlists, &PlaylistControls::appendAsIs);
            // Opens the same window as the archive menu's ZuletztGespieltLoeschen item, on the
            // same archive data.
            QObject::connect(charts, &frmCharts::clearLastPlayed, &form,
                             [&form, pane] { frmZuletztCount::showWindow(*pane->Data1, &form); });
            return charts;
        });
    });
    menus.markBuilt(menus.MeineCharts);

    // One object for the life of the form: it takes added records even if its window has not been
    // opened yet, because addCurrentRecord goes to it directly.
    auto* wishes = new WishListWindow(&form, form.settings());
    wishes->setObjectName(QStringLiteral("WishListWindow"));
    QObject::connect(menus.Wunschzettel, &QAction::triggered, wishes, [wishes] { wishes->open(); });
    QObject::connect(menus.TitelZumWunschzettelHinzufuegen, &QAction::triggered, wishes,
                     [wishes, pane] { wishes->addCurrentRecord(*pane->Data1); });
    // Once the wish plays, the caption names who wished it and the wish leaves the list.
    QObject::connect(wishes, &WishListWindow::playWish, &form,
                     [&form, wishes, playlists](const std::optional<WishPlay>& wish) {
                         // The wish is passed on as an optional, so the callee has to deal with an
                         // empty one. The callback does both follow-up steps together, so neither
                         // happens unless playWishOnPlayer1 calls it.
                         playWishOnPlayer1(*form.deckControls(), form.archivePlayTimer(), wish,
                                           [wishes, playlists](const WishPlay& played) {
                                               // The caption comes first, while the wish is still
                                               // listed; wishPlayed then takes it out.
                                               playlists->showWish(played);
                                               wishes->wishPlayed(played);
                                           });
                     });
    QObject::connect(wishes, &WishListWindow::addToPlaylist, playlists, &PlaylistControls::appendAsIs);
    menus.markBuilt(menus.Wunschzettel);
    menus.markBuilt(menus.TitelZumWunschzettelHinzufuegen);
}

} // namespace sonavi
