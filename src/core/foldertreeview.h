#pragma once
// A window's folder tree (FolderTreeModel) in a view that tells the folders the user chooses: by a click, or by
// moving the current folder with the keys. A Qt view makes its first folder current by itself when it takes the
// keyboard without one; that folder is the view's, no one's choice, so a window never works on a "/" it shows by
// chance.

#include <QPersistentModelIndex>
#include <QTreeView>

namespace sonavi {

class FolderTreeModel;

class FolderTreeView final : public QTreeView {
    Q_OBJECT
public:
    explicit FolderTreeView(QWidget* parent = nullptr);

    FolderTreeModel& folders() const { return *folders_; }
    // The folder at path becomes current and shows, chosen as if the user had chosen it.
    void choose(const QString& path);
    // The tree opens at the folder at path, current and shown, but not chosen.
    void openAt(const QString& path);
    // Whether a folder has been chosen.
    bool hasChoice() const { return chosen_.isValid(); }

signals:
    void folderChosen(const QString& path);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void chosen(const QModelIndex& index);

    FolderTreeModel* folders_;
    QPersistentModelIndex chosen_;
    bool viewsOwn_ = false; // the current folder changes by the view's own doing
};

} // namespace sonavi
