#include "playlists/playlistediting.h"

#include "archive/messagewindow.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "playlists/playlistrows.h"

#include <QLabel>

namespace sonavi {

Qt::SortOrder nextSortOrder(Qt::SortOrder current)
{
    return current == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
}

void List_ColumnClick(PlaylistControls& controls, int column)
{
    PlaylistView* list = controls.list(controls.AktiveListe);
    if (!list)
        return;
    list->setSortOrder(nextSortOrder(list->sortOrder()));
    list->setSortKey(column - 1);
    list->setSorted(true);
}

void SwapListItems(PlaylistView& list, int a, int b)
{
    if (a == b || !list.row(a) || !list.row(b))
        return;
    // Moving the lower row above the upper one exchanges the two rows with all they hold.
    const int upper = std::min(a, b);
    const int lower = std::max(a, b);
    const bool sorting = list.isSortingEnabled();
    list.setSortingEnabled(false);
    QTreeWidgetItem* current = list.currentItem();
    const bool upperSelected = list.row(upper)->isSelected();
    const bool lowerSelected = list.row(lower)->isSelected();
    QTreeWidgetItem* upperItem = list.takeTopLevelItem(upper - 1);
    QTreeWidgetItem* lowerItem = list.takeTopLevelItem(lower - 2);
    list.insertTopLevelItem(upper - 1, lowerItem);
    list.insertTopLevelItem(lower - 1, upperItem);
    if (current == upperItem || current == lowerItem)
        list.setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    upperItem->setSelected(upperSelected);
    lowerItem->setSelected(lowerSelected);
    list.setSortingEnabled(sorting);
}

void List_KeyDown(PlaylistControls& controls, int i, int key)
{
    PlaylistView* list = controls.list(i);
    if (!list || list->rowCount() == 0)
        return;
    const int selected = list->selectedRow();
    switch (key) {
    case Qt::Key_Delete:
        list->removeRow(selected);
        break;
    case Qt::Key_Left:
        if (selected <= 1)
            return;
        SwapListItems(*list, selected, selected - 1);
        break;
    case Qt::Key_Right:
        if (selected == 0 || selected == list->rowCount())
            return;
        SwapListItems(*list, selected, selected + 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit controls.enterPressed(i);
        break;
    default:
        break;
    }
    showPositionCaption(controls, controls.AktiveListe);
}

void List_KeyUp(PlaylistControls& controls, int i)
{
    showPositionCaption(controls, i);
}

void MarkiertenTitelAusWiedergabelisteLoeschen_Click(PlaylistControls& controls)
{
    if (PlaylistView* list = controls.list(controls.AktiveListe))
        list->removeRow(list->selectedRow());
}

void AlleTitelAusWiedergabelisteLoeschen_Click(PlaylistControls& controls)
{
    const QString answer = askMessageWindow(controls.form(), QStringLiteral(" Achtung!"),
                                            QStringLiteral("Wollen Sie wirklich alle Titel der Wiedergabeliste löschen?"),
                                            true, true, false);
    if (answer != QLatin1String("Ja"))
        return;
    // The list named after the answer: the window may have been open while the pointer moved.
    const int n = controls.AktiveListe;
    if (PlaylistView* list = controls.list(n)) {
        list->clearRows();
        controls.caption(n)->setText(playerName(n));
    }
}

void moveSelectedRows(PlaylistControls& controls, int from, int to)
{
    PlaylistView* source = controls.list(from);
    PlaylistView* target = controls.list(to);
    if (!source || !target || source == target)
        return;
    // The rows are taken before any is removed: a removal may move the selection on to the next row.
    QList<QTreeWidgetItem*> selected;
    for (int n = 1; n <= source->rowCount(); ++n)
        if (source->row(n)->isSelected())
            selected.append(source->row(n));
    for (QTreeWidgetItem* item : selected) {
        const int n = source->indexOfTopLevelItem(item) + 1;
        PlaylistEntry e = *source->entry(n);
        e.Titel = trimBlanks(e.Titel);
        e.Sortierschluessel = newSortKey();
        target->addRow(e);
        source->removeRow(n);
    }
    rewriteCaption(controls, 1);
    rewriteCaption(controls, 2);
}

void TitelAlsNaechstes_Click(PlaylistControls& controls, int item)
{
    PlaylistView* list = controls.list(controls.AktiveListe);
    if (!list)
        return;
    const int n = list->selectedRow();
    if (n == 0)
        return;
    if (item == 1)
        list->setMark(n, MarkNext);
    else if (item == 2 && list->mark(n) == MarkNext)
        list->setMark(n, MarkNextTakenBack);
    emit controls.focusMasterVolume();
}

void Shuffle_Click(PlaylistControls& controls)
{
    PlaylistView* list = controls.list(controls.AktiveListe);
    if (!list)
        return;
    list->setSorted(false);
    for (int n = 1; n <= list->rowCount(); ++n)
        list->setSubItem(n, SubSortierschluessel, newSortKey());
    list->setSortKey(SubSortierschluessel);
    list->setSorted(true);
}

} // namespace sonavi
