#pragma once
// List(1) and List(2): the view of a player's playlist (the Playlist model). Rows count from 1 in
// display order. Only title and artist are shown; the row's small icon is its mark, and the model's
// playing row is painted red. What the view keeps is view state: the selection and the drop highlight.

#include "archive/archivefields.h"
#include "playlists/Playlist.h"

#include <QTreeView>

namespace sonavi {

class PlaylistView : public QTreeView {
    Q_OBJECT
public:
    // index: 1 for Player 1, 2 for Player 2; the view shows playlist.
    PlaylistView(int index, Playlist& playlist, QWidget* parent = nullptr);

    int index() const { return index_; }
    Playlist& playlist() const { return playlist_; }

    // The position of the selected row: the current row when it is selected (the row clicked last), else the
    // first selected row; 0 when no row is selected. Several rows may be selected (Shift, Ctrl).
    int selectedRow() const;
    // All selected rows, from the top.
    QList<int> selectedRows() const;
    bool isRowSelected(int n) const;
    // Makes row n the selected row; false when there is no such row.
    bool selectRow(int n);
    // Adds row n to the selection or takes it out of it.
    void setRowSelected(int n, bool selected);
    // The row at a point of the viewport; 0 over no row.
    int rowAt(const QPoint& pos) const;
    // The rectangle of row n in the viewport (empty without the row).
    QRect rowRect(int n) const;
    void scrollToRow(int n, QAbstractItemView::ScrollHint hint = EnsureVisible);
    // The drop highlight: the row a drop would land on, 0 = none.
    int dropHighlight() const { return dropHighlight_; }
    void setDropHighlight(int n);

    // The text colour row n is painted in.
    QColor rowColor(int n) const;
    // The list's own text colour.
    QColor foreColor() const;

signals:
    // The list's mouse events, with the list's index.
    void Click(int index);
    void DblClick(int index);
    void MouseUp(int index, Qt::MouseButton button, const QPoint& pos);
    void MouseMove(int index, const QPoint& pos);
    void KeyDown(int index, int key);
    void KeyUp(int index, int key);
    void MouseDown(int index, Qt::MouseButton button, const QPoint& pos);
    void DragOver(int index, const QPoint& pos, int state);
    // An archive title dropped, with the record it carries.
    void DragDrop(int index, const QPoint& pos, const ArchiveRecord& record);
    void OLEDragDrop(int index, const QPoint& pos);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void dragOver(QDragMoveEvent* event, int state);
    void showSortIndicator();
    void rowsAboutToGo(int first, int last);

    int index_;
    Playlist& playlist_;
    int dropHighlight_ = 0;
    // The rows removed last held the whole selection: the row taking their place becomes selected.
    bool reselect_ = false;
    QPoint pressPos_;
    bool rowPressed_ = false;
};

} // namespace sonavi
