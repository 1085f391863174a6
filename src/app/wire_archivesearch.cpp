/*
 * Creates the archive's search pane and connects it to the grid's value picker signals and to the
 * search menu item.
 */
#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archivesearchpane.h"
#include "archive/frmSuchen.h"
#include "app/MenuControls.h"

#include <QAction>
#include <QFrame>

namespace sonavi {

ArchiveSearch* wireArchiveSearch(Form1& form)
{
    ArchivePane* pane = form.archivePane();
    MenuControls* menus = form.menuControls();
    // Left before anything is created, so no half-connected pane can remain; the caller has to
    // expect a null result.
    if (!pane || !menus)
        return nullptr;
    auto* search = new ArchiveSearch(&form, form.Frame4, *pane);
    QObject::connect(pane->DataGrid2, &ArchiveGrid::valuePickerRequested, search, &ArchiveSearch::openValuePicker);
    QObject::connect(pane->DataGrid2, &ArchiveGrid::valuePickerHidden, search, &ArchiveSearch::closeValuePicker);
    // The pane is both context and capture, so its deletion also ends this connection.
    QObject::connect(menus->Suchen, &QAction::triggered, search, [search] { frmSuchen::Suchen_Click(*search); });
    menus->markBuilt(menus->Suchen);
    return search;
}

} // namespace sonavi
