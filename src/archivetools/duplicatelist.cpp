/*
 * Keeps the result rows of a duplicate search in a vector and serves them to Qt views as a flat
 * table of four text columns, one of which can be shown red. Rows change only between the begin
 * and end calls of the base model, so that attached views stay in step with the vector.
 */
#include "archivetools/duplicatelist.h"

#include <QColor>

namespace sonavi {

int DuplicateList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DuplicateList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant DuplicateList::data(const QModelIndex& index, int role) const
{
    // row() does not check its argument, so the range is checked here.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const DuplicateRow& r = row(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColPfad: return r.pfad;
        case ColInterpret: return r.interpret;
        case ColTitel: return r.titel;
        case ColGroesse: return r.size;
        default: return {};
        }
    }
    // With redColumn_ at -1 no valid index matches.
    if (role == Qt::ForegroundRole && index.column() == redColumn_)
        return QColor(255, 0, 0);
    return {};
}

QVariant DuplicateList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const captions[] = {"Pfad", "ID3Tag (Interpret)", "ID3Tag (Titel)", "Dateigröße"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section]) : QVariant();
}

int DuplicateList::rowOfRecord(qint64 nr) const
{
    // 0 is not looked up, so a row numbered 0 is not found by its number.
    if (nr == 0)
        return -1;
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].nr == nr)
            return static_cast<int>(r);
    return -1;
}

void DuplicateList::append(const DuplicateRow& row)
{
    const int r = rowCount();
    beginInsertRows({}, r, r);
    rows_.push_back(row);
    endInsertRows();
}

void DuplicateList::removeRowAt(int r)
{
    if (r < 0 || r >= rowCount())
        return;
    beginRemoveRows({}, r, r);
    rows_.erase(rows_.begin() + r);
    endRemoveRows();
}

void DuplicateList::clear()
{
    beginResetModel();
    rows_.clear();
    // The red column goes with the rows, so the next rows begin uncoloured.
    redColumn_ = -1;
    endResetModel();
}

void DuplicateList::setRedColumn(int column)
{
    redColumn_ = column;
    // All columns are announced, since the column that was red before has to be repainted too. An
    // empty list has no valid corner indexes to announce.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::ForegroundRole});
}

} // namespace sonavi
