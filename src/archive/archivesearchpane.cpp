/*
 * Turns input in the archive's search controls into queries and brings the results back to the
 * grid and Label23. Typing, a picker entry and a tree value go through search(), which works off
 * this thread and answers by signals; the header sort and closing the tree go through runQuery(),
 * which has its result on return and restores the previous query when it fails. countWanted_ ties
 * an asynchronous search to its count: it is set at the start and taken back by the count or the
 * failure. The remaining code places the picker and the tree and moves the grid beside the tree.
 */
#include "archive/archivesearchpane.h"

#include "archive/archivedatabases.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archivesearch.h"
#include "archive/archiveview.h"
#include "archive/categoryfiles.h"
#include "archive/categorytree.h"
#include "archive/frmExplorer.h"
#include "core/config.h"
#include "core/placecontrol.h"
#include "core/plaintext.h"
#include "core/twips.h"
#include "core/waitcursor.h"
#include "look/fonts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace sonavi {

namespace {
const QString searchHolderName = QStringLiteral("ArchiveSearch");
} // namespace

QString foundText(int count)
{
    return QStringLiteral("%1 Titel gefunden").arg(count);
}

ArchiveSearch::ArchiveSearch(QWidget* form, QWidget* frame, ArchivePane& pane)
    : QObject(form)
    , form_(form)
    , frame_(frame)
    , pane_(pane)
{
    setObjectName(searchHolderName);
    const QString darkGreen = QStringLiteral("color: rgb(0,128,0);");
    Label22 = placeControl<QLabel>(frame, QStringLiteral("Label22"), 2880, 30, 780, 225);
    Label22->setText(QStringLiteral("Suchen:"));
    Label22->setStyleSheet(darkGreen);
    Text1 = placeControl<QLineEdit>(frame, QStringLiteral("Text1"), 3680, 20, 1815, 200);
    Text1->setFrame(false);
    Label23 = placeControl<QLabel>(frame, QStringLiteral("Label23"), 7475, 30, 1605, 255);
    Label23->setText(QStringLiteral("*"));
    Label23->setStyleSheet(darkGreen);
    Command13 = placeControl<QPushButton>(frame, QStringLiteral("Command13"), 5640, 0, 1740, 255);
    Command13->setText(QStringLiteral("Suche zurücksetzen"));
    Command13->setFont(designSansFont());
    Command13->setToolTip(Command13->text());
    lstKopf = placeControl<QListWidget>(frame, QStringLiteral("lstKopf"), 400, 465, 975, 420);
    lstKopf->setSortingEnabled(true);
    lstKopf->setStyleSheet(QStringLiteral("QListWidget { background: rgb(255,255,192); color: black; }"));
    // Without tracking, Qt sends mouse moves only while a button is held, and hovering would
    // select nothing.
    lstKopf->setMouseTracking(true);
    lstKopf->hide();
    TreeView1 = new CategoryTree(pane.settings, frame);
    TreeView1->setPalette(pane.DataGrid2->palette());
    setBoxLook(false);
    for (QWidget* control : {static_cast<QWidget*>(Label22), static_cast<QWidget*>(Text1),
                             static_cast<QWidget*>(Label23), static_cast<QWidget*>(Command13)})
        control->show();

    Text1->installEventFilter(this);
    // Mouse events of a list arrive at its viewport, not at the list itself, so the filter sits
    // there.
    pickerViewport_ = lstKopf->viewport();
    pickerViewport_->installEventFilter(this);
    connect(Text1, &QLineEdit::textChanged, this, &ArchiveSearch::Text1_Change);
    connect(Command13, &QPushButton::clicked, this, &ArchiveSearch::ResetArchiveSearch);
    connect(pane.DataGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ArchiveSearch::ArchiveGrid_HeadClick);
    connect(TreeView1, &CategoryTree::closeChosen, this, &ArchiveSearch::closeCategoryTree);
    connect(TreeView1, &CategoryTree::buildWanted, this, &ArchiveSearch::showExplorer);
    connect(TreeView1, &CategoryTree::valueChosen, this, &ArchiveSearch::valueChosen);
    ArchiveView* data1 = pane.Data1;
    connect(data1, &ArchiveView::searchShown, this, [this] { Label23->setToolTip(QString()); });
    connect(data1, &ArchiveView::searchFailed, this, [this](const QString& error) {
        // The wish for a count ends with the failure; a count that arrives later would otherwise
        // replace the error text.
        countWanted_ = false;
        Label23->setText(QStringLiteral("Suche fehlgeschlagen"));
        Label23->setToolTip(plainToolTip(error));
    });
    // The count of a search follows its first rows; a count of the rows still shown meanwhile is not its.
    connect(data1, &ArchiveView::recordCountKnown, this, [this, data1](int count) {
        if (countWanted_ && !data1->searching()) {
            countWanted_ = false;
            Label23->setText(foundText(count));
        }
    });
}

