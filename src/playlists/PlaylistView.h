#pragma once
// List(1) and List(2): the playlist of a player, one row per title. Rows count from 1 in display order.
// Column 1 holds the title, columns 2 to 5 the sub items 1 to 4 (artist, play length, sort key, cue;
// only title and artist are shown); the row's hidden value is the file's full path, its small icon the
// mark, and the row last started is painted red.

#include <QTreeWidget>
#include <optional>

namespace sonavi {

// One row of a playlist.
struct PlaylistEntry {
    QString Titel;
    QString Interpret;
    QString Zeit;              // play length as text ("mm:ss" from the archive)
    QString Sortierschluessel; // "1" to "10000", or empty
    QString Cue;               // seconds as text, empty = no cue
    QString Pfad;              // the row's identity, compared as exact text

    bool operator==(const PlaylistEntry&) const = default;
};

// The row's small icon: images 1 to 3 of the image list.
enum RowMark { NoMark = 0, MarkPlaying = 1, MarkNext = 2, MarkNextTakenBack = 3 };

// The sub items by number (sub item 0 is the row's text).
enum SubItem { SubTitel = 0, SubInterpret = 1, SubZeit = 2, SubSortierschluessel = 3, SubCue = 4 };

class PlaylistView : public QTreeWidget {
    Q_OBJECT
public:
    // index: 1 for Player 1, 2 for Player 2.
    PlaylistView(int index, QWidget* parent = nullptr);

    int index() const { return index_; }

    int rowCount() const { return topLevelItemCount(); }
    // Row n (from 1); nullptr when there is no such row.
    QTreeWidgetItem* row(int n) const;
    std::optional<PlaylistEntry> entry(int n) const;
    // The hidden path of row n; empty when there is no such row.
    QString path(int n) const;
    void setPath(int n, const QString& path);
    // Sub item k (0 = the text) of row n; empty when there is no such row.
    QString subItem(int n, int k) const;
    void setSubItem(int n, int k, const QString& text);

    // The position of the selected row: the current row when it is selected (the row clicked last), else the
    // first selected row; 0 when no row is selected. Several rows may be selected (Shift, Ctrl).
    int selectedRow() const;
    // Makes row n the selected row; false when there is no such row.
    bool selectRow(int n);

    // Appends a row (without mark, in the list's own colour) and returns its position; with automatic
    // sorting on the row is sorted in.
    int addRow(const PlaylistEntry& entry);
    // Inserts a row at position n (the rows from n on move down); behind the last row when n is beyond it.
    int insertRow(int n, const PlaylistEntry& entry);
    // Removes row n; when it was the only selected row, the row that takes its place is selected.
    bool removeRow(int n);
    // The row at a point of the viewport; 0 over no row.
    int rowAt(const QPoint& pos) const;
    // The drop highlight: the row a drop would land on, 0 = none.
    int dropHighlight() const { return dropHighlight_; }
    void setDropHighlight(int n);
    void clearRows();

    int mark(int n) const;
    void setMark(int n, int mark);
    // The text colour of row n.
    QColor rowColor(int n) const;
    // The list's own text colour.
    QColor foreColor() const;
    // Row n becomes the playing row: mark 1, every row back to the list's colour, row n red.
    void markPlaying(int n);

    // The automatic sorting (the list view's Sorted property): while on, the rows stay sorted by the
    // sort column.
    bool sorted() const { return isSortingEnabled(); }
    void setSorted(bool on);
    // The sort column (0 to 4) and direction the automatic sorting uses; one direction for all columns.
    int sortKey() const { return sortKey_; }
    void setSortKey(int column) { sortKey_ = column; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    void setSortOrder(Qt::SortOrder order) { sortOrder_ = order; }

    static QIcon markIcon(int mark);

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
    void DragDrop(int index, const QPoint& pos);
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

private:
    void dragOver(QDragMoveEvent* event, int state);

    int index_;
    int sortKey_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    int dropHighlight_ = 0;
    QPoint pressPos_;
    bool rowPressed_ = false;
};

// Red of the playing row (colour value 255).
inline constexpr QRgb PlayingRowColour = 0xFFFF0000;

} // namespace sonavi
