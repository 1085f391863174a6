#pragma once
// The folder tree of a window: "/" at its top, and below each folder its subfolders (hidden ones left out), listed
// through the seams' listing beside the window when a view first opens the folder. A folder named by its path is
// found by its names alone, without a look at the disk: a share that answers late holds a worker, never the window.

#include <QAbstractItemModel>
#include <QStringList>

class QAbstractItemView;
#include <memory>
#include <vector>

namespace sonavi {

class FolderTreeModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit FolderTreeModel(QObject* parent = nullptr);
    ~FolderTreeModel() override;

    // The folder at the absolute path, made from its names where the tree does not hold it yet; the folders above
    // it are listed beside the window. Invalid for a path that is not absolute.
    QModelIndex index(const QString& path);
    QString filePath(const QModelIndex& index) const;
    // Whether a listing has not answered yet.
    bool listing() const { return out_ > 0; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A folder not listed yet counts as having subfolders.
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    // Lists the folder beside the window; its subfolders come in when the listing answers.
    void fetchMore(const QModelIndex& parent) override;

signals:
    // Folders came in above the folder last named by its path, which may have moved down out of view.
    void soughtMoved(const QModelIndex& sought);

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const Node* node) const;
    void list(Node* node);
    void listed(Node* node, const QStringList& names);
    Node* child(Node* node, const QString& name);

    std::unique_ptr<Node> root_; // invisible; its one child is "/"
    Node* sought_ = nullptr; // the folder last named by its path; nodes live as long as the model
    int out_ = 0;
};

// Keeps the folder last named by its path in view while it is view's current one and the folders above it come in.
void keepSoughtInView(FolderTreeModel& model, QAbstractItemView& view);

} // namespace sonavi
