/*
 * Keeps a tree of folder nodes that grows from two sides: fetchMore lists a folder when a view
 * opens it, and index(path) makes the nodes of a path at once from its names. Both start listings
 * through list, whose answers come back to listed, which merges the names with the nodes already
 * there. Nodes are added but not removed while the model lives, so model indexes, pending answers
 * and sought_ can hold plain pointers to them.
 */
#include "core/foldertreemodel.h"

#include "core/foldermodel.h"

#include <QAbstractItemView>
#include <QDir>
#include <QHash>
#include <algorithm>

namespace sonavi {

// A folder of the tree. Its children are held by pointer so that their addresses stay the same
// when the vector grows or shifts, as model indexes carry those addresses. The row repeats the
// node's place in its parent's vector and saves a search in indexOf.
struct FolderTreeModel::Node {
    enum class Listing { Not, Out, Done };

    QString name;
    QString path;
    Node* parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;
    Listing listing = Listing::Not;

    // Makes the children from first on, named by names, and numbers the rows after them anew.
    void insert(int first, const QStringList& names)
    {
        std::vector<std::unique_ptr<Node>> made;
        made.reserve(size_t(names.size()));
        for (const QString& name : names) {
            auto node = std::make_unique<Node>();
            node->name = name;
            // The invisible root has an empty path, so its child is "/" itself; below that "/" and
            // "home" give "/home", and "/home" and "a" give "/home/a".
            node->path = path.isEmpty() ? name : path.endsWith(u'/') ? path + name : path + u'/' + name;
            node->parent = this;
            made.push_back(std::move(node));
        }
        children.insert(children.begin() + first, std::make_move_iterator(made.begin()),
                        std::make_move_iterator(made.end()));
        for (size_t row = size_t(first); row < children.size(); ++row)
            children[row]->row = int(row);
    }
};

FolderTreeModel::FolderTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
    , root_(std::make_unique<Node>())
{
    // Marked as listed from the start, since the root stands for no folder on the disk.
    root_->listing = Node::Listing::Done;
    root_->insert(0, {QStringLiteral("/")});
}

FolderTreeModel::~FolderTreeModel() = default;

FolderTreeModel::Node* FolderTreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

QModelIndex FolderTreeModel::indexOf(const Node* node) const
{
    // The views know the root as the invalid index, and nodeOf turns that back into the root.
    return node == root_.get() ? QModelIndex() : createIndex(node->row, 0, node);
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    if (column != 0 || row < 0 || size_t(row) >= node->children.size())
        return {};
    return indexOf(node->children[size_t(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const
{
    // The parent is never null here: only the root has none, and no valid index points to the
    // root.
    return child.isValid() ? indexOf(nodeOf(child)->parent) : QModelIndex();
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    return parent.column() > 0 ? 0 : int(nodeOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node* node = nodeOf(index);
    if (role == Qt::DisplayRole)
        return node->name;
    if (role == Qt::DecorationRole)
        return nameIconProvider()->icon(node->parent == root_.get() ? QFileIconProvider::Drive
                                                                    : QFileIconProvider::Folder);
    return {};
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    return node->listing != Node::Listing::Done || !node->children.empty();
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const
{
    return parent.isValid() && nodeOf(parent)->listing == Node::Listing::Not;
}

void FolderTreeModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        list(nodeOf(parent));
}

QString FolderTreeModel::filePath(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->path : QString();
}

void FolderTreeModel::list(Node* node)
{
    // One listing for each folder: a second call while the first is out, or after it has answered,
    // does nothing.
    if (node->listing != Node::Listing::Not)
        return;
    node->listing = Node::Listing::Out;
    ++out_;
    // An answer reaches the model only while it lives, and its nodes live as long as it does.
    listBeside(*this, node->path, {}, QDir::AllDirs | QDir::NoDotAndDotDot, [this, node](QStringList names) {
        --out_;
        listed(node, names);
    });
}

// The listing's names join the folders the tree made by name before, in the listing's order.
void FolderTreeModel::listed(Node* node, const QStringList& names)
{
    node->listing = Node::Listing::Done;
    const QModelIndex at = indexOf(node);
    QHash<QString, const Node*> held;
    for (const auto& child : node->children)
        held.insert(child->name, child.get());
    // The row where the next new names go. With "music" held and "art", "music", "video" listed,
    // "art" goes in at row 0, "music" moves to row 1 and the cursor to 2, where "video" goes in.
    // Neighbouring new names are gathered in run, so that the view hears of them as one insertion.
    int cursor = 0;
    QStringList run;
    const auto insertRun = [&] {
        if (run.isEmpty())
            return;
        beginInsertRows(at, cursor, cursor + int(run.size()) - 1);
        node->insert(cursor, run);
        endInsertRows();
        cursor += int(run.size());
        run.clear();
    };
    for (const QString& name : names) {
        const auto it = held.constFind(name);
        if (it == held.constEnd()) {
            run << name;
            continue;
        }
        insertRun();
        // Read after insertRun, which has just renumbered the held rows. The maximum keeps the
        // cursor from going back where the held folders stand in another order than the listing's.
        cursor = std::max(cursor, it.value()->row + 1);
    }
    insertRun();
    // The slash at the end keeps "/home/ab" from counting as inside "/home/a".
    const QString inside = node->path.endsWith(u'/') ? node->path : node->path + u'/';
    if (sought_ && sought_ != node && sought_->path.startsWith(inside))
        emit soughtMoved(indexOf(sought_));
    // A folder without subfolders loses its opener.
    if (node->children.empty()) {
        emit layoutAboutToBeChanged({QPersistentModelIndex(at)});
        emit layoutChanged({QPersistentModelIndex(at)});
    }
}

// Finds the child by its exact name or makes it in its sorted place. The binary search relies on
// children ordered without regard to letter case. A child made here stays even if the listing does
// not name it.
FolderTreeModel::Node* FolderTreeModel::child(Node* node, const QString& name)
{
    const auto& children = node->children;
    const auto it = std::lower_bound(children.begin(), children.end(), name, [](const auto& child, const QString& n) {
        return child->name.compare(n, Qt::CaseInsensitive) < 0;
    });
    // Names that differ only in case stand side by side, so "Music" and "music" are both looked at
    // before a new node is made.
    for (auto same = it; same != children.end() && same->get()->name.compare(name, Qt::CaseInsensitive) == 0; ++same)
        if (same->get()->name == name)
            return same->get();
    const int row = int(it - children.begin());
    beginInsertRows(indexOf(node), row, row);
    node->insert(row, {name});
    endInsertRows();
    return node->children[size_t(row)].get();
}

QModelIndex FolderTreeModel::index(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return {};
    Node* node = root_->children.front().get();
    // For "/srv/./a" this lists "/", steps to "srv", lists "/srv" and steps to "a". The last
    // folder is not listed here; that waits until a view opens it. For "/" there are no names, and
    // the top node is the answer.
    for (const QString& name : QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts)) {
        list(node);
        node = child(node, name);
    }
    sought_ = node;
    return indexOf(node);
}

void keepSoughtInView(FolderTreeModel& model, QAbstractItemView& view)
{
    // The view is the connection's context, so the connection ends with it and the captured
    // reference is not used afterwards.
    QObject::connect(&model, &FolderTreeModel::soughtMoved, &view, [&view](const QModelIndex& sought) {
        if (view.currentIndex() == sought)
            view.scrollTo(sought);
    });
}

} // namespace sonavi
