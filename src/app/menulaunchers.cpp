/*
 * Carries out what the main menus ask for: showing the archive popup, letting a click handler see
 * an item's old mark, closing the other windows, and finding the position from which Auto DJ
 * starts. The functions keep nothing between calls and work on the objects handed to them.
 */
#include "app/menulaunchers.h"

#include "app/MenuControls.h"
#include "archive/archivecommands.h"
#include "archive/archivedatabases.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "archivetools/duplicatelist.h"
#include "archivetools/frmDoubletten.h"
#include "playlists/PlaylistControls.h"
#include "core/appinfo.h"
#include "core/seams.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace sonavi {

void showArchivePopup(MenuControls& menus, PlaylistControls* playlists, ArchivePane& pane, bool audioCdMode,
                      const frmDoubletten* duplicates)
{
    // The duplicate window's rows act on the grid's records: no popup while it lists some.
    if (duplicates && duplicates->rows->rowCount() > 0)
        return;
    const ArchiveGrid& grid = *pane.DataGrid2;
    // An unknown record count becomes 0, so the popup's items are then set as for an empty
    // archive.
    menus.enableArchivePopup(archivePopupStates(pane.Data1->recordCount().value_or(0) == 0,
                                                grid.AlleTitelAusgewaehlt == 1, grid.selectedRowCount(2) > 1,
                                                audioCdMode));
    MenMusikarchivOpening(menus.GainTitel);
    // The menu pops up as it is; its entry on the menu bar stays hidden meanwhile.
    SetMenuBitmaps(menus, playlists, QStringLiteral("xMenMusikarchiv"));
    // Without playlist controls no menu appears, yet the pictures are still set before and after.
    if (playlists)
        playlists->popup(menus.MenMusikarchiv);
    SetMenuBitmaps(menus, playlists);
}

void onClickBeforeToggle(QAction* item, QObject* context, std::function<void()> handler)
{
    item->setCheckable(true);
    // Clicking an unmarked item arrives with checked true, the mark goes back to false, and
    // handler reads false. A handler that wants the new state must set it itself. setChecked does
    // not emit triggered, so putting the mark back cannot start this again.
    QObject::connect(item, &QAction::triggered, context, [item, handler = std::move(handler)](bool checked) {
        item->setChecked(!checked);
        handler();
    });
}

void UnloadAllForms(QWidget* mainWindow)
{
    // The list is complete before the first close, and a QPointer turns null once its window is
    // deleted.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != mainWindow)
            windows.append(w);
    // A window's own closing may close others; those are skipped.
    for (const QPointer<QWidget>& w : windows)
        if (w)
            w->close();
}

std::optional<int> AutoDj_Click(const ArchiveView& data1, QWidget* parent)
{
    if (data1.recordCount().value_or(0) == 0) {
        seams().dialogs->messageBox(
            parent, QMessageBox::NoIcon, programName(),
            QStringLiteral("Sie müssen erst Titel zum Musikarchiv hinzufügen bevor Sie Auto DJ starten können"),
            QMessageBox::Ok, QMessageBox::Ok);
        return std::nullopt;
    }
    return data1.absolutePosition();
}

} // namespace sonavi
