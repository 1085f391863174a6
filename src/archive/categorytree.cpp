/*
 * Shows the category files as a two-level tree and turns clicks into signals. TreeViewFuellen
 * rebuilds the nodes from the files and records each one's key and text in nodes_, which the click
 * handling reads instead of the items. A click first sorts the children of the clicked node, then
 * treeClicked tells from the current node's key which signal to emit. As nodes_ is keyed by item
 * pointers, it has to be emptied and filled together with the tree.
 */
#include "archive/categorytree.h"

#include "archive/categoryfiles.h"
#include "archive/sqlitefunctions.h"
#include "core/config.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <QRegularExpression>

namespace sonavi {

namespace {

// Both strings serve as key and caption, and treeClicked compares against them to tell the two
// commands from the categories.
const QString closeKey = QStringLiteral("Schließen");
const QString buildKey = QStringLiteral("Aktualisieren");

enum class TreePicture { Ordner, Schliessen, Aktualisieren, Auswahl };

// The tree's four small pictures, drawn here.
QIcon treePicture(TreePicture kind)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter paint(&pixmap);
    paint.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case TreePicture::Ordner:
        paint.setPen(QColor(120, 90, 0));
        paint.setBrush(QColor(240, 200, 60));
        paint.drawRect(1, 4, 14, 10);
        paint.drawRect(1, 2, 6, 2);
        break;
    case TreePicture::Schliessen:
        paint.setPen(QPen(QColor(220, 40, 40), 2.5));
        paint.drawLine(3, 3, 13, 13);
        paint.drawLine(13, 3, 3, 13);
        break;
    case TreePicture::Aktualisieren:
        paint.setPen(QPen(QColor(40, 200, 60), 2));
        // Angles count in sixteenths of a degree, counter-clockwise: the arc starts at twelve
        // o'clock and runs 270 degrees round to three o'clock. The arrowhead sits at its start.
        paint.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, 270 * 16);
        paint.setBrush(QColor(40, 200, 60));
        paint.drawPolygon(QPolygonF({QPointF(8, 0), QPointF(12, 3), QPointF(8, 6)}));
        break;
    case TreePicture::Auswahl: {
        paint.setPen(Qt::NoPen);
        paint.setBrush(QColor(0, 200, 0));
        paint.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(12, 8), QPointF(5, 13)}));
        break;
    }
    }
    return QIcon(pixmap);
}

} // namespace

CategoryTree::CategoryTree(const Config& settings, QWidget* parent)
    : QTreeWidget(parent)
    , settings_(settings)
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    hide();
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        // Sorting comes first because a slot of the signals sent by treeClicked may refill the
        // tree, which deletes node.
        nodeClicked(node);
        treeClicked();
    });
}

QString CategoryTree::key(const QTreeWidgetItem* node) const
{
    // A null or unknown node yields a default entry and thus an empty key, so callers need no
    // check of their own.
    return nodes_.value(node).key;
}

QTreeWidgetItem* CategoryTree::nodeByKey(const QString& wanted) const
{
    for (QTreeWidgetItemIterator it(const_cast<CategoryTree*>(this)); *it; ++it)
        if (key(*it) == wanted)
            return *it;
    return nullptr;
}

QTreeWidgetItem* CategoryTree::addNode(QTreeWidgetItem* parent, const QString& nodeKey, const QString& text,
                                       const QIcon& icon)
{
    // The constructor appends the item to its parent or to the tree, which then owns it.
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setIcon(0, icon);
    nodes_.insert(node, {nodeKey, text});
    return node;
}

void CategoryTree::TreeViewFuellen()
{
    clear();
    // clear() has deleted the items, so the pointers kept here would dangle and could match new
    // items at the same addresses.
    nodes_.clear();
    QCoreApplication::processEvents();
    addNode(nullptr, closeKey, closeKey, treePicture(TreePicture::Schliessen));
    addNode(nullptr, buildKey, buildKey, treePicture(TreePicture::Aktualisieren));
    // The separator's key matches no command and it has no parent, so a click on it emits nothing.
    addNode(nullptr, QStringLiteral(" "), QStringLiteral(" "), QIcon());
    // The file "Interpret" stands for the whole set; when another one is unreadable, its folder
    // merely stays empty.
    if (!QFileInfo::exists(categoryFilePath(settings_.DataFolder, QStringLiteral("Interpret")))) {
        emit buildWanted();
        return;
    }
    const QIcon folder = treePicture(TreePicture::Ordner);
    const QIcon value = treePicture(TreePicture::Auswahl);
    for (const Category& category : categories()) {
        QTreeWidgetItem* node = addNode(nullptr, category.name, category.name, folder);
        const auto entries = readCategoryFile(categoryFilePath(settings_.DataFolder, category.name));
        if (!entries)
            continue;
        // Keys count the entries of the line, the empty first one being 0.
        for (qsizetype i = 0; i < entries->size(); ++i)
            addNode(node, category.name + QString::number(i + 1), entries->at(i), value);
    }
    const QPalette colours = palette();
    TreeViewFarben(colours.color(QPalette::Base), colours.color(QPalette::Text));
}

void CategoryTree::TreeViewFarben(const QColor& backColor, const QColor& foreColor)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        (*it)->setBackground(0, backColor);
        (*it)->setForeground(0, foreColor);
    }
    QPalette colours = palette();
    colours.setColor(QPalette::Base, backColor);
    colours.setColor(QPalette::Text, foreColor);
    setPalette(colours);
}

void CategoryTree::nodeClicked(QTreeWidgetItem* node)
{
    // Value nodes and the three top entries have no children and leave here; one child needs no
    // sorting.
    if (!node || node->childCount() < 2)
        return;
    // Alphabetically as the archive sorts: letter case ignored, umlauts with their base letters.
    QList<QTreeWidgetItem*> children = node->takeChildren();
    // The sort is stable, so texts that compare equal, such as those differing only in letter
    // case, keep their order. Keys stay with their nodes: "Album3" remains the third entry of the
    // file wherever it lands.
    std::stable_sort(children.begin(), children.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return germanCompare(nodes_.value(a).text, nodes_.value(b).text) < 0;
    });
    node->addChildren(children);
}

void CategoryTree::treeClicked()
{
    QTreeWidgetItem* node = currentItem();
    const QString nodeKey = key(node);
    if (nodeKey == closeKey) {
        emit closeChosen();
    } else if (nodeKey == buildKey) {
        emit buildWanted();
    } else if (node && node->parent()) {
        // Removing the digits turns "Album3" into "Album", which categoryField maps to its field.
        // This holds only while no category name contains a digit.
        QString name = nodeKey;
        name.remove(QRegularExpression(QStringLiteral("[0-9]")));
        if (const auto field = categoryField(name))
            emit valueChosen(*field, nodes_.value(node).text);
    }
}

} // namespace sonavi
