/*
 * Shows one folder's file names as a string list that is filled from a worker's answer. New
 * folders and new filters both end in refresh, which numbers each request so that its answer can
 * be told from a later one's.
 */
#include "core/folderfilesmodel.h"

#include "core/foldermodel.h"

namespace sonavi {

FolderFilesModel::FolderFilesModel(QObject* parent)
    : QStringListModel(parent)
{
}

void FolderFilesModel::setFolder(const QString& folder)
{
    // Setting the same folder again leaves the old names standing until the new listing answers,
    // so the view does not go blank in between.
    if (folder != folder_)
        setStringList({});
    folder_ = folder;
    refresh();
}

void FolderFilesModel::setNameFilters(const QStringList& filters)
{
    filters_ = filters;
    refresh();
}

void FolderFilesModel::refresh()
{
    if (folder_.isEmpty())
        return;
    const quint64 number = listings_.ask();
    listBeside(*this, folder_, filters_, QDir::Files, [this, number](QStringList names) {
        if (listings_.take(number))
            setStringList(names);
    });
}

QVariant FolderFilesModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DecorationRole)
        return index.isValid() ? nameIconProvider()->icon(QFileIconProvider::File) : QVariant();
    return QStringListModel::data(index, role);
}

Qt::ItemFlags FolderFilesModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

} // namespace sonavi
