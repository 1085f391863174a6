#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "automation/ArchivePlayTimer.h"
#include "automation/frmCharts.h"
#include "automation/frmWunschzettel.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/deckengine.h"
#include "decks/titlestart.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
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
    if (PlaylistView* list = form.playlistControls()->list(player))
        list->addRow(PlaylistEntry {title, artist, {}, newSortKey(), {}, path});
}

// "Titel abspielen" of the wish list: both decks stop, the crossfader opens Player 1 and the wish plays
// there; after 60 seconds it counts as played from the archive.
void playWishOnPlayer1(Form1& form, const std::optional<WishPlay>& wish)
{
    DeckSet& decks = form.deckSet();
    DeckControls& display = *form.deckControls();
    DeckStop(1);
    DeckSeekPercent(1, 0);
    DeckStop(2);
    display.analyzer[1]->show();
    decks.mix().setCrossfader(-100);
    decks.mix().PlayingRow = 1;
    ArchivePlayTimer* timing = form.archivePlayTimer();
    if (!wish) {
        // Nothing plays any more: a pending count of an archive play would count a silent title.
        if (timing)
            timing->stop();
        return;
    }
    emit decks.showListCaption(1, QStringLiteral("Player 1       gewünscht von: ") + wish->name);
    setCaption(display.LSong[1], wish->title);
    setCaption(display.LArtist[1], wish->artist);
    DeckLoad(1, wish->path);
    decks.deck(1).setTitle(analyseTitle(wish->path, wish->artist, wish->title));
    DeckPlay(1);
    emit decks.setCoverCaption(wish->artist);
    emit decks.showScreensaverTitle(wish->artist + QStringLiteral(" - ") + wish->title);
    emit decks.showEqualizerTitle(1, wish->path);
    if (timing)
        timing->timeTitle(wish->title, wish->artist, wish->path);
}

} // namespace

void wireCharts(Form1& form)
{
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
