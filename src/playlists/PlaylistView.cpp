#include "playlists/PlaylistView.h"

#include "core/twips.h"
#include "playlists/playlistdrag.h"

#include <QHeaderView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace sonavi {

namespace {

constexpr int DesignListWidth = 4455; // twips

// Rows are as high as a line of the list's text, whether or not they show a mark: the mark pictures are
// taller than a small font's line (their shapes fill the middle), and a list that grew by them when the first
// title starts would show fewer rows.
class TextHighRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem text = option;
        initStyleOption(&text, index);
        text.features &= ~QStyleOptionViewItem::HasDecoration;
        text.features |= QStyleOptionViewItem::HasDisplay;
        const QWidget* view = option.widget;
        const QStyle* style = view ? view->style() : QApplication::style();
        const int height = style->sizeFromContents(QStyle::CT_ItemViewItem, &text, QSize(), view).height();
        return {QStyledItemDelegate::sizeHint(option, index).width(), height};
    }
};

} // namespace

PlaylistView::PlaylistView(int index, Playlist& playlist, QWidget* parent)
    : QTreeView(parent)
    , index_(index)
    , playlist_(playlist)
{
    setObjectName(QStringLiteral("List(%1)").arg(index));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    // Before the selection model hears of a removal, so that the row's selection is still there.
    connect(&playlist, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { rowsAboutToGo(first + 1, last + 1); });
    setModel(&playlist);
    for (int column = SubZeit; column < Playlist::ColumnCount; ++column)
        setColumnHidden(column, true);
    const int shownWidth = twipsToPixels((DesignListWidth - 350) / 2.0);
    setColumnWidth(SubTitel, shownWidth);
    setColumnWidth(SubInterpret, shownWidth);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    // Several rows with Shift and Ctrl: the moves to the other player take all of them.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(12, 16));
    setItemDelegate(new TextHighRows(this));
    // The model sorts; a click on a column header is the playlist's own command.
    header()->setSectionsClickable(true);
    setAcceptDrops(true);
    viewport()->setMouseTracking(true);
    connect(&playlist, &Playlist::sortingChanged, this, &PlaylistView::showSortIndicator);
    connect(&playlist, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int) {
        if (!reselect_)
            return;
        reselect_ = false;
        // As with a single selection, the row that takes the place of the last selected one becomes
        // selected, so that the caption and the next Delete have a row.
        selectRow(std::min(first + 1, playlist_.count()));
    });
    connect(&playlist, &QAbstractItemModel::modelReset, this, [this] { dropHighlight_ = 0; });
}

int PlaylistView::selectedRow() const
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), {}))
        return current.row() + 1;
    // The selection's ranges, not the rows: a list of a million rows answers at once.
    int top = 0;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        if (range.isValid() && (top == 0 || range.top() + 1 < top))
            top = range.top() + 1;
    return top;
}

QList<int> PlaylistView::selectedRows() const
{
    QList<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        if (range.isValid())
            for (int r = range.top(); r <= range.bottom(); ++r)
                rows.append(r + 1);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool PlaylistView::isRowSelected(int n) const
{
    return n >= 1 && n <= playlist_.count() && selectionModel()->isRowSelected(n - 1, {});
}

bool PlaylistView::selectRow(int n)
{
    if (n < 1 || n > playlist_.count())
        return false;
    // Explicit, so that a Shift or Ctrl held meanwhile does not extend the selection.
    selectionModel()->setCurrentIndex(playlist_.index(n - 1, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

void PlaylistView::setRowSelected(int n, bool selected)
{
    if (n < 1 || n > playlist_.count())
        return;
    selectionModel()->select(playlist_.index(n - 1, 0), (selected ? QItemSelectionModel::Select
                                                                   : QItemSelectionModel::Deselect)
                                                              | QItemSelectionModel::Rows);
}

void PlaylistView::rowsAboutToGo(int first, int last)
{
    // Whether every selected row goes with them.
    bool selected = false;
    bool others = false;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (!range.isValid())
            continue;
        selected = true;
        others = others || range.top() + 1 < first || range.bottom() + 1 > last;
    }
    reselect_ = selected && !others;
    if (dropHighlight_ >= first && dropHighlight_ <= last)
        dropHighlight_ = 0;
    else if (dropHighlight_ > last)
        dropHighlight_ -= last - first + 1;
}

int PlaylistView::rowAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? index.row() + 1 : 0;
}

QRect PlaylistView::rowRect(int n) const
{
    return n >= 1 && n <= playlist_.count() ? visualRect(playlist_.index(n - 1, 0)) : QRect();
}

void PlaylistView::scrollToRow(int n, QAbstractItemView::ScrollHint hint)
{
    if (n >= 1 && n <= playlist_.count())
        scrollTo(playlist_.index(n - 1, 0), hint);
}

void PlaylistView::setDropHighlight(int n)
{
    dropHighlight_ = n >= 1 && n <= playlist_.count() ? n : 0;
    viewport()->update();
}

void PlaylistView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.row() + 1 == dropHighlight_)
        painter->fillRect(visualRect(playlist_.index(index.row(), SubTitel)), palette().highlight());
    QTreeView::drawRow(painter, option, index);
}

