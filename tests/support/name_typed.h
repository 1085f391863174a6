#pragma once
// Whether every folder view of a window types its files by name: a file without an extension whose content is a
// PDF's must not be told a PDF. Qt's own folder model reads such a file to tell, and stats every file, on the
// window's thread; the program's own show the icon that an entry's listing tells, a folder's, a file's, or the
// drive's for "/".

#include "core/folderfilesmodel.h"
#include "core/foldermodel.h"
#include "core/foldertreemodel.h"
#include "support/events_until.h"

#include <QFile>
#include <QFileSystemModel>
#include <QIcon>
#include <QObject>
#include <algorithm>
#include <QString>
#include <gtest/gtest.h>

namespace sonavi::test {

// Writes such a file at path.
inline void writeUntypedPdf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n");
}

namespace detail {

inline qint64 iconKey(const QModelIndex& index)
{
    return index.data(Qt::DecorationRole).value<QIcon>().cacheKey();
}

inline void expectFolderIcons(const FolderTreeModel& model, const QModelIndex& parent)
{
    const qint64 folder = nameIconProvider()->icon(QFileIconProvider::Folder).cacheKey();
    const qint64 drive = nameIconProvider()->icon(QFileIconProvider::Drive).cacheKey();
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex at = model.index(row, 0, parent);
        EXPECT_EQ(iconKey(at), parent.isValid() ? folder : drive) << model.filePath(at).toStdString();
        expectFolderIcons(model, at);
    }
}

} // namespace detail

// Checks the models of window's folder views once their listings have answered.
inline void expectFolderViewsTypeByName(const QObject& window)
{
    EXPECT_TRUE(window.findChildren<QFileSystemModel*>().isEmpty());
    const QList<FolderTreeModel*> trees = window.findChildren<FolderTreeModel*>();
    const QList<FolderFilesModel*> lists = window.findChildren<FolderFilesModel*>();
    EXPECT_FALSE(trees.isEmpty() && lists.isEmpty());
    EXPECT_TRUE(processEventsUntil([&] {
        return std::none_of(trees.begin(), trees.end(), [](const auto* tree) { return tree->listing(); })
            && std::none_of(lists.begin(), lists.end(), [](const auto* list) { return list->listing(); });
    }));
    for (const FolderTreeModel* tree : trees)
        detail::expectFolderIcons(*tree, {});
    const qint64 file = nameIconProvider()->icon(QFileIconProvider::File).cacheKey();
    for (const FolderFilesModel* list : lists) {
        for (int row = 0; row < list->rowCount(); ++row)
            EXPECT_EQ(detail::iconKey(list->index(row)), file) << list->index(row).data().toString().toStdString();
    }
}

} // namespace sonavi::test
