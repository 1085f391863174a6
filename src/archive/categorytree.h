#pragma once
// TreeView1: the category tree left of the archive grid. Nodes "Schließen", "Aktualisieren", a blank
// separator and the five categories as folders with the values of their category files. The tree
// only tells what was chosen; the archive pane acts on it.

#include "archive/archivefields.h"

#include <QHash>
#include <QTreeWidget>

namespace sonavi {

struct Config;

class CategoryTree : public QTreeWidget {
    Q_OBJECT
public:
    // The category files lie in the settings' data folder.
    explicit CategoryTree(const Config& settings, QWidget* parent = nullptr);

    // The node's key ("Schließen", "Interpret", "Album3", ...).
    QString key(const QTreeWidgetItem* node) const;
    QTreeWidgetItem* nodeByKey(const QString& key) const;

    // Fills the tree from the category files; when the file "Interpret" is missing, the tree keeps its
    // first three nodes and asks for a build (buildWanted).
    void TreeViewFuellen();
    // Every node and the tree take the background and text colours.
    void TreeViewFarben(const QColor& backColor, const QColor& foreColor);

signals:
    void closeChosen();
    void buildWanted();
    // A value node: the records whose field holds value.
    void valueChosen(Field field, const QString& value);

private:
    const Config& settings_;

    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, const QIcon& icon);
    void nodeClicked(QTreeWidgetItem* node);
    void treeClicked();

    // What each node stands for; the nodes only show it.
    struct Node {
        QString key;
        QString text;
    };
    QHash<const QTreeWidgetItem*, Node> nodes_;
};

} // namespace sonavi
