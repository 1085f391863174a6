#include "playlists/PlaylistView.h"

#include "core/twips.h"
#include "core/utilities.h"
#include "playlists/playlistdrag.h"

#include <QHeaderView>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace sonavi {

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int MarkRole = Qt::UserRole + 1;
constexpr int ColumnCount = 5;
constexpr int DesignListWidth = 4455; // twips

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

} // namespace

QIcon PlaylistView::markIcon(int mark)
{
    if (mark < MarkPlaying || mark > MarkNextTakenBack)
        return {};
    static QIcon icons[4];
    if (icons[mark].isNull())
        icons[mark] = QIcon(paintMark(mark));
    return icons[mark];
}

PlaylistView::PlaylistView(int index, QWidget* parent)
    : QTreeWidget(parent)
    , index_(index)
{
    setObjectName(QStringLiteral("List(%1)").arg(index));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    setColumnCount(ColumnCount);
    // The two lists were designed with differently spelt headers of the hidden sort column.
    setHeaderLabels({QStringLiteral("Titel"), QStringLiteral("Interpret"), QStringLiteral("Zeit"),
                     index == 1 ? QStringLiteral("Sortierschlüssel") : QStringLiteral("Sortierschluessel"),
                     QStringLiteral("Cue")});
    for (int column = SubZeit; column < ColumnCount; ++column)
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
    setSortingEnabled(false);
    setAcceptDrops(true);
    viewport()->setMouseTracking(true);
}

QTreeWidgetItem* PlaylistView::row(int n) const
{
    return n >= 1 && n <= topLevelItemCount() ? topLevelItem(n - 1) : nullptr;
}

std::optional<PlaylistEntry> PlaylistView::entry(int n) const
{
    const QTreeWidgetItem* item = row(n);
    if (!item)
        return std::nullopt;
    return PlaylistEntry {item->text(SubTitel),
                          item->text(SubInterpret),
                          item->text(SubZeit),
                          item->text(SubSortierschluessel),
                          item->text(SubCue),
                          item->data(0, PathRole).toString()};
}

QString PlaylistView::path(int n) const
{
    const QTreeWidgetItem* item = row(n);
    return item ? item->data(0, PathRole).toString() : QString();
}

void PlaylistView::setPath(int n, const QString& path)
{
    if (QTreeWidgetItem* item = row(n))
        item->setData(0, PathRole, path);
}

QString PlaylistView::subItem(int n, int k) const
{
    const QTreeWidgetItem* item = row(n);
    return item && k >= 0 && k < ColumnCount ? item->text(k) : QString();
}

void PlaylistView::setSubItem(int n, int k, const QString& text)
{
    if (QTreeWidgetItem* item = row(n); item && k >= 0 && k < ColumnCount)
        item->setText(k, text);
}

int PlaylistView::selectedRow() const
{
    if (QTreeWidgetItem* current = currentItem(); current && current->isSelected())
        return indexOfTopLevelItem(current) + 1;
    for (int n = 1; n <= rowCount(); ++n)
        if (row(n)->isSelected())
            return n;
    return 0;
}

bool PlaylistView::selectRow(int n)
{
    QTreeWidgetItem* item = row(n);
    if (!item)
        return false;
    // Explicit, so that a Shift or Ctrl held meanwhile does not extend the selection.
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

int PlaylistView::addRow(const PlaylistEntry& e)
{
    return insertRow(rowCount() + 1, e);
}

int PlaylistView::insertRow(int n, const PlaylistEntry& e)
{
    auto* item = new QTreeWidgetItem;
    item->setText(SubTitel, e.Titel);
    item->setText(SubInterpret, e.Interpret);
    item->setText(SubZeit, e.Zeit);
    item->setText(SubSortierschluessel, e.Sortierschluessel);
    item->setText(SubCue, e.Cue);
    item->setData(0, PathRole, e.Pfad);
    insertTopLevelItem(std::clamp(n - 1, 0, rowCount()), item);
    return indexOfTopLevelItem(item) + 1;
}

bool PlaylistView::removeRow(int n)
{
    QTreeWidgetItem* item = row(n);
    if (!item)
        return false;
    const bool lastSelected = item->isSelected() && selectedItems().size() == 1;
    delete takeTopLevelItem(n - 1);
    // As with a single selection, the row that takes the place of the last selected one becomes selected,
    // so that the caption and the next Delete have a row.
    if (lastSelected)
        selectRow(std::min(n, rowCount()));
    return true;
}

int PlaylistView::rowAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? index.row() + 1 : 0;
}

void PlaylistView::setDropHighlight(int n)
{
    if (QTreeWidgetItem* old = row(dropHighlight_))
        old->setBackground(SubTitel, {});
    dropHighlight_ = row(n) ? n : 0;
    if (QTreeWidgetItem* item = row(dropHighlight_))
        item->setBackground(SubTitel, palette().highlight());
}

void PlaylistView::clearRows()
{
    clear();
}

int PlaylistView::mark(int n) const
{
    const QTreeWidgetItem* item = row(n);
    return item ? item->data(0, MarkRole).toInt() : NoMark;
}

void PlaylistView::setMark(int n, int mark)
{
    QTreeWidgetItem* item = row(n);
    if (!item)
        return;
    item->setData(0, MarkRole, mark);
    item->setIcon(0, markIcon(mark));
}

QColor PlaylistView::rowColor(int n) const
{
    const QTreeWidgetItem* item = row(n);
    if (!item || item->foreground(SubTitel).style() == Qt::NoBrush)
        return foreColor();
    return item->foreground(SubTitel).color();
}

QColor PlaylistView::foreColor() const
{
    return palette().color(QPalette::Text);
}

void PlaylistView::markPlaying(int n)
{
    if (!row(n))
        return;
    setMark(n, MarkPlaying);
    LvwForeColor(this, foreColor(), 0, 0);
    LvwForeColor(this, QColor::fromRgb(PlayingRowColour), 0, n);
}

void PlaylistView::setSorted(bool on)
{
    if (on)
        header()->setSortIndicator(sortKey_, sortOrder_);
    setSortingEnabled(on);
    if (on)
        sortItems(sortKey_, sortOrder_);
}

void PlaylistView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    emit MouseUp(index_, button, pos);
    if (button == Qt::LeftButton)
        emit Click(index_);
}

void PlaylistView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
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
    QTreeWidget::mouseMoveEvent(event);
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
        QTreeWidget::keyPressEvent(event);
}

void PlaylistView::keyReleaseEvent(QKeyEvent* event)
{
    QTreeWidget::keyReleaseEvent(event);
    emit KeyUp(index_, event->key());
}

} // namespace sonavi

namespace sonavi {

void PlaylistView::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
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
        event->acceptProposedAction();
        emit DragDrop(index_, pos);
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
