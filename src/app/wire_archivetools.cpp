#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivepane.h"
#include "archivetools/frmDoubletten.h"
#include "archivetools/frmPrint.h"
#include "archivetools/playlistprint.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "shell/MenuControls.h"

#include <QAction>

namespace sonavi {

namespace {

// The rows of playlist list as the printout takes them.
QList<PlaylistPrintRow> playlistPrintRows(const PlaylistControls& playlists, int list)
{
    QList<PlaylistPrintRow> rows;
    const PlaylistView* view = playlists.list(list);
    if (!view)
        return rows;
    for (int n = 1; n <= view->rowCount(); ++n)
        if (const std::optional<PlaylistEntry> entry = view->entry(n))
            rows.append({entry->Titel, entry->Interpret, entry->Zeit, entry->Pfad});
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
