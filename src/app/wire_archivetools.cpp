#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivepane.h"
#include "archivetools/frmDoubletten.h"
#include "archivetools/frmPrint.h"
#include "archivetools/playlistprint.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"
#include "app/MenuControls.h"

#include <QAction>

namespace sonavi {

namespace {

// The rows of playlist list as the printout takes them.
QList<PlaylistPrintRow> playlistPrintRows(const PlaylistControls& playlists, int list)
{
    QList<PlaylistPrintRow> rows;
    if (const Playlist* playlist = playlists.playlist(list))
        for (const PlaylistEntry& entry : playlist->entries())
            rows.append({entry.Titel, entry.Interpret, entry.Zeit, entry.Pfad});
    return rows;
}

} // namespace

void wireArchiveTools(Form1& form)
{
    MenuControls& menus = *form.menuControls();
    ArchivePane* pane = form.archivePane();
    PlaylistControls& playlists = *form.playlistControls();
    QObject::connect(menus.SucheDoubletten, &QAction::triggered, &form,
                     [&form, pane] { frmDoubletten::showWindow(*pane->Data1, &form); });
    menus.markBuilt(menus.SucheDoubletten);
    QObject::connect(menus.MADrucken, &QAction::triggered, &form,
                     [&form, pane] { frmPrint::showWindow(*pane->Data1, &form); });
    menus.markBuilt(menus.MADrucken);
    QObject::connect(playlists.WLDrucken, &QAction::triggered, &form, [&form, &playlists] {
        WLDrucken_Click(&form, playlistPrintRows(playlists, playlists.AktiveListe), playlists.AktiveListe);
    });
}

} // namespace sonavi
