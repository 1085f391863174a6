/*
 * Ties the archive grid, its commands, pre-listening, the playlists and the archive menu together
 * by signals. Requests travel from the commands and the grid to the players and windows, and the
 * state of pre-listening travels back to the commands. Menu items are bound last, through one
 * helper that also marks them as built. The archive pane, menus, scan controls and playlists must
 * exist before the call; the search pane, mixer and play timer are optional.
 */
#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivecommands.h"
#include "archive/archivedatabases.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archivesearchpane.h"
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
#include "app/menulaunchers.h"
#include "app/ShellControls.h"
#include "archive/archiveview.h"

#include <QAction>

namespace sonavi {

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
        // If the form has no search pane at this moment, the explorer icon is not connected later
        // by this function either.
        search->setExplorerControls(commands->imgMenue[48], commands->Label5, form.shellControls()->Image20);
        QObject::connect(commands, &ArchiveCommands::explorerToggleRequested, search,
                         &ArchiveSearch::ExplorerUmschalten);
    }

    // The form is the context, so the connection lasts as long as the form does. The scan controls
    // are held by reference and must not go earlier.
    QObject::connect(commands, &ArchiveCommands::preListenRequested, &form,
                     [&scan] { StartArchivePreListening(scan); });
    QObject::connect(commands, &ArchiveCommands::headphoneWindowRequested, &form,
                     [&scan] { TitelMitKopfhoererVorhoeren_Click(scan); });
    QObject::connect(commands, &ArchiveCommands::importWindowRequested, &menus, &MenuControls::openImportWindow);
    // The way back: the scan controls drive the play button and the pre-listening display of the
    // commands.
    QObject::connect(&scan, &ScanControls::enableArchivePlayButton, commands, &ArchiveCommands::enablePlayButton);
    QObject::connect(&scan, &ScanControls::showArchivePreListening, commands, &ArchiveCommands::showPreListening);

    QObject::connect(grid, &ArchiveGrid::addToPlayerRequested, &form,
                     [&playlists, &pane](int player) { TitelzumPlayerHinzufuegen(playlists, pane, player); });
    if (MixerControls* mixer = form.mixerControls())
        QObject::connect(grid, &ArchiveGrid::focusMasterVolumeRequested, mixer, &MixerControls::focusMasterVolume);
    if (ArchivePlayTimer* timer = form.archivePlayTimer())
        QObject::connect(grid, &ArchiveGrid::plainRowChange, timer, &ArchivePlayTimer::holdCount);
    // The audio CD mode of deck 2 and the duplicate window are looked up at each request, not at
    // wiring, so the popup follows their present state. The window's pointer may be null, which
    // showArchivePopup accepts.
    QObject::connect(grid, &ArchiveGrid::popupRequested, &form, [&form, &menus, &pane] {
        showArchivePopup(menus, form.playlistControls(), pane, form.deckSet().deck(2).playsAudioCd(),
                         form.windows().duplicates.get());
    });

    // Connecting and marking belong together, so a new menu item should go through this helper
    // rather than a bare connect.
    const auto item = [&form, &menus](QAction* action, auto handler) {
        QObject::connect(action, &QAction::triggered, &form, handler);
        menus.markBuilt(action);
    };
    item(menus.TitelzumPlayer1hinzufuegen, [&playlists, &pane] { TitelzumPlayer1hinzufuegen_Click(playlists, pane); });
    item(menus.TitelzumPlayer2hinzufuegen, [&playlists, &pane] { TitelzumPlayer2hinzufuegen_Click(playlists, pane); });
    item(menus.TitelAufBeidePlayerVerteilen,
         [&playlists, &pane] { TitelAufBeidePlayerVerteilen_Click(playlists, pane); });
    // The pointers grid and commands are captured by value, since these local variables are gone
    // when the click comes. Capturing playlists and pane by reference is different: they refer to
    // the objects themselves, which outlast this function.
    item(menus.MAAlleTitelAuswaehlen, [grid] { grid->MAAlleTitelAuswaehlen(); });
    item(menus.TitelBearbeiten, [commands] { commands->ArchivTitelBearbeiten(true); });
    item(menus.GainTitel, [commands] { commands->ArchivTitelLautstaerkeAnpassen(); });
    item(menus.TitelMitKopfhoererVorhoeren, [commands] { commands->ArchivTitelVorhoeren(); });
    item(menus.TitelAusMusikarchivlLoeschen, [commands] { commands->MarkierteArchivTitelLoeschen(); });
    item(menus.EigenschaftenMusikarchiv, [&form, &pane] { EigenschaftenMusikarchiv(*pane.Data1, &form); });
    return commands;
}

} // namespace sonavi
