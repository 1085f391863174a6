/*
 * Carries a drag over the playlists from mouse press to drop. The handlers share their state
 * through PlaylistControls and the views: the press stores the source in DragQuelle, each move
 * over a list sets AktiveListe and the drop highlight, Timer11 scrolls by these two, and the drop
 * turns the highlight into the insert position before clearing it.
 */
#include "playlists/playlistdrag.h"

#include "core/twips.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "playlists/dropposition.h"
#include "playlists/playlistrows.h"

#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QTimer>

namespace sonavi {

bool isOwnDrag(const QMimeData* data)
{
    return data
           && (data->hasFormat(QLatin1String(PlaylistRowMime)) || data->hasFormat(QLatin1String(ArchiveTitleMime)));
}

int firstVisibleRow(const PlaylistView& list)
{
    // The floor of 1 covers a point that hits no row although the list has some.
    return list.playlist().count() == 0 ? 0 : std::max(1, list.rowAt(QPoint(1, 1)));
}

int LvwRowsPerPage(const PlaylistView& list)
{
    // Row 1 stands for the height of all rows. A partly visible row is not counted: 200 pixels at
    // 18 each give 11. Without a height the result is 0, which avoids a division by zero.
    const int height = list.rowRect(1).height();
    return height > 0 ? list.viewport()->height() / height : 0;
}

void LvwScrollRows(PlaylistView& list, int rows)
{
    const int count = list.playlist().count();
    if (count == 0)
        return;
    // The target stays within the list: from row 1, a step of -1 gives 0 and is raised to 1. The
    // empty list has returned before, since clamp needs a lower bound not above the upper.
    list.scrollToRow(std::clamp(firstVisibleRow(list) + rows, 1, count), QAbstractItemView::PositionAtTop);
}

void List_MouseDown(PlaylistControls& controls, int i, Qt::MouseButton button, const QPoint& pos)
{
    PlaylistView* list = controls.list(i);
    if (!list)
        return;
    // Set for every button and also beside the rows, before the tests that concern only the label.
    controls.DragQuelle = i;
    if (button != Qt::LeftButton)
        return;
    const int n = list->rowAt(pos);
    if (n == 0)
        return;
    const Playlist& playlist = list->playlist();
    controls.loadDragWindow(playlist.subItem(n, SubTitel) + QStringLiteral(" - ") + playlist.subItem(n, SubInterpret));
}

void List_DragOver(PlaylistControls& controls, int i, const QPoint& pos, DragState state)
{
    PlaylistView* list = controls.list(i);
    if (!list)
        return;
    if (state == DragLeave) {
        controls.Timer11->stop();
        // Hidden, not unloaded, so that the label can be shown again when the drag comes back over
        // a list.
        if (controls.frmDragDrop)
            controls.frmDragDrop->hide();
        return;
    }
    controls.AktiveListe = i;
    const int h = list->rowAt(pos);
    list->setDropHighlight(h);
    if (QWidget* window = controls.frmDragDrop) {
        window->show();
        // Beside the pointer; without a highlighted row the label keeps its height.
        const QPoint global = list->viewport()->mapToGlobal(pos);
        int top = window->y();
        if (h > 0)
            top = list->viewport()->mapToGlobal(list->rowRect(h).topLeft()).y();
        window->move(global.x() + twipsToPixels(240), top);
    }
    if (autoScrollWanted(firstVisibleRow(*list), LvwRowsPerPage(*list), h))
        controls.Timer11->start();
}

// Decides anew at each tick from the current highlight, so a tick with the highlight away from the
// edges can pass without scrolling.
void Timer11_Timer(PlaylistControls& controls)
{
    PlaylistView* list = controls.list(controls.AktiveListe);
    if (!list)
        return;
    const int h = list->dropHighlight();
    if (autoScrollStep(firstVisibleRow(*list), LvwRowsPerPage(*list), h) == 1) {
        LvwScrollRows(*list, 1);
        QApplication::processEvents();
    }
    // The first visible row is asked again, as the step above may have scrolled; h is still the
    // highlight from the start of the tick.
    if (h > 0 && firstVisibleRow(*list) == h) {
        LvwScrollRows(*list, -1);
        QApplication::processEvents();
    }
}

void List_DragDrop(PlaylistControls& controls, int i, const QPoint& pos, const ArchiveRecord& record)
{
    // Timer and label are ended before the tests, so a drop that inserts nothing leaves neither
    // behind.
    controls.Timer11->stop();
    controls.unloadDragWindow();
    PlaylistView* list = controls.list(i);
    if (!list || controls.DragQuelle != 3)
        return;
    // The dragged record as it stands, untrimmed.
    Playlist& playlist = list->playlist();
    playlist.insertAt(dropInsertPosition(list->dropHighlight(), playlist.count()), entryFromArchive(record));
    // Looked up after the insert: the selection goes to the row now under the pointer.
    list->selectRow(list->rowAt(pos));
    list->setDropHighlight(0);
}

void List_OLEDragDrop(PlaylistControls& controls, int i, const QPoint& pos)
{
    controls.Timer11->stop();
    controls.unloadDragWindow();
    PlaylistView* target = controls.list(i);
    PlaylistView* source = controls.list(controls.DragQuelle);
    if (!target || !source)
        return;
    Playlist& to = target->playlist();
    Playlist& from = source->playlist();
    // The row that moves is the one selected in the source list, not one carried by the drag.
    const int s = source->selectedRow();
    if (s > 0) {
        const int h = target->dropHighlight();
        // Title, path, artist, play length, sort key and cue go along; mark and colour stay behind.
        const PlaylistEntry moved = *from.entry(s);
        const int at = dropInsertPosition(h, to.count());
        if (source == target) {
            // Worked out before the insert, while count() is still the number of rows without the
            // copy.
            const int lands = rowMovedWithinList(s, h, to.count());
            to.insertAt(at, moved);
            // The copy goes in first, so an original at or below it has slipped down by one. With
            // s = 4 and at = 2 the original is now row 5; with s = 2 and at = 5 it is still row 2.
            to.removeAt(at <= s ? s + 1 : s);
            if (target->rowAt(pos) > 0)
                target->selectRow(lands);
        } else {
            to.insertAt(at, moved);
            from.removeAt(s);
            target->selectRow(target->rowAt(pos));
        }
    }
    // Reached without a selected row too, so the highlight does not outlast the drop.
    target->setDropHighlight(0);
}

} // namespace sonavi
