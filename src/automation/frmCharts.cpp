/*
 * Shows the charts list in a window, with a context menu for printing, deleting and passing titles
 * to the players. The file is loaded and ranked beside the window, the finished list is moved in,
 * and its rows then reach the tree in steps with the event loop running between them. Row i of the
 * tree is row i of the list, so marks are plain indexes, and whatever reorders or shortens the
 * list must refill the tree at once. Changes and the final store go through one helper, which
 * takes the play timer's exclusive access if there is a timer.
 */
#include "automation/frmCharts.h"

#include "automation/ArchivePlayTimer.h"
#include "automation/chartsprint.h"
#include "core/besidework.h"
#include "core/config.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/waitcursor.h"
#include "core/windowplace.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSet>
#include <QTimer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>

namespace sonavi {

namespace {

constexpr int kChartsColumns = 9;
// Design widths of the columns in twips; the ninth holds the hidden sort key.
constexpr int kChartsWidths[kChartsColumns] = {520, 2500, 2500, 900, 900, 900, 900, 1800, 0};
const char* const kChartsCaptions[kChartsColumns] = {"Platz",    "Interpret", "Titel",
                                                     "> Player1", "> Player2", "> Archiv",
                                                     "> Gesamt", "Zuletzt Gespielt", ""};

QAction* chartsItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

// Rows tall enough for the dots of capital umlauts and the tails of g and y: some faces draw them beyond
// the line height that a row gets by default ("Ökonom" would read "Okonom").
class ChartsRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Measures a fixed sample instead of the row's text, because the tree has uniform row heights
    // and a height taken from one row must suit the others.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QFontMetrics metrics(item.font);
        const QRect ink = metrics.tightBoundingRect(QStringLiteral("ÄÖÜÅgjpqy"));
        // The ink rectangle is relative to the baseline, so its top is negative. With ascent 12
        // and ink top -14 the overhang above is 2; with descent 3 and ink bottom 3 the overhang
        // below is 1. A metrics height of 15 then becomes 15 + 2 * 2 = 19.
        const int above = std::max(0, -(metrics.ascent() + ink.top()));
        const int below = std::max(0, ink.bottom() + 1 - metrics.descent());
        // The text is centred in the row: the row grows on both sides by the larger overhang.
        size.setHeight(std::max(size.height(), metrics.height() + 2 * std::max(above, below)));
        return size;
    }
};

} // namespace

