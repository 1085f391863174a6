#include "core/foldertreeview.h"

#include "core/foldertreemodel.h"

#include <QScopedValueRollback>

namespace sonavi {

FolderTreeView::FolderTreeView(QWidget* parent)
    : QTreeView(parent)
    , folders_(new FolderTreeModel(this))
{
    setModel(folders_);
    keepSoughtInView(*folders_, *this);
    setHeaderHidden(true);
    // A click on the folder the view made current by itself changes nothing in the view, but it is a choice.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (chosen_ != index)
            chosen(index);
    });
}

void FolderTreeView::choose(const QString& path)
{
    const QModelIndex index = folders_->index(path);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
    if (chosen_ != index)
        chosen(index); // it was current already, by the view's own doing
}

void FolderTreeView::openAt(const QString& path)
{
    const QModelIndex index = folders_->index(path);
    if (!index.isValid())
        return;
    const QScopedValueRollback own(viewsOwn_, true);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
}

void FolderTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (!viewsOwn_ && current.isValid() && chosen_ != current)
        chosen(current);
}

void FolderTreeView::focusInEvent(QFocusEvent* event)
{
    const QScopedValueRollback own(viewsOwn_, true);
    QTreeView::focusInEvent(event);
}

void FolderTreeView::chosen(const QModelIndex& index)
{
    chosen_ = index;
    emit folderChosen(folders_->filePath(index));
}

} // namespace sonavi
