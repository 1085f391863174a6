#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "automation/ArchivePlayTimer.h"
#include "automation/frmCharts.h"
#include "automation/playcount.h"
#include "automation/frmWunschzettel.h"
#include "app/programsettings.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/titlestart.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"
#include "playlists/playlistrows.h"
#include "app/MenuControls.h"
#include "app/openwindows.h"
#include "archive/frmZuletztCount.h"

#include <QAction>
#include <QLabel>

namespace sonavi {

namespace {

// Charts and wishes go to a playlist as they are: no test of the file, no duplicate check, no caption.
void appendToPlayer(Form1& form, int player, const QString& title, const QString& artist, const QString& path)
{
    if (Playlist* playlist = form.playlistControls()->playlist(player))
        playlist->append(PlaylistEntry {title, artist, {}, newSortKey(), {}, path});
}

// "Titel abspielen" of the wish list: both decks stop, the crossfader opens Player 1 and the wish plays
// there; after 60 seconds it counts as played from the archive.
void playWishOnPlayer1(Form1& form, const std::optional<WishPlay>& wish)
{
    DeckSet& decks = form.deckSet();
    DeckControls& display = *form.deckControls();
    decks.deck(1).stop();
    decks.deck(1).seekPercent(0);
    decks.deck(2).stop();
    display.analyzer[1]->show();
    decks.mix().setCrossfader(-100);
    decks.mix().setPlayingRow(1);
    ArchivePlayTimer* timing = form.archivePlayTimer();
    if (!wish) {
        // Nothing plays any more: a pending count of an archive play would count a silent title.
        if (timing)
            timing->stop();
        return;
    }
    if (QLabel* caption = form.playlistControls()->caption(1))
        caption->setText(QStringLiteral("Player 1       gewünscht von: ") + wish->name);
    StartedTitle title = analyseTitle(wish->path, wish->artist, wish->title);
    title.deck = 1;
    title.by = StartedBy::WishList;
    StartTitle(display, title);
    if (timing)
        timing->timeTitle(wish->title, wish->artist, wish->path);
}

} // namespace

void wireCharts(Form1& form)
{
    // A title started from a playlist counts in the charts and stamps its archive record.
    DeckSet& decks = form.deckSet();
    for (int n = 1; n <= 2; ++n)
        QObject::connect(&decks.deck(n), &Deck::titleStarted, &form, [&form, &decks](const StartedTitle& title) {
            if (startEffects(decks, title).counted)
                ChartsAktualisieren(form.archivePlayTimer(), decks.settings().DataFolder,
                                    static_cast<qint16>(title.deck), title.title, title.artist, title.path);
        });

    MenuControls& menus = *form.menuControls();
    ArchivePane* pane = form.archivePane();

    QObject::connect(menus.MeineCharts, &QAction::triggered, &form, [&form, pane] {
        form.windows().charts.open([&form, pane] {
            auto* charts = new frmCharts(&form, config());
            QObject::connect(charts, &frmCharts::addToPlaylist, &form,
                             [&form](int player, const QString& title, const QString& artist, const QString& path) {
                                 appendToPlayer(form, player, title, artist, path);
                             });
            QObject::connect(charts, &frmCharts::clearLastPlayed, &form,
                             [&form, pane] { frmZuletztCount::showWindow(*pane->Data1, &form); });
            return charts;
        });
    });
    menus.markBuilt(menus.MeineCharts);

    auto* wishes = new WishListWindow(&form, config());
    wishes->setObjectName(QStringLiteral("WishListWindow"));
    QObject::connect(menus.Wunschzettel, &QAction::triggered, wishes, [wishes] { wishes->open(); });
    QObject::connect(menus.TitelZumWunschzettelHinzufuegen, &QAction::triggered, wishes, [wishes, pane] {
        const ArchiveView& data1 = *pane->Data1;
        if (data1.hasCurrent())
            wishes->TitelZumWunschzettelHinzufuegen(data1.value(Field::Interpret), data1.value(Field::Titel),
                                                    data1.value(Field::Pfad));
    });
    QObject::connect(wishes, &WishListWindow::playWish, &form,
                     [&form](const std::optional<WishPlay>& wish) { playWishOnPlayer1(form, wish); });
    QObject::connect(wishes, &WishListWindow::addToPlaylist, &form,
                     [&form](int player, const QString& title, const QString& artist, const QString& path) {
                         appendToPlayer(form, player, title, artist, path);
                     });
    menus.markBuilt(menus.Wunschzettel);
    menus.markBuilt(menus.TitelZumWunschzettelHinzufuegen);
}

} // namespace sonavi
