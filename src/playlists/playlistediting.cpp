/*
 * Handlers behind the playlist's keys, column headers and menu items, each changing rows through
 * the Playlist that controls hands out. The menu and column handlers work on the list numbered
 * AktiveListe, the key handlers on the list they are given, and a list that controls does not know
 * ends the call without effect. Rows count from 1, and a selected row of 0 means that none is
 * selected.
 */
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
    Playlist* playlist = controls.playlist(controls.AktiveListe);
    if (!playlist)
        return;
    // The direction belongs to the list, not to a column, so a click on another column flips it
    // too.
    playlist->setSortOrder(nextSortOrder(playlist->sortOrder()));
    // Columns count from 1 and sort keys from 0: column 1 sorts by key 0, column 5 by key 4.
    playlist->setSortKey(column - 1);
    playlist->setSorted(true);
}

void List_KeyDown(PlaylistControls& controls, int i, int key)
{
    PlaylistView* list = controls.list(i);
    // An empty list ignores Enter as well, so enterPressed is not emitted for it.
    if (!list || list->playlist().count() == 0)
        return;
    Playlist& playlist = list->playlist();
    const int selected = list->selectedRow();
    switch (key) {
    case Qt::Key_Delete:
        playlist.removeAt(selected);
        break;
    case Qt::Key_Left:
        // Covers both no selection (0) and the top row (1); neither has a row above to swap with.
        if (selected <= 1)
            return;
        playlist.swapRows(selected, selected - 1); // the selection follows its row
        break;
    case Qt::Key_Right:
        // The last row has the number count(): of 3 rows, row 3 cannot move down.
        if (selected == 0 || selected == playlist.count())
            return;
        playlist.swapRows(selected, selected + 1);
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
        list->playlist().removeAt(list->selectedRow());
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
    if (Playlist* playlist = controls.playlist(n)) {
        playlist->clear();
        controls.setCaption(n, {CaptionForm::Bare});
    }
}

void moveSelectedRows(PlaylistControls& controls, int from, int to)
{
    PlaylistView* source = controls.list(from);
    PlaylistView* target = controls.list(to);
    if (!source || !target || source == target)
        return;
    // The rows are taken before any is removed: a removal may move the selection on to the next row. They go over
    // in one step, and leave in one step per run of neighbours.
    Playlist& rows = source->playlist();
    const QList<int> selected = source->selectedRows();
    QList<PlaylistEntry> moved;
    moved.reserve(selected.size());
    for (int n : selected) {
        // A copy is changed here, so the source row stays as it was until it is removed.
        PlaylistEntry e = *rows.entry(n);
        e.Titel = trimBlanks(e.Titel);
        e.Sortierschluessel = newSortKey();
        moved.append(std::move(e));
    }
    target->playlist().appendRows(std::move(moved));
    // The row numbers in selected still fit, because the append went to the other list and nothing
    // has changed this one since they were read.
    rows.removeRowsAt(selected);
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
    Playlist& playlist = list->playlist();
    // Item 2 acts only on a row marked MarkNext; a row with another mark keeps it.
    if (item == 1)
        playlist.setMark(n, MarkNext);
    else if (item == 2 && playlist.mark(n) == MarkNext)
        playlist.setMark(n, MarkNextTakenBack);
    emit controls.focusMasterVolume();
}

void Shuffle_Click(PlaylistControls& controls)
{
    Playlist* playlist = controls.playlist(controls.AktiveListe);
    if (!playlist)
        return;
    // Sorting stays off while the keys are written, so that no row changes place under the loop's
    // row number.
    playlist->setSorted(false);
    for (int n = 1; n <= playlist->count(); ++n)
        playlist->setSubItem(n, SubSortierschluessel, newSortKey());
    playlist->setSortKey(SubSortierschluessel);
    playlist->setSorted(true);
}

} // namespace sonavi
