#include "cd/burnfilelist.h"

namespace sonavi {

bool BurnFileList::hasFile(const QString& fileName) const
{
    return std::any_of(rows_.begin(), rows_.end(),
                       [&](const Row& row) { return row.name.compare(fileName, Qt::CaseInsensitive) == 0; });
}

bool BurnFileList::addFile(const QString& fileName, const QString& path, const QString& sizeText)
{
    if (hasFile(fileName))
        return false;
    beginInsertRows({}, int(rows_.size()), int(rows_.size()));
    rows_.append({fileName, path, sizeText});
    endInsertRows();
    return true;
}

QStringList BurnFileList::paths() const
{
    QStringList list;
    for (const Row& row : rows_)
        list << row.path;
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