frmCharts::frmCharts(QWidget* mainWindow, Config& settings, ArchivePlayTimer* plays)
    : QWidget(mainWindow, Qt::Window | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
    , settings_(settings)
    , plays_(plays)
    , list_(settings.DataFolder)
{
    setObjectName(QStringLiteral("frmCharts"));
    setAttribute(Qt::WA_DeleteOnClose);
    WaitCursor wait;

    lv = new QTreeWidget(this);
    lv->setObjectName(QStringLiteral("lv"));
    // Hidden until the first fill is complete; the progress bar takes its place.
    lv->hide();
    Fortschritt = new QProgressBar(this);
    Fortschritt->setObjectName(QStringLiteral("Fortschritt"));
    Fortschritt->setRange(0, 100);
    Fortschritt->setFormat(QStringLiteral("Charts werden geladen... %p%"));
    lv->setColumnCount(kChartsColumns);
    QStringList captions;
    for (const char* c : kChartsCaptions)
        captions << QString::fromUtf8(c);
    lv->setHeaderLabels(captions);
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    lv->setItemDelegate(new ChartsRowDelegate(lv));
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only clickable sections emit sectionClicked. The tree's own sorting stays off, since the
    // list does the sorting and the tree is refilled from it.
    lv->header()->setSectionsClickable(true);
    lv->header()->setStretchLastSection(false);
    // The design widths, or wider where this font needs more for the headings and the last-play stamp.
    const QFontMetrics metrics(lv->font());
    const int padding = 2 * metrics.averageCharWidth();
    for (int c = 0; c < kChartsColumns; ++c) {
        int width = twipsToPixels(kChartsWidths[c]);
        // Artist and title are left out because resizeEvent shares the remaining width between
        // them, and the sort key because it is hidden.
        if (c != 1 && c != 2 && kChartsWidths[c] > 0)
            width = std::max(width, metrics.horizontalAdvance(captions[c]) + padding);
        lv->setColumnWidth(c, width);
    }
    lv->setColumnWidth(7, std::max(lv->columnWidth(7),
                                   metrics.horizontalAdvance(QStringLiteral("00.00.0000, 00:00 Uhr")) + padding));
    lv->setColumnHidden(kChartsColumns - 1, true);
    connect(lv->header(), &QHeaderView::sectionClicked, this, &frmCharts::lv_ColumnClick);
    // Mouse presses on the rows go to the viewport and not to the tree itself, so the filter has
    // to sit there.
    lv->viewport()->installEventFilter(this);

    Menue = new QMenu(this);
    Menue->setObjectName(QStringLiteral("Menue"));
    AlleTitelLoeschen = chartsItem(Menue, "AlleTitelLoeschen", QStringLiteral("Charts &löschen"));
    Menue->addSeparator();
    ChartsDrucken = chartsItem(Menue, "ChartsDrucken", QStringLiteral("Charts &drucken"));
    Menue->addSeparator();
    AllesMarkieren = chartsItem(Menue, "AllesMarkieren", QStringLiteral("Alles &markieren"));
    Menue->addSeparator();
    MarkierteTitelLoeschen = chartsItem(Menue, "MarkierteTitelLoeschen", QStringLiteral("&Markierte Titel löschen"));
    Menue->addSeparator();
    TitelInPlayer1Wiedergeben =
        chartsItem(Menue, "TitelInPlayer1Wiedergeben", QStringLiteral("Titel zum Player&1 hinzufügen"));
    TitelInPlayer2Wiedergeben =
        chartsItem(Menue, "TitelInPlayer2Wiedergeben", QStringLiteral("Titel zum Player&2 hinzufügen"));
    TitelInBeidenPlayerWiedergeben =
        chartsItem(Menue, "TitelInBeidenPlayerWiedergeben", QStringLiteral("Titel auf beide Player &verteilen"));
    connect(AlleTitelLoeschen, &QAction::triggered, this, &frmCharts::AlleTitelLoeschen_Click);
    connect(ChartsDrucken, &QAction::triggered, this, &frmCharts::ChartsDrucken_Click);
    connect(AllesMarkieren, &QAction::triggered, lv, &QTreeWidget::selectAll);
    connect(MarkierteTitelLoeschen, &QAction::triggered, this, &frmCharts::MarkierteTitelLoeschen_Click);
    connect(TitelInPlayer1Wiedergeben, &QAction::triggered, this, [this] { TitelInPlayerWiedergeben_Click(1); });
    connect(TitelInPlayer2Wiedergeben, &QAction::triggered, this, [this] { TitelInPlayerWiedergeben_Click(2); });
    connect(TitelInBeidenPlayerWiedergeben, &QAction::triggered, this,
            &frmCharts::TitelInBeidenPlayerWiedergeben_Click);

    const QRect design = twipRect(0, 0, 9885, 3090);
    // The frame at the main window's, as wide: the same window system gives both the same border.
    resize(mainWindow ? mainWindow->width() : design.width(), design.height());
    if (mainWindow)
        moveFrame(*this, mainWindow->frameGeometry().topLeft());

    // Comes before loadBeside, which hands this limit to the load and later shows it in the
    // caption.
    settings_.Titelbegrenzung = readTitelbegrenzung(settings_.DataFolder, settings_.Titelbegrenzung);
    loadBeside();
}

// Loads the file and fills the tree for the first time. loading_ stays true through both parts, so
// closing the window early stores nothing.
void frmCharts::loadBeside()
{
    loading_ = true;
    // A member and not a local, as the wait cursor has to last beyond this call until the last row
    // is in.
    loadCursor_ = std::make_unique<WaitCursor>();
    Fortschritt->setValue(0);
    Fortschritt->show();
    // A long file is read and ranked beside the window; its rows reach the list in steps.
    runBesideWithNews<std::shared_ptr<ChartsList>>(
        *this,
        [folder = settings_.DataFolder, limit = settings_.Titelbegrenzung, this](const BesideNews& news) {
            // Works on a list of its own, with the folder and the limit copied in, so list_ and
            // settings_ are not touched from the work beside the window.
            auto list = std::make_shared<ChartsList>(folder);
            // Loading takes the first half of the bar, so 80 percent loaded shows as 40. The bar
            // itself is set only inside the news call.
            list->load(limit, [&news, this](int percent) { news([this, percent] { Fortschritt->setValue(percent / 2); }); });
            return list;
        },
        [this](std::shared_ptr<ChartsList> loaded) {
            if (loaded)
                list_ = std::move(*loaded);
            // The tree is still hidden during this fill, so the user can't sort or delete and
            // thereby start a newer fill, which would drop this callback and leave loading_ set.
            fillList([this] {
                setWindowTitle(chartsCaption(list_.titleCount(), settings_.Titelbegrenzung));
                Fortschritt->hide();
                lv->show();
                loadCursor_.reset();
                loading_ = false;
            });
        },
        kNoDeadline);
}

// Covers a window that is deleted without being closed; after a close, stored_ makes this do
// nothing.
frmCharts::~frmCharts() { storeOnce(); }

// Starts a new fill and adds the first step before it returns. A list of up to 5000 rows is
// therefore complete on return, and filled has already run; with a longer one, filled runs later
// from the event loop.
void frmCharts::fillList(std::function<void()> filled)
{
    lv->clear();
    // Makes the waiting step of an older fill return without adding its rows to the new ones.
    ++fillRun_;
    fillFrom(0, fillRun_, std::move(filled));
}

void frmCharts::fillFrom(int first, quint64 run, std::function<void()> filled)
{
    if (run != fillRun_)
        return; // a newer fill took over
    // A few thousand rows at a time, the window answering between them.
    constexpr int kRowsPerStep = 5000;
    const QList<ChartRow>& rows = list_.rows();
    // 12000 rows go in as 0 to 4999, 5000 to 9999 and 10000 to 11999. An empty list gives end 0
    // and goes straight to the callback.
    const int end = std::min<int>(first + kRowsPerStep, int(rows.size()));
    QList<QTreeWidgetItem*> items;
    items.reserve(end - first);
    for (int i = first; i < end; ++i) {
        const ChartRow& row = rows[i];
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < kChartsColumns; ++c)
            item->setText(c, chartsCell(row, static_cast<ChartsColumn>(c)));
        for (int c = 3; c <= 6; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, Qt::UserRole, row.record.Pfad);
        items.append(item);
    }
    // Adds the whole step in one insertion instead of one for each row.
    lv->addTopLevelItems(items);
    if (!rows.isEmpty())
        Fortschritt->setValue(50 + int(qint64(end) * 50 / rows.size()));
    if (end < rows.size()) {
        // With the window as context, a waiting step is dropped when the window is deleted.
        QTimer::singleShot(0, this, [this, end, run, filled = std::move(filled)]() mutable {
            fillFrom(end, run, std::move(filled));
        });
        return;
    }
    if (filled)
        filled();
}

