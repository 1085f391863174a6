#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "automation/frmCharts.h"
#include "automation/playcount.h"
#include "automation/frmWunschzettel.h"
#include "decks/DeckSet.h"
#include "decks/titlestart.h"
#include "decks/wishstart.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"
#include "playlists/playlistrows.h"
#include "app/MenuControls.h"
#include "archive/frmZuletztCount.h"

#include <QAction>
#include <QPointer>

namespace sonavi {

namespace {

// Charts and wishes go to a playlist as they are: no test of the file, no duplicate check, no caption.
void appendToPlayer(Form1& form, int player, const QString& title, const QString& artist, const QString& path)
{
    if (Playlist* playlist = form.playlistControls()->playlist(player))
        playlist->append(PlaylistEntry {title, artist, {}, newSortKey(), {}, path});
}

} // namespace

void wireCharts(Form1& form)
{
    // A title started from a playlist counts in the charts and stamps its archive record.
    DeckSet& decks = form.deckSet();
    for (int n = 1; n <= 2; ++n)
        QObject::connect(&decks.deck(n), &Deck::titleStarted, &form, [&decks](const StartedTitle& title) {
            if (startEffects(decks, title).counted)
                ChartsAktualisieren(static_cast<qint16>(title.deck), title.title, title.artist, title.path);
        });

    MenuControls& menus = *form.menuControls();
    ArchivePane* pane = form.archivePane();

    auto charts = std::make_shared<QPointer<frmCharts>>();
    QObject::connect(menus.MeineCharts, &QAction::triggered, &form, [&form, pane, charts] {
        if (!*charts) {
            *charts = new frmCharts(&form);
            QObject::connect(*charts, &frmCharts::addToPlaylist, &form,
                             [&form](int player, const QString& title, const QString& artist, const QString& path) {
                                 appendToPlayer(form, player, title, artist, path);
                             });
            QObject::connect(*charts, &frmCharts::clearLastPlayed, &form,
                             [&form, pane] { frmZuletztCount::showWindow(*pane->Data1, &form); });
        }
        (*charts)->show();
        (*charts)->raise();
        (*charts)->activateWindow();
    });
    menus.markBuilt(menus.MeineCharts);

    auto* wishes = new WishListWindow(&form);
    wishes->setObjectName(QStringLiteral("WishListWindow"));
    QObject::connect(menus.Wunschzettel, &QAction::triggered, wishes, [wishes] { wishes->show(); });
    QObject::connect(menus.TitelZumWunschzettelHinzufuegen, &QAction::triggered, wishes,
                     [wishes, pane] { wishes->addCurrentRecord(*pane->Data1); });
    // The decks first, then the caption that names who wished the title.
    QObject::connect(wishes, &WishListWindow::playWish, &form, [&form](const std::optional<WishPlay>& wish) {
        playWishOnPlayer1(*form.deckControls(), form.archivePlayTimer(), wish);
    });
    QObject::connect(wishes, &WishListWindow::playWish, form.playlistControls(), &PlaylistControls::showWish);
    QObject::connect(wishes, &WishListWindow::addToPlaylist, &form,
                     [&form](int player, const QString& title, const QString& artist, const QString& path) {
                         appendToPlayer(form, player, title, artist, path);
                     });
    menus.markBuilt(menus.Wunschzettel);
    menus.markBuilt(menus.TitelZumWunschzettelHinzufuegen);
}

} // namespace sonavi
