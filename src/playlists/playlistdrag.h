#pragma once
// Drag and drop on the playlists: archive titles dropped into a list at the highlighted row, rows moved
// within their list or to the other one, the floating label frmDragDrop beside the pointer and the
// auto-scroll timer Timer11 at a list's edges. Only the program's own drags are taken.

#include "archive/playlistseam.h"

#include <QPoint>
#include <QString>

class QMimeData;

namespace sonavi {

class PlaylistControls;
class PlaylistView;

// The drag format of a playlist row (the archive's is ArchiveTitleMime).
inline constexpr char PlaylistRowMime[] = "application/x-sonavi-playlist-row";

// Whether a drop of this data may end on a playlist.
bool isOwnDrag(const QMimeData* data);

enum DragState { DragEnter = 0, DragLeave = 1, DragOverList = 2 };

// MouseDown of List(i): DragQuelle becomes i; the left button on a row prepares the drag label.
void List_MouseDown(PlaylistControls& controls, int i, Qt::MouseButton button, const QPoint& pos);
// A drag over List(i) (pos in the list's viewport).
void List_DragOver(PlaylistControls& controls, int i, const QPoint& pos, DragState state);
// An archive title dropped on List(i): one new row from the record the drag carried.
void List_DragDrop(PlaylistControls& controls, int i, const QPoint& pos, const ArchiveRecord& record);
// A playlist row dropped on List(i): moved from List(DragQuelle).
void List_OLEDragDrop(PlaylistControls& controls, int i, const QPoint& pos);
// One tick of Timer11 on List(AktiveListe).
void Timer11_Timer(PlaylistControls& controls);

// The first visible row (0 without rows) and the number of rows that fit the visible area.
int firstVisibleRow(const PlaylistView& list);
int LvwRowsPerPage(const PlaylistView& list);
// Scrolls the list by rows (negative: up).
void LvwScrollRows(PlaylistView& list, int rows);

} // namespace sonavi