// Gives ascending indexes that also address list_.rows(). They hold only until the next sort or
// deletion.
QList<int> frmCharts::markedRows() const
{
    QList<int> rows;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        if (lv->topLevelItem(i)->isSelected())
            rows.append(i);
    return rows;
}

// Marks are remembered by fileOrder, because a row's index changes with the sort: a title marked
// at index 3 may come back at index 10.
void frmCharts::lv_ColumnClick(int column)
{
    // The marks go with their titles.
    QSet<int> marked;
    for (int p : markedRows())
        marked.insert(list_.rows()[p].fileOrder);
    list_.sortBy(static_cast<ChartsColumn>(column));
    // The set is captured by value, as the callback may run long after this function has returned.
    fillList([this, marked] {
        for (int i = 0; i < list_.rows().size(); ++i)
            if (marked.contains(list_.rows()[i].fileOrder))
                lv->topLevelItem(i)->setSelected(true);
    });
}

// Sets the items anew at each opening. Distributing needs at least two marked titles, and marking
// everything needs more than one row.
void frmCharts::showMenu(const QPoint& pos)
{
    const int rows = lv->topLevelItemCount();
    const int marked = static_cast<int>(markedRows().size());
    for (QAction* item : {AlleTitelLoeschen, ChartsDrucken, MarkierteTitelLoeschen, TitelInPlayer1Wiedergeben,
                          TitelInPlayer2Wiedergeben})
        item->setEnabled(rows > 0);
    AllesMarkieren->setEnabled(rows > 1);
    TitelInBeidenPlayerWiedergeben->setEnabled(rows > 0 && marked > 1);
    Menue->popup(pos);
}

