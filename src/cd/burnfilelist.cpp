/*
 * Holds the rows of the burner window's file view and hands their paths to the burn. addFile is
 * the one place that changes the list: it enters the folded name in the set and appends the row,
 * announcing the row to attached views. Rows are appended at the end and not removed, so a row
 * number keeps naming the same file.
 */
#include "cd/burnfilelist.h"

#include <algorithm>

namespace sonavi {

bool BurnFileList::hasFile(const QString& fileName) const { return names_.contains(fileName.toCaseFolded()); }

bool BurnFileList::addFile(const QString& fileName, const QString& path, const QString& sizeText)
{
    const QString name = fileName.toCaseFolded();
    if (names_.contains(name))
        return false;
    names_.insert(name);
    // Views learn of the row between begin and end; the new index equals the old size, so the
    // first file gets row 0.
    beginInsertRows({}, int(rows_.size()), int(rows_.size()));
    rows_.append({fileName, path, sizeText});
    endInsertRows();
    return true;
}

QStringList BurnFileList::paths() const { return paths(0, int(rows_.size()) - 1); }

QStringList BurnFileList::paths(int first, int last) const
{
    QStringList list;
    // Limits outside the list are cut: an empty list asks for 0 to -1 and gets no paths.
    for (int i = std::max(first, 0); i <= last && i < rows_.size(); ++i)
        list << rows_[i].path;
    return list;
}

int BurnFileList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int BurnFileList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant BurnFileList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row& row = rows_[index.row()];
    if (role == Qt::DisplayRole) {
        if (index.column() == ColName)
            return row.name;
        if (index.column() == ColSize)
            return row.sizeText;
    }
    return {};
}

QVariant BurnFileList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColImage: return QStringLiteral("img");
    case ColName: return QStringLiteral("Dateiname");
    case ColSize: return QStringLiteral("Size");
    default: return {};
    }
}

} // namespace sonavi
