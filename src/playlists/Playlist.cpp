#include "playlists/Playlist.h"

#include "archive/archivefields.h"

#include <QBrush>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <numeric>

namespace sonavi {

namespace {

// The mark pictures: 1 a green play triangle, 2 a blue "next" arrow (both 12 x 16), 3 blank.
QPixmap paintMark(int mark)
{
    if (mark == MarkNextTakenBack) {
        QPixmap blank(1, 1);
        blank.fill(Qt::transparent);
        return blank;
    }
    QPixmap pixmap(12, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    if (mark == MarkPlaying) {
        shape.moveTo(2, 3);
        shape.lineTo(11, 8);
        shape.lineTo(2, 13);
        shape.closeSubpath();
        painter.setPen(QPen(QColor(0, 90, 0), 1));
        painter.setBrush(QColor(40, 190, 40));
    } else {
        shape.moveTo(1, 3);
        shape.lineTo(6, 8);
        shape.lineTo(1, 13);
        shape.closeSubpath();
        shape.moveTo(6, 3);
        shape.lineTo(11, 8);
        shape.lineTo(6, 13);
        shape.closeSubpath();
        painter.setPen(QPen(QColor(0, 40, 120), 1));
        painter.setBrush(QColor(60, 120, 230));
    }
    painter.drawPath(shape);
    return pixmap;
}

QIcon markIcon(int mark)
{
    if (mark < MarkPlaying || mark > MarkNextTakenBack)
        return {};
    static QIcon icons[4];
    if (icons[mark].isNull())
        icons[mark] = QIcon(paintMark(mark));
    return icons[mark];
}

const QString& field(const PlaylistEntry& e, int k)
{
    switch (k) {
    case SubInterpret:
        return e.Interpret;
    case SubZeit:
        return e.Zeit;
    case SubSortierschluessel:
        return e.Sortierschluessel;
    case SubCue:
        return e.Cue;
    default:
        return e.Titel;
    }
}

QString& field(PlaylistEntry& e, int k)
{
    return const_cast<QString&>(field(std::as_const(e), k));
}

} // namespace

PlaylistEntry keptEntry(PlaylistEntry entry)
{
    for (int k = SubTitel; k <= SubCue; ++k) {
        QString& text = field(entry, k);
        if (text.size() > RowTextWidth)
            text = leftChars(text, RowTextWidth);
    }
    return entry;
}

Playlist::Playlist(int player, QObject* parent)
    : QAbstractTableModel(parent)
    , player_(player)
{
    setObjectName(QStringLiteral("Playlist(%1)").arg(player));
}

std::optional<PlaylistEntry> Playlist::entry(int n) const
{
    if (!has(n))
        return std::nullopt;
    return rows_.at(n - 1).entry;
}

QList<PlaylistEntry> Playlist::entries() const
{
    QList<PlaylistEntry> all;
    all.reserve(rows_.size());
    for (const Row& row : rows_)
        all.append(row.entry);
    return all;
}

QString Playlist::path(int n) const
{
    return has(n) ? rows_.at(n - 1).entry.Pfad : QString();
}

void Playlist::setPath(int n, const QString& path)
{
    if (!has(n))
        return;
    countPath(rows_[n - 1].entry.Pfad, -1);
    rows_[n - 1].entry.Pfad = path;
    countPath(path, 1);
    rowChanged(n);
}

QString Playlist::subItem(int n, int k) const
{
    return has(n) && k >= 0 && k < ColumnCount ? field(rows_.at(n - 1).entry, k) : QString();
}

void Playlist::setSubItem(int n, int k, const QString& text)
{
    if (!has(n) || k < 0 || k >= ColumnCount)
        return;
    field(rows_[n - 1].entry, k) = leftChars(text, RowTextWidth);
    rowChanged(n);
    sortRows();
}

int Playlist::append(const PlaylistEntry& entry)
{
    return insertAt(count() + 1, entry);
}

void Playlist::appendRows(QList<PlaylistEntry> entries)
{
    if (entries.isEmpty())
        return;
    const int first = count();
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    // Grown by half at least: a list filled step by step is moved a few times, not at every step.
    if (rows_.capacity() < first + entries.size())
        rows_.reserve(std::max(first + entries.size(), rows_.capacity() * 3 / 2));
    for (PlaylistEntry& entry : entries) {
        const quint64 id = nextId_++;
        if (rowIndex_)
            rowIndex_->insert(id, count());
        countPath(entry.Pfad, 1);
        rows_.append(Row {keptEntry(std::move(entry)), NoMark, id});
    }
    endInsertRows();
    sortRows();
}

int Playlist::insertAt(int n, const PlaylistEntry& entry)
{
    const int at = std::clamp(n - 1, 0, count());
    const quint64 id = nextId_++;
    beginInsertRows({}, at, at);
    rows_.insert(at, Row {keptEntry(entry), NoMark, id});
    if (at == count() - 1 && rowIndex_)
        rowIndex_->insert(id, at);
    else
        rowsMoved();
    countPath(entry.Pfad, 1);
    endInsertRows();
    if (playing_ > at)
        setPlaying(playing_ + 1);
    if (!sorted_)
        return at + 1;
    sortRows();
    return rowOf(id);
}

bool Playlist::removeAt(int n)
{
    if (!has(n))
        return false;
    removeRowsAt({n});
    return true;
}

void Playlist::removeRowsAt(QList<int> rows)
{
    rows.removeIf([this](int n) { return !has(n); });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the bottom, a run of neighbours at a time: the positions above stay as they are.
    for (qsizetype last = rows.size() - 1; last >= 0;) {
        qsizetype first = last;
        while (first > 0 && rows[first - 1] == rows[first] - 1)
            --first;
        const int top = rows[first];
        const int bottom = rows[last];
        beginRemoveRows({}, top - 1, bottom - 1);
        for (int n = top; n <= bottom; ++n)
            countPath(rows_.at(n - 1).entry.Pfad, -1);
        rows_.remove(top - 1, bottom - top + 1);
        rowsMoved();
        endRemoveRows();
        if (playing_ >= top && playing_ <= bottom)
            setPlaying(0);
        else if (playing_ > bottom)
            setPlaying(playing_ - (bottom - top + 1));
        last = first - 1;
    }
}

void Playlist::clear()
{
    beginResetModel();
    rows_.clear();
    rowIndex_.reset();
    pathCounts_.reset();
    endResetModel();
    setPlaying(0);
}

void Playlist::swapRows(int a, int b)
{
    if (a == b || !has(a) || !has(b))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& old : before) {
        const int r = old.row() == a - 1 ? b - 1 : old.row() == b - 1 ? a - 1 : old.row();
        after.append(createIndex(r, old.column()));
    }
    rows_.swapItemsAt(a - 1, b - 1);
    rowsMoved();
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    if (playing_ == a)
        setPlaying(b);
    else if (playing_ == b)
        setPlaying(a);
    sortRows();
}

int Playlist::mark(int n) const
{
    return has(n) ? rows_.at(n - 1).mark : NoMark;
}

void Playlist::setMark(int n, int mark)
{
    if (!has(n))
        return;
    rows_[n - 1].mark = mark;
    rowChanged(n);
}

void Playlist::markPlaying(int n)
{
    if (!has(n))
        return;
    setMark(n, MarkPlaying);
    const int before = playing_;
    setPlaying(n);
    if (before != 0 && before != n)
        rowChanged(before);
    rowChanged(n);
}

quint64 Playlist::rowId(int n) const
{
    return has(n) ? rows_.at(n - 1).id : 0;
}

int Playlist::rowOf(quint64 id) const
{
    if (!rowIndex_) {
        rowIndex_.emplace();
        rowIndex_->reserve(count());
        for (int r = 0; r < count(); ++r)
            rowIndex_->insert(rows_.at(r).id, r);
    }
    const auto found = rowIndex_->constFind(id);
    return found == rowIndex_->cend() ? 0 : found.value() + 1;
}

int Playlist::pathCount(const QString& path) const
{
    if (!pathCounts_) {
        pathCounts_.emplace();
        pathCounts_->reserve(count());
        for (const Row& row : rows_)
            ++(*pathCounts_)[row.entry.Pfad];
    }
    return pathCounts_->value(path);
}

void Playlist::countPath(const QString& path, int delta)
{
    if (!pathCounts_)
        return;
    const auto found = pathCounts_->find(path);
    if (found == pathCounts_->end())
        pathCounts_->insert(path, delta);
    else if ((found.value() += delta) == 0)
        pathCounts_->erase(found);
}

void Playlist::setSorted(bool on)
{
    sorted_ = on;
    sortRows();
    emit sortingChanged();
}

void Playlist::sortRows()
{
    if (!sorted_ || count() < 2)
        return;
    const int key = std::clamp(sortKey_, 0, ColumnCount - 1);
    QList<int> order(count());
    std::iota(order.begin(), order.end(), 0);
    // Texts compared as they stand, without regard to the locale; equal rows keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const int c = field(rows_.at(x).entry, key).compare(field(rows_.at(y).entry, key));
        return sortOrder_ == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    if (std::is_sorted(order.begin(), order.end()))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> newRowOf(count());
    QList<Row> sortedRows;
    sortedRows.reserve(count());
    for (int r = 0; r < count(); ++r) {
        newRowOf[order.at(r)] = r;
        sortedRows.append(rows_.at(order.at(r)));
    }
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& old : before)
        after.append(createIndex(newRowOf.at(old.row()), old.column()));
    rows_ = std::move(sortedRows);
    rowsMoved();
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    if (playing_ != 0)
        setPlaying(newRowOf.at(playing_ - 1) + 1);
}