void frmCharts::AlleTitelLoeschen_Click()
{
    const auto answer = seams().dialogs->messageBox(
        this, QMessageBox::Question, QStringLiteral("Löschen"),
        QStringLiteral("Achtung+++ Die gesamten Charts löschen? +++Achtung"), QMessageBox::Yes | QMessageBox::No,
        QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The list is emptied with exclusive access, then the tree follows, and the signal goes out
    // last, when both are empty.
    withFile([this] { list_.clearAll(); });
    fillList();
    emit clearLastPlayed();
}

void frmCharts::ChartsDrucken_Click()
{
    QList<ChartsPrintRow> rows;
    for (const ChartRow& row : list_.rows()) {
        ChartsPrintRow printed;
        // Stops before the ninth column, the sort key. The cells come from the same function as
        // the tree's, so the printout reads like the window.
        for (int c = 0; c < 8; ++c)
            printed.cells[c] = chartsCell(row, static_cast<ChartsColumn>(c));
        rows.append(printed);
    }
    // The qualifier is needed because the menu action of the same name hides the function inside
    // this class.
    sonavi::ChartsDrucken(this, rows, settings_.DataFolder);
}

void frmCharts::MarkierteTitelLoeschen_Click()
{
    // The marks are read when the lambda is built, while tree and list still agree; the refill
    // then matches the tree to the shortened list.
    withFile([this, marked = markedRows()] { list_.deleteRows(marked); });
    fillList();
}

void frmCharts::TitelInPlayerWiedergeben_Click(int player)
{
    for (int p : markedRows()) {
        const ChartRecord& r = list_.rows()[p].record;
        emit addToPlaylist(player, r.Titel, r.Interpret, r.Pfad);
    }
}

void frmCharts::TitelInBeidenPlayerWiedergeben_Click()
{
    for (int p : markedRows()) {
        const ChartRecord& r = list_.rows()[p].record;
        // The player follows from the row's index in the list, not from its position among the
        // marked ones.
        emit addToPlaylist(distributedPlayer(p), r.Titel, r.Interpret, r.Pfad);
    }
}

// Lays the tree over the whole window, centres the bar and gives artist and title the width that
// the other columns leave.
void frmCharts::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    lv->setGeometry(rect());
    const int bar = Fortschritt->sizeHint().height();
    Fortschritt->setGeometry(twipsToPixels(240), (height() - bar) / 2, width() - 2 * twipsToPixels(240), bar);
    // From the list's own width: its viewport follows only once the list is laid out.
    const int scrollBar = lv->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lv);
    int rest = lv->width() - 2 * lv->frameWidth() - scrollBar - twipsToPixels(390);
    for (int c : {0, 3, 4, 5, 6, 7})
        rest -= lv->columnWidth(c);
    if (rest > 0) {
        // The shares add up to about 1 percent more than rest: 396 gives 180 and 220, together
        // 400. The 390 twips held back above take up the difference.
        lv->setColumnWidth(1, static_cast<int>(rest / 2.2));
        lv->setColumnWidth(2, static_cast<int>(rest / 1.8));
    }
}

void frmCharts::closeEvent(QCloseEvent* event)
{
    storeOnce();
    event->accept();
}

bool frmCharts::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lv->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            showMenu(mouse->globalPosition().toPoint());
            // Swallowing the press keeps the tree from changing the selection, so the menu acts on
            // the titles marked before.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmCharts::storeOnce()
{
    // A list still loading holds nothing to store: the file stays as it is.
    if (stored_ || loading_)
        return;
    // Both closeEvent and the destructor come here; the flag lets only the first one write.
    stored_ = true;
    withFile([this] { list_.store(); });
}

// Callers refill the tree right after this, so the work has to be finished on return. Without a
// play timer it runs directly.
void frmCharts::withFile(const std::function<void()>& work)
{
    if (plays_)
        plays_->charts().exclusive(work);
    else
        work();
}

} // namespace sonavi