void ArchiveSearch::setExplorerControls(QWidget* toggleIcon, QWidget* playButton, QWidget* pictureColumn)
{
    toggleIcon_ = toggleIcon;
    playButton_ = playButton;
    pictureColumn_ = pictureColumn;
}

// Gives the fields in grid column order. Hidden columns and columns without a field are left out,
// so hiding a column also takes its field out of the next quick search.
QList<Field> ArchiveSearch::visibleFields() const
{
    QList<Field> fields;
    for (const ArchiveGridColumn& column : pane_.DataGrid2->archiveColumns())
        if (column.visible && column.field)
            fields << *column.field;
    return fields;
}

std::optional<int> ArchiveSearch::applyQuery(const ArchiveQuery& query)
{
    const auto count = runQuery(query);
    if (count)
        Label23->setText(foundText(*count));
    return count;
}

std::optional<int> ArchiveSearch::runQuery(const ArchiveQuery& query)
{
    ArchiveView& data1 = *pane_.Data1;
    // The copy is taken before setRecordSource() replaces the query; the failure path goes back to
    // it.
    const ArchiveQuery previous = data1.recordSource();
    data1.setRecordSource(query);
    if (!data1.refresh()) {
        // Never the old count as a result: the error is shown and the view stays as it was.
        const QString error = data1.lastError();
        // The error text was fetched first because this second refresh may overwrite it.
        data1.setRecordSource(previous);
        data1.refresh();
        Label23->setText(QStringLiteral("Suche fehlgeschlagen"));
        Label23->setToolTip(plainToolTip(error));
        return std::nullopt;
    }
    Label23->setToolTip(QString());
    data1.moveFirst();
    return data1.count();
}

void ArchiveSearch::showAllTitles()
{
    applyQuery(ArchiveQuery::defaultQuery());
}

// Also called directly by ResetArchiveSearch(). An empty box gives a query for all titles; a
// single character gives none, so view and label stay untouched.
void ArchiveSearch::Text1_Change()
{
    if (pane_.settings.ShutdownPending)
        return;
    const auto query = quickSearchQuery(Text1->text(), visibleFields());
    if (!query)
        return;
    // Off this thread: the next key cancels it, and Label23 shows the count once it is known.
    Label23->setText(QStringLiteral("Bitte Suche abwarten ..."));
    search(*query, true);
    Text1->setFocus();
}

// The flag is set before the search starts, so a count reported at once is not missed. A search
// with showCount false also withdraws the wish of an earlier one that is still waiting.
void ArchiveSearch::search(const ArchiveQuery& query, bool showCount)
{
    countWanted_ = showCount;
    pane_.Data1->search(query);
}

// Leads through Text1_Change() either way: clear() emits textChanged, but only if there was text
// to remove, so an empty box needs the direct call.
void ArchiveSearch::ResetArchiveSearch()
{
    if (Text1->text().isEmpty())
        Text1_Change(); // an empty box shows every title all the same
    else
        Text1->clear();
    // The reset shows every title again: the count is the archive's, as Label19 shows it ("<n> Titel
    // gefunden", the search's own text, when the search tells it).
    if (!pane_.Data1->searching()) {
        // Reached only when no search is running; otherwise recordCountKnown writes the label once
        // the count is in.
        const std::optional<int> count = pane_.Data1->recordCount();
        Label23->setText(count ? foundText(*count) : archiveCountCaption(count));
    }
    if (SuchfensterOffen != 0) {
        SuchfensterOffen = 0;
        emit searchWindowReleased();
    }
}

