#pragma once
// DataGrid2: the archive grid over Data1 with its twelve configurable columns, the column layout it
// keeps in "mp3tabelle.dll" and the settings sections MA0 to MA11, the double click that hands the
// current title to Player 1's playlist, and the drag feedback over it.

#include "archive/archivefields.h"
#include "archive/playlistseam.h"

#include <QList>
#include <QPoint>
#include <QTableView>
#include <optional>

class QMimeData;

namespace sonavi {

class ArchiveTableModel;
class ArchiveView;
struct Config;

struct ArchiveGridColumn {
    QString caption;
    std::optional<Field> field; // none: a data field that names no field of Daten
    double width = 500;         // twips
    bool visible = true;
};

inline constexpr int ArchiveGridColumnCount = 12;
inline constexpr double DefaultRowHeight = 220; // twips


// The default column set (widths of columns 8 to 11 are the grid's default of 500 twips).
QList<ArchiveGridColumn> defaultArchiveGridColumns();

struct ArchiveGridLayout {
    QList<ArchiveGridColumn> columns;
    double rowHeight = DefaultRowHeight;
};
// The layout at start: from the settings sections MA0 to MA11 when [MA11] holds a caption other than
// "Fehler", else the default columns with the widths and row height of "mp3tabelle.dll".
ArchiveGridLayout readArchiveGridLayout(const Config& settings);

class ArchiveGrid : public QTableView {
    Q_OBJECT
public:
    ArchiveGrid(ArchiveView& data1, Config& settings, QWidget* parent = nullptr);

    ArchiveView& data1() const { return data1_; }
    // The playlists that the grid's titles are added and dragged to; the stand-in until some are handed in
    // (nullptr: the stand-in again).
    ArchivePlaylists& playlists() const { return playlists_ ? *playlists_ : standIn_; }
    void setPlaylists(ArchivePlaylists* playlists) { playlists_ = playlists; }
    ArchiveTableModel* archiveModel() const { return model_; }

    void setArchiveColumns(const QList<ArchiveGridColumn>& columns);
    void setFontPointSize(int points);
    QList<ArchiveGridColumn> archiveColumns() const { return columns_; }
    void setColumnCaption(int column, const QString& caption);
    QString columnCaption(int column) const;
    void setColumnVisible(int column, bool visible);
    double rowHeightTwips() const { return rowHeight_; }
    void setRowHeightTwips(double twips);
    void applyLayout(const ArchiveGridLayout& layout);

    // SelBookmarks: the record numbers of the selected rows in the order they were selected.
    QList<qint64> selectedBookmarks() const;
    // The same rows by their place in the record set (from 0): no search for a record number.
    QList<int> selectedRows() const;
    // How many rows are selected, counted up to limit: none, one or several is told without a walk over every row.
    int selectedRowCount(int limit) const;

    // 1 after "Alle Titel auswählen" until the next left click in the grid or add-to-player command.
    int AlleTitelAusgewaehlt = 0;
    // -1 while Shift or Ctrl is held in the grid: a row change then only extends the selection.
    int ShiftStrgGedrueckt = 0;
    // 1 while the pointer is over the current row (or the row just became current): only then does a left
    // press drag the title. Moving off the row, a scroll and the wheel disarm it.
    int MausAufAktuellerZeile = 0;
    // The row of the last plain row change; -1 before the first.
    int ArchivGridZeile = -1;

    // The tooltip of the column header under x (viewport pixels of the header): both buttons for a
    // category column, only the left one for the others; none while the category tree is shown.
    QString headerToolTipAt(int x) const;

    // "Alle Titel auswählen": highlights every row and sets AlleTitelAusgewaehlt.
    void MAAlleTitelAuswaehlen();
    // Writes "mp3tabelle.dll" and the settings sections MA0 to MA11 (in one save of the settings file);
    // runs after every column resize. Both are written beside the window (filewrites.h): a failure is named once the
    // writes are done; false only where a value cannot be stored.
    bool SaveArchiveGridLayout();
    // The double click: hands the current title to Player 1's playlist.
    void ArchiveGrid_AddToPlaylist();
    // The start of a drag of the current title: the playlists learn it (DragQuelle 3, the floating window
    // with "title - artist") and the drag's data is returned; nullptr without a current record.
    QMimeData* ArchiveGrid_StartDrag();

signals:
    // Enter, the left and right arrows and "V" in the grid.
    void preListenRequested();
    void addToPlayerRequested(int player);
    void headphoneRequested();
    // A right press on a row: the popup menu at globalPos.
    void popupRequested(const QPoint& globalPos);
    // A middle press: the master volume takes the focus.
    void focusMasterVolumeRequested();
    // The user made another row current without Shift or Ctrl held.
    void plainRowChange(int row);
    // The current row moved on the screen (a row change or a scroll).
    void currentRowMoved();
    // A right release over the header of column; the value picker hides on any other release, a row
    // change and the focus loss.
    void valuePickerRequested(int column);
    void valuePickerHidden();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The pixel width column is shown at, and the height a row of text needs in the grid's font.
    int shownColumnWidth(int column) const;
    int textRowHeight() const;
    void showRowsAndColumns();
    void followCurrentRecord(int row);
    void currentRowChangedByUser(int row);
    bool categoryTreeShown() const;
    void columnResized(int column, int oldSize, int newSize);

    ArchiveView& data1_;
    Config& settings_;
    ArchiveTableModel* model_;
    QList<ArchiveGridColumn> columns_;
    double rowHeight_ = DefaultRowHeight;
    bool applying_ = false;
    // A left press while MausAufAktuellerZeile is 1 arms the drag of the current title; moving starts it.
    bool dragArmed_ = false;
    QPoint pressPos_;
    bool following_ = false;
    ArchivePlaylists* playlists_ = nullptr;
    mutable NoArchivePlaylists standIn_;
};

// "Eigenschaften" of the menu "Musikarchiv": the number of titles of the current query.
void EigenschaftenMusikarchiv(const ArchiveView& data1, QWidget* parent = nullptr);

} // namespace sonavi
