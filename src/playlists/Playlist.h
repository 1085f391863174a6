#pragma once
// The playlist of one player: its rows in display order and the playing row. Rows count from 1 in
// this class's own functions, as the captions and PlayingRow count them; the item-model interface
// that the list view reads counts from 0, as Qt does. Column 0 holds the title, columns 1 to 4 the sub
// items 1 to 4 (artist, play length, sort key, cue); the path is the row's hidden value.

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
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

// What a row keeps of each text: the playlist database's field width. The path is never cut (a cut one would
// name another file).
inline constexpr int RowTextWidth = 200;
// The row as a list keeps it: every text but the path cut to RowTextWidth.
PlaylistEntry keptEntry(PlaylistEntry entry);

// The row's small icon: images 1 to 3 of the image list.
enum RowMark { NoMark = 0, MarkPlaying = 1, MarkNext = 2, MarkNextTakenBack = 3 };

// The sub items by number (sub item 0 is the row's text), which are also the columns.
enum SubItem { SubTitel = 0, SubInterpret = 1, SubZeit = 2, SubSortierschluessel = 3, SubCue = 4 };

// Red of the playing row (colour value 255).
inline constexpr QRgb PlayingRowColour = 0xFFFF0000;

class Playlist : public QAbstractTableModel {
    Q_OBJECT
public:
    // The model roles beyond Qt's own: the row's mark (RowMark) and its path.
    enum Role { MarkRole = Qt::UserRole + 1, PathRole };
    static constexpr int ColumnCount = 5;

    // player: 1 for Player 1, 2 for Player 2.
    explicit Playlist(int player, QObject* parent = nullptr);

    int player() const { return player_; }

    int count() const { return static_cast<int>(rows_.size()); }
    // Row n; none when there is no such row.
    std::optional<PlaylistEntry> entry(int n) const;
    // All rows in order.
    QList<PlaylistEntry> entries() const;
    // The path of row n; empty when there is no such row.
    QString path(int n) const;
    void setPath(int n, const QString& path);
    // Sub item k (0 = the text) of row n; empty when there is no such row.
    QString subItem(int n, int k) const;
    void setSubItem(int n, int k, const QString& text);

    // Appends a row (without mark) and returns its position; with automatic sorting on the row is
    // sorted in. Every row a list takes is cut as keptEntry cuts it.
    int append(const PlaylistEntry& entry);
    // Appends rows in their order in one step: one insert and, with automatic sorting on, one sort.
    void appendRows(QList<PlaylistEntry> entries);
    // Inserts a row at position n (the rows from n on move down); behind the last row when n is beyond it.
    int insertAt(int n, const PlaylistEntry& entry);
    // Removes row n; false when there is no such row.
    bool removeAt(int n);
    // Removes the rows at the given positions (any order; positions without a row are passed over), one
    // removal per run of neighbouring rows.
    void removeRowsAt(QList<int> rows);
    void clear();
    // Exchanges two rows with all they hold (mark and the playing row go along); a sorted list sorts
    // them back.
    void swapRows(int a, int b);

    int mark(int n) const;
    void setMark(int n, int mark);

    // The row last started on the player, painted red; 0 = none. It stays with its row when rows move.
    int playingRow() const { return playing_; }
    // Row n becomes the playing row and gets mark 1 (the marks of other rows stay).
    void markPlaying(int n);

    // A number that names row n for as long as the row exists, whatever moves; 0 for no row.
    quint64 rowId(int n) const;
    // The row named by id; 0 when it is gone.
    int rowOf(quint64 id) const;
    // How many rows hold path (exact text).
    int pathCount(const QString& path) const;

    // The automatic sorting: while on, the rows stay sorted by the sort column's texts, compared as
    // they stand (one direction for all columns).
    bool sorted() const { return sorted_; }
    void setSorted(bool on);
    int sortKey() const { return sortKey_; }
    void setSortKey(int column) { sortKey_ = column; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    void setSortOrder(Qt::SortOrder order) { sortOrder_ = order; }

    // The item model the view reads.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The playing row changed to row (0 = none), by a start or because its row moved or went.
    void playingRowChanged(int row);
    // The automatic sorting was switched, or its column or direction applied.
    void sortingChanged();

private:
    struct Row {
        PlaylistEntry entry;
        int mark = NoMark;
        quint64 id = 0;
    };

    bool has(int n) const { return n >= 1 && n <= count(); }
    void rowChanged(int n);
    // The row indexes by id and the path counts, built when first asked for: rows_ changes keep them or
    // drop the id index (a move of rows renumbers them).
    void rowsMoved() { rowIndex_.reset(); }
    void countPath(const QString& path, int delta);
    void setPlaying(int n);
    // Re-sorts the rows while the automatic sorting is on, keeping equal rows in their order.
    void sortRows();

    int player_;
    QList<Row> rows_;
    int playing_ = 0;
    quint64 nextId_ = 1;
    mutable std::optional<QHash<quint64, int>> rowIndex_;
    mutable std::optional<QHash<QString, int>> pathCounts_;
    bool sorted_ = false;
    int sortKey_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace sonavi