void ArchiveSearch::setBoxLook(bool focused)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(focused ? 11 : 7);
    Text1->setFont(font);
    Text1->setStyleSheet(focused ? QStringLiteral("QLineEdit { color: rgb(0,255,0); background: black; }")
                                 : QStringLiteral("QLineEdit { color: black; background: white; }"));
    Text1->resize(Text1->width(), twipsToPixels(focused ? 300 : 185));
}

bool ArchiveSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        SearchBoxFocused = focused ? 1 : 0;
        setBoxLook(focused);
        if (focused) // the first keys then search through memory
            pane_.Data1->prepareTextSearch();
    } else if (watched == pickerViewport_) {
        if (event->type() == QEvent::MouseMove)
            lstKopf_Hover(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::MouseButtonRelease)
            lstKopf_Pick();
    }
    return QObject::eventFilter(watched, event);
}

void ArchiveSearch::lstKopf_Hover(const QPoint& pos)
{
    // Over empty space the last entry stays current, and a release there picks that entry, since
    // lstKopf_Pick() goes by the current item and not by the position.
    if (QListWidgetItem* item = lstKopf->itemAt(pos)) {
        lstKopf->setCurrentItem(item);
        lstKopf->setToolTip(plainToolTip(item->text()));
    }
}

void ArchiveSearch::lstKopf_Pick()
{
    QListWidgetItem* item = lstKopf->currentItem();
    if (item) {
        // Label23 and the quick-search text stay as they were.
        if (const auto query = valuePickQuery(FilterSpalte, item->text()))
            search(*query, false);
    }
    lstKopf->hide();
}

void ArchiveSearch::closeValuePicker() { lstKopf->hide(); }

void ArchiveSearch::openValuePicker(int column)
{
    ArchiveGrid& grid = *pane_.DataGrid2;
    QWidget* frame = lstKopf->parentWidget();
    // The column position belongs to the grid while the list is a child of frame, so the corner is
    // mapped into frame's coordinates before use.
    const QPoint corner = grid.horizontalHeader()->mapTo(frame, QPoint(grid.columnViewportPosition(column), 0));
    lstKopf->setGeometry(corner.x(), corner.y() + grid.horizontalHeader()->height() + 1,
                         grid.columnWidth(column) + twipsToPixels(15), lstKopf->height());
    lstKopf->clear();
    const QString name = categoryNameOfCaption(grid.columnCaption(column));
    if (!categoryField(name)) {
        lstKopf->hide();
        return;
    }
    lstKopf->addItem(QStringLiteral("<alle>"));
    if (const auto entries = readCategoryFile(categoryFilePath(pane_.settings.DataFolder, name)))
        lstKopf->addItems(pickerEntries(*entries));
    FilterSpalte = name;
    // The upper limit follows the grid: a grid 6000 twips high allows a list of at most 5700.
    FitListBoxHeight(lstKopf, 200, pixelsToTwips(grid.height()) - 300);
    lstKopf->show();
    lstKopf->raise();
}

// Measures the first row and takes its height for all. Ten rows of 255 twips give 10 * 255 + 125 =
// 2675; an empty list gives the minimum. The maximum is applied last, so it wins even when it is
// below the minimum.
void ArchiveSearch::FitListBoxHeight(QWidget* list, double minHeight, double maxHeight)
{
    auto* box = qobject_cast<QListWidget*>(list);
    if (!box)
        return;
    minHeight = std::max(minHeight, 125.0);
    double height = 0;
    const int itemHeight = box->count() > 0 ? box->sizeHintForRow(0) : 0;
    if (box->count() > 0 && itemHeight > 0)
        height = std::round(pixelsToTwips(itemHeight) * static_cast<double>(box->count()) + 125);
    if (height < minHeight)
        height = minHeight;
    if (maxHeight > 0 && height > maxHeight)
        height = maxHeight;
    box->resize(box->width(), twipsToPixels(height));
}