void Playlist::rowChanged(int n)
{
    emit dataChanged(index(n - 1, 0), index(n - 1, ColumnCount - 1));
}

void Playlist::setPlaying(int n)
{
    if (playing_ == n)
        return;
    playing_ = n;
    emit playingRowChanged(n);
}

int Playlist::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

int Playlist::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant Playlist::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row& row = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return field(row.entry, index.column());
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(markIcon(row.mark)) : QVariant();
    case Qt::ForegroundRole:
        return index.row() + 1 == playing_ ? QVariant(QBrush(QColor::fromRgb(PlayingRowColour))) : QVariant();
    case MarkRole:
        return row.mark;
    case PathRole:
        return row.entry.Pfad;
    default:
        return {};
    }
}

QVariant Playlist::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case SubTitel:
        return QStringLiteral("Titel");
    case SubInterpret:
        return QStringLiteral("Interpret");
    case SubZeit:
        return QStringLiteral("Zeit");
    case SubSortierschluessel:
        // The two lists were designed with differently spelt headers of the hidden sort column.
        return player_ == 1 ? QStringLiteral("Sortierschlüssel") : QStringLiteral("Sortierschluessel");
    case SubCue:
        return QStringLiteral("Cue");
    default:
        return {};
    }
}

Qt::ItemFlags Playlist::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

} // namespace sonavi
