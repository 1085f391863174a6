/*
 * Presents the rows of an ArchiveView to Qt's table views. Only the column list is stored here;
 * row count and cell text are read from the view on demand. The view's signals before and after a
 * change drive Qt's begin and end calls, so both must arrive, in that order, around each change.
 */
#include "archive/archivemodel.h"

#include "archive/archiveview.h"

namespace sonavi {

ArchiveTableModel::ArchiveTableModel(ArchiveView& view, QObject* parent)
    : QAbstractTableModel(parent)
    , view_(view)
{
    connect(&view_, &ArchiveView::aboutToReset, this, &ArchiveTableModel::beginResetModel);
    connect(&view_, &ArchiveView::reset, this, &ArchiveTableModel::endResetModel);
    // Both bounds are inclusive: three rows appended to ten are announced as 10 and 12.
    connect(&view_, &ArchiveView::aboutToAppendRows, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&view_, &ArchiveView::rowsAppended, this, &ArchiveTableModel::endInsertRows);
    connect(&view_, &ArchiveView::aboutToRemoveRow, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(&view_, &ArchiveView::rowRemoved, this, &ArchiveTableModel::endRemoveRows);
    connect(&view_, &ArchiveView::rowChanged, this, [this](int row) {
        // Without columns the last index would be column -1, which is invalid.
        if (!columns_.isEmpty())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void ArchiveTableModel::setColumns(const QList<Column>& columns)
{
    // A reset makes attached views drop their selection and current index; setCaption avoids that
    // by announcing only the header section.
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

void ArchiveTableModel::setCaption(int column, const QString& caption)
{
    if (column < 0 || column >= columns_.size())
        return;
    columns_[column].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int ArchiveTableModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, so a valid parent yields zero.
    return parent.isValid() ? 0 : view_.count();
}

int ArchiveTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ArchiveTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= columns_.size())
        return {};
    const auto& field = columns_[index.column()].field;
    return field ? view_.recordAt(index.row()).value(*field) : QString();
}

QVariant ArchiveTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    return columns_[section].caption;
}

} // namespace sonavi