void ArchiveSearch::ArchiveGrid_HeadClick(int column)
{
    if (SuchfensterOffen == 1)
        return;
    WaitCursor wait;
    ArchiveGrid& grid = *pane_.DataGrid2;
    // Matches the quick search, which does nothing for one character: two or more mean a narrowed
    // view. isHidden() tells whether the tree itself is hidden, even while the whole window is not
    // visible.
    const bool restricted = Text1->text().size() >= 2 || !TreeView1->isHidden();
    // Every grid column goes in, hidden ones too, so that index i of the new captions is the
    // grid's column i.
    QList<SortColumn> columns;
    for (const ArchiveGridColumn& each : grid.archiveColumns())
        columns.append({each.caption, each.field, each.visible});
    const auto sort = headerSort(columns, column, restricted, pane_.Data1->recordSource());
    if (!sort)
        return;
    for (int i = 0; i < sort->captions.size(); ++i)
        grid.setColumnCaption(i, sort->captions[i]);
    if (!sort->query)
        return;
    // The order changes, the result and its count do not: Label23 keeps its text.
    runQuery(*sort->query);
}

void ArchiveSearch::valueChosen(Field field, const QString& value)
{
    search(valueQuery(field, value), true);
}

void ArchiveSearch::ExplorerUmschalten()
{
    if (TreeView1->isHidden())
        showCategoryTree();
    else
        closeCategoryTree();
}

void ArchiveSearch::showCategoryTree()
{
    if (toggleIcon_)
        toggleIcon_->setToolTip(QStringLiteral("Explorer schließen"));
    placeTwips(TreeView1, 70, 260, 2200, twips(frame_, TwipEdge::Height) - 410);
    TreeView1->show();
    TreeView1->raise();
    QWidget* image20 = pictureColumn_;
    const double pictureWidth = image20 ? twips(image20, TwipEdge::Width) : 0;
    ArchiveGrid* grid = pane_.DataGrid2;
    // Tree, picture column and grid stand side by side. With a picture column of 300 and a frame
    // of 12000, the grid starts at 2570 with a width of 9310 and the picture column moves to 2270.
    const double gridLeft = 70 + 2200 + pictureWidth;
    setTwips(grid, TwipEdge::Left, gridLeft);
    setTwips(grid, TwipEdge::Width, twips(frame_, TwipEdge::Width) - gridLeft - 120);
    if (image20)
        setTwips(image20, TwipEdge::Left, gridLeft - pictureWidth);
    // Centres the button on the picture column, 15 twips to the right: for a column of 300 at 2270
    // and a button 240 wide, 2270 + 150 - 120 + 15 = 2315.
    if (QWidget* label5 = playButton_)
        setTwips(label5, TwipEdge::Left,
                 gridLeft - pictureWidth + pictureWidth / 2 - twips(label5, TwipEdge::Width) / 2 + 15);
    TreeView1->TreeViewFuellen();
}

// The positions are fixed ones, not those saved before opening, so repeated toggling cannot shift
// the controls. The view goes back to the default query, whatever sort or tree value was in force.
void ArchiveSearch::closeCategoryTree()
{
    if (toggleIcon_)
        toggleIcon_->setToolTip(QStringLiteral("Explorer einblenden"));
    TreeView1->hide();
    if (playButton_)
        setTwips(playButton_, TwipEdge::Left, 120);
    if (pictureColumn_)
        setTwips(pictureColumn_, TwipEdge::Left, 75);
    ArchiveGrid* grid = pane_.DataGrid2;
    setTwips(grid, TwipEdge::Left, 400);
    setTwips(grid, TwipEdge::Width, twips(frame_, TwipEdge::Width) - 400 - 120);
    showAllTitles();
}

void ArchiveSearch::showExplorer()
{
    const QPoint place = frame_->mapToGlobal(QPoint(0, twipsToPixels(500)));
    frmExplorer* window =
        frmExplorer::showWindow(explorerWindow_, form_, pane_.settings, frmExplorer::Mode::TreeView, place);
    // showWindow() may hand back a window that is already open; without UniqueConnection each
    // further call would add another refill for the same build.
    connect(window, &frmExplorer::built, TreeView1, &CategoryTree::TreeViewFuellen, Qt::UniqueConnection);
}

} // namespace sonavi
