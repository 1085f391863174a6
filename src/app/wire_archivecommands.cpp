#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivecommands.h"
#include "archive/archivedatabases.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archivesearchpane.h"
#include "archive/archiveview.h"
#include "archivetools/duplicatelist.h"
#include "archivetools/frmDoubletten.h"
#include "automation/ArchivePlayTimer.h"
#include "decks/DeckSet.h"
#include "decks/MixerControls.h"
#include "decks/ScanControls.h"
#include "decks/prelisten.h"
#include "playlists/PlaylistControls.h"
#include "playlists/addfromarchive.h"
#include "app/MenuControls.h"
#include "app/openwindows.h"
#include "app/ShellControls.h"
#include "look/menupictures.h"

#include <QAction>
#include <QMenu>
#include <QSlider>
#include <QTimer>

namespace sonavi {

namespace {

void setItemEnabled(MenuControls& menus, QAction* item, bool enabled)
{
    // An item whose work is missing stays disabled whatever the selection.
    item->setEnabled(enabled && !menus.unbuilt().contains(item));
}

// The archive popup: its items enabled by the archive, the selection and the audio CD mode, then shown at
// the pointer with its pictures.
void showArchivePopup(Form1& form, MenuControls& menus, ArchivePane& pane)
{
    // The duplicate window's rows act on the grid's records: no popup while it lists some.
    if (const frmDoubletten* duplicates = form.windows().duplicates.get(); duplicates && duplicates->rows->rowCount() > 0)
        return;
    const ArchiveGrid& grid = *pane.DataGrid2;
    const ArchivePopupStates states =
        archivePopupStates(pane.Data1->recordCount().value_or(0) == 0, grid.AlleTitelAusgewaehlt == 1,
                           grid.selectedBookmarks().size() > 1, form.deckSet().deck(2).playsAudioCd());
    setItemEnabled(menus, menus.TitelzumPlayer1hinzufuegen, states.player1);
    setItemEnabled(menus, menus.TitelzumPlayer2hinzufuegen, states.player2);
    setItemEnabled(menus, menus.TitelAufBeidePlayerVerteilen, states.beide);
    setItemEnabled(menus, menus.TitelZumWunschzettelHinzufuegen, states.wunschzettel);
    setItemEnabled(menus, menus.MAAlleTitelAuswaehlen, states.alleAuswaehlen);
    if (states.bearbeiten)
        setItemEnabled(menus, menus.TitelBearbeiten, *states.bearbeiten);
    setItemEnabled(menus, menus.GainTitel, states.gain);
    setItemEnabled(menus, menus.TitelMitKopfhoererVorhoeren, states.kopfhoerer);
    setItemEnabled(menus, menus.TitelAusMusikarchivlLoeschen, states.loeschen);
    MenMusikarchivOpening(menus.GainTitel);
    // The menu pops up as it is; its entry on the menu bar stays hidden meanwhile.
    SetMenuBitmaps(menus, form.playlistControls(), QStringLiteral("xMenMusikarchiv"));
    if (PlaylistControls* playlists = form.playlistControls())
        playlists->popup(menus.MenMusikarchiv);
    SetMenuBitmaps(menus, form.playlistControls());
}

} // namespace

ArchiveCommands* wireArchiveCommands(Form1& form)
{
    ArchivePane& pane = *form.archivePane();
    MenuControls& menus = *form.menuControls();
    ScanControls& scan = *form.scanControls();
    PlaylistControls& playlists = *form.playlistControls();
    ArchiveGrid* grid = pane.DataGrid2;
    auto* commands = new ArchiveCommands(pane, form.frames());
    // The explorer icon opens the search pane's category tree, which fills itself from the category files
    // (built first when missing).
    if (ArchiveSearch* search = form.archiveSearch()) {
        search->setExplorerControls(commands->imgMenue[48], commands->Label5, form.shellControls()->Image20);
        QObject::connect(commands, &ArchiveCommands::explorerToggleRequested, search,
                         &ArchiveSearch::ExplorerUmschalten);
    }

    QObject::connect(commands, &ArchiveCommands::preListenRequested, &form,
                     [&scan] { StartArchivePreListening(scan); });
    QObject::connect(commands, &ArchiveCommands::headphoneWindowRequested, &form,
                     [&scan] { TitelMitKopfhoererVorhoeren_Click(scan); });
    QObject::connect(commands, &ArchiveCommands::importWindowRequested, &form,
                     [&menus] { menus.TitelZumMusikarchivHinzufuegen->trigger(); });
    QObject::connect(&scan, &ScanControls::enableArchivePlayButton, commands, &ArchiveCommands::enablePlayButton);
    QObject::connect(&scan, &ScanControls::showArchivePreListening, commands, &ArchiveCommands::showPreListening);

    QObject::connect(grid, &ArchiveGrid::addToPlayerRequested, &form,
                     [&playlists, &pane](int player) { TitelzumPlayerHinzufuegen(playlists, pane, player); });
    QObject::connect(grid, &ArchiveGrid::focusMasterVolumeRequested, &form, [&form] {
        if (MixerControls* mixer = form.mixerControls())
            mixer->hscroll1->setFocus();
    });
    QObject::connect(grid, &ArchiveGrid::plainRowChange, &form, [&form] {
        if (ArchivePlayTimer* timer = form.archivePlayTimer())
            timer->Timer3->stop();
    });
    QObject::connect(grid, &ArchiveGrid::popupRequested, &form,
                     [&form, &menus, &pane] { showArchivePopup(form, menus, pane); });

    const auto item = [&form, &menus](QAction* action, auto handler) {
        QObject::connect(action, &QAction::triggered, &form, handler);
        menus.markBuilt(action);
    };
    item(menus.TitelzumPlayer1hinzufuegen, [&playlists, &pane] { TitelzumPlayer1hinzufuegen_Click(playlists, pane); });
    item(menus.TitelzumPlayer2hinzufuegen, [&playlists, &pane] { TitelzumPlayer2hinzufuegen_Click(playlists, pane); });
    item(menus.TitelAufBeidePlayerVerteilen,
         [&playlists, &pane] { TitelAufBeidePlayerVerteilen_Click(playlists, pane); });
    item(menus.MAAlleTitelAuswaehlen, [grid] { grid->MAAlleTitelAuswaehlen(); });
    item(menus.TitelBearbeiten, [commands] { commands->ArchivTitelBearbeiten(true); });
    item(menus.GainTitel, [commands] { commands->ArchivTitelLautstaerkeAnpassen(); });
    item(menus.TitelMitKopfhoererVorhoeren, [commands] { commands->ArchivTitelVorhoeren(); });
    item(menus.TitelAusMusikarchivlLoeschen, [commands] { commands->MarkierteArchivTitelLoeschen(); });
    item(menus.EigenschaftenMusikarchiv, [&form, &pane] { EigenschaftenMusikarchiv(*pane.Data1, &form); });
    return commands;
}

} // namespace sonavi