QColor PlaylistView::rowColor(int n) const
{
    if (n < 1 || n > playlist_.count())
        return foreColor();
    const QVariant brush = playlist_.data(playlist_.index(n - 1, SubTitel), Qt::ForegroundRole);
    return brush.isValid() ? brush.value<QBrush>().color() : foreColor();
}

QColor PlaylistView::foreColor() const
{
    return palette().color(QPalette::Text);
}

void PlaylistView::showSortIndicator()
{
    header()->setSortIndicatorShown(playlist_.sorted());
    if (playlist_.sorted())
        header()->setSortIndicator(playlist_.sortKey(), playlist_.sortOrder());
}

void PlaylistView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    emit MouseUp(index_, button, pos);
    if (button == Qt::LeftButton)
        emit Click(index_);
}

void PlaylistView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DblClick(index_);
}

void PlaylistView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (rowPressed_ && (event->buttons() & Qt::LeftButton)
        && (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        rowPressed_ = false;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setData(QLatin1String(PlaylistRowMime), QByteArray::number(index_));
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        return;
    }
    QTreeView::mouseMoveEvent(event);
    emit MouseMove(index_, pos);
}

} // namespace sonavi

namespace sonavi {

void PlaylistView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    emit KeyDown(index_, key);
    // Delete, Left, Right and Enter are the playlist's own keys; the others move the selection as usual.
    if (key == Qt::Key_Delete || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Return
        || key == Qt::Key_Enter)
        event->accept();
    else
        QTreeView::keyPressEvent(event);
}

void PlaylistView::keyReleaseEvent(QKeyEvent* event)
{
    QTreeView::keyReleaseEvent(event);
    emit KeyUp(index_, event->key());
}

} // namespace sonavi

namespace sonavi {

void PlaylistView::mousePressEvent(QMouseEvent* event)
{
    QTreeView::mousePressEvent(event);
    pressPos_ = event->position().toPoint();
    rowPressed_ = event->button() == Qt::LeftButton && rowAt(pressPos_) > 0;
    emit MouseDown(index_, event->button(), pressPos_);
}

void PlaylistView::dragEnterEvent(QDragEnterEvent* event)
{
    dragOver(event, DragEnter);
}

void PlaylistView::dragMoveEvent(QDragMoveEvent* event)
{
    dragOver(event, DragOverList);
}

void PlaylistView::dragOver(QDragMoveEvent* event, int state)
{
    // Data from outside the program is refused.
    if (!isOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit DragOver(index_, event->position().toPoint(), state);
}

void PlaylistView::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
    emit DragOver(index_, {}, DragLeave);
}

void PlaylistView::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const QPoint pos = event->position().toPoint();
    if (data->hasFormat(QLatin1String(ArchiveTitleMime))) {
        const std::optional<ArchiveRecord> record = archiveTitleRecord(data->data(QLatin1String(ArchiveTitleMime)));
        if (!record) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        emit DragDrop(index_, pos, *record);
    } else if (data->hasFormat(QLatin1String(PlaylistRowMime))) {
        // The row is moved by the handler, not by the drag's own action.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit OLEDragDrop(index_, pos);
    } else {
        event->ignore();
    }
}

} // namespace sonavi
