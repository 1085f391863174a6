/*
 * Shows the archive's records as a table and turns mouse, keys and drags into signals, playlist
 * calls and moves of the current record. That record belongs to data1_: a row change by the user
 * is passed to it, a change in it comes back through followCurrentRecord, and following_ keeps the
 * two from driving each other in a circle. Widths and heights are kept in twips and shown in
 * pixels; applying_ tells widths set by the program from those the user drags, which are saved.
 * ShiftStrgGedrueckt, ArchivGridZeile and MausAufAktuellerZeile carry key and mouse state from one
 * event to the next.
 */
#include "archive/archivegrid.h"

#include "core/config.h"
#include "look/fonts.h"
#include "core/filenumber.h"
#include "core/settings.h"
#include "core/statefiles.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "archive/archivemodel.h"
#include "archive/categoryfiles.h"
#include "archive/archiveview.h"
#include "archive/messagewindow.h"
#include "archive/playlistseam.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOption>
#include <QWheelEvent>
#include <charconv>
#include <cmath>

namespace sonavi {

namespace {

// A width or height as the settings file keeps it: the shortest decimal text of a single-precision number.
QString widthText(double value)
{
    // to_chars writes no terminating zero, so the length comes from the end pointer. The step to
    // float drops the noise of double arithmetic: 2999.9999999 is written as 3000.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString section(int column)
{
    return QStringLiteral("MA%1").arg(column);
}

// A number is true unless it is 0, so "1" and "-1" both are; of other texts only "True" counts, in
// any letter case.
bool isTrueText(const QString& text)
{
    bool number = false;
    const double value = text.toDouble(&number);
    return number ? value != 0 : text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The position in this list is the column's identity: it gives the section MA0 to MA11 in the
// settings, and the first eight, Titel to Zeit, are the ones whose widths the grid layout file
// holds. Widths are in twips.
QList<ArchiveGridColumn> defaultArchiveGridColumns()
{
    return {
        {QStringLiteral("Titel"), Field::Titel, 3000, true},
        {QStringLiteral("Interpret"), Field::Interpret, 2500, true},
        {QStringLiteral("Album"), Field::Album, 800, true},
        {QStringLiteral("Kommentar"), Field::Extra1, 1000, true},
        {QStringLiteral("Stil"), Field::Stil, 1000, true},
        {QStringLiteral("Bewertung"), Field::Bewertung, 1000, true},
        {QStringLiteral("Jahr"), Field::Jahr, 500, true},
        {QStringLiteral("Zeit"), Field::Zeit, kDefaultColumnWidths[7], true},
        {QStringLiteral("Pfad"), Field::Pfad, 500, false},
        {QStringLiteral("Zuletzt Gespielt"), Field::Extra2, 500, false},
        {QStringLiteral("Track"), Field::Extra3, 500, false},
        {QStringLiteral("BPM"), Field::Extra4, 500, false},
    };
}

ArchiveGridLayout readArchiveGridLayout(const Config& settings)
{
    const QString fehler = QStringLiteral("Fehler");
    ArchiveGridLayout layout;
    // The last section's caption stands for the whole set: without it the columns are taken from
    // the layout file and the defaults. A failed read is turned into the same word as a missing
    // entry.
    if (readSetting(settings, section(11), QStringLiteral("Caption"), fehler).value_or(fehler) != fehler) {
        for (int i = 0; i < ArchiveGridColumnCount; ++i) {
            ArchiveGridColumn column;
            column.caption = readSetting(settings, section(i), QStringLiteral("Caption"), fehler).value_or(fehler);
            const auto text = [&settings, i](const QString& key, const QString& plainDefault) {
                return readSetting(settings, section(i), key, plainDefault).value_or(QString());
            };
            // A width that fileNumber does not accept becomes 500 twips, the same as a missing
            // one.
            column.width = fileNumber(text(QStringLiteral("Width"), QStringLiteral("500")), kTwipLow, kTwipHigh)
                               .value_or(500);
            column.visible = isTrueText(text(QStringLiteral("Visible"), QStringLiteral("1")));
            // An empty or unknown name leaves the column without a field; the column itself stays,
            // so the positions of the others do not shift.
            column.field = fieldByName(text(QStringLiteral("DataField"), QString()));
            layout.columns << column;
        }
        return layout;
    }
    // The layout file knows eight widths; the last four columns keep their default ones.
    const GridLayout file = readGridLayout(settings);
    layout.columns = defaultArchiveGridColumns();
    for (int i = 0; i < 8; ++i)
        layout.columns[i].width = file.ColumnWidth[i].toDouble();
    layout.rowHeight = file.RowHeight.toDouble();
    return layout;
}

ArchiveGrid::ArchiveGrid(ArchiveView& data1, Config& settings, QWidget* parent)
    : QTableView(parent)
    , data1_(data1)
    , settings_(settings)
    , model_(new ArchiveTableModel(data1, this))
{
    setObjectName(QStringLiteral("DataGrid2"));
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    verticalHeader()->hide();
    // Row heights come from showRowsAndColumns alone, never from the user's mouse.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(64,64,64); }"));
    QFont text(QStringLiteral("Arial"));
    text.setPointSizeF(8.25);
    setFont(text);
    // The column widths were made for a bitmap sans serif a tenth narrower than its stand-in: at full width a
    // sorted caption such as "Kommentar >" would not fit its column.
    QFont header = designSansFont();
    header.setStretch(90);
    horizontalHeader()->setFont(header);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &ArchiveGrid::columnResized);
    connect(&data1_, &ArchiveView::currentChanged, this, &ArchiveGrid::followCurrentRecord);
    // Connected after setModel, because that call gives the view the selection model used here.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // A move made by followCurrentRecord is skipped, as data1_ already stands there. For the
        // user's own move data1_ is set first and the signals go out after it.
        if (!following_ && current.isValid()) {
            data1_.setAbsolutePosition(current.row());
            currentRowChangedByUser(current.row());
        }
        emit currentRowMoved();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // The rows have moved under a resting pointer, so it is unknown until the next mouse move
        // whether the current row is still below it.
        MausAufAktuellerZeile = 0;
        emit currentRowMoved();
    });
    // Without tracking, moves arrive only while a button is down, and a press could not know
    // whether the pointer already was on the current row.
    viewport()->setMouseTracking(true);
    horizontalHeader()->setMouseTracking(true);
    // The header and its viewport are both watched; eventFilter treats them alike.
    horizontalHeader()->installEventFilter(this);
    horizontalHeader()->viewport()->installEventFilter(this);

    setArchiveColumns(defaultArchiveGridColumns());
    setRowHeightTwips(DefaultRowHeight);
}

void ArchiveGrid::setArchiveColumns(const QList<ArchiveGridColumn>& columns)
{
    // Setting and hiding columns raises sectionResized; without this mark columnResized would
    // store the shown widths and save the layout.
    applying_ = true;
    columns_ = columns;
    QList<ArchiveTableModel::Column> shown;
    for (const ArchiveGridColumn& column : columns_)
        shown.append({column.caption, column.field});
    // The model needs its columns before widths can be set, since the header has no sections for
    // them otherwise.
    model_->setColumns(shown);
    for (int i = 0; i < columns_.size(); ++i) {
        setColumnWidth(i, shownColumnWidth(i));
        setColumnHidden(i, !columns_[i].visible);
    }
    applying_ = false;
    // New columns may cost the view its current cell, so it is set again from the record set.
    followCurrentRecord(data1_.absolutePosition());
}

// Gives the width in pixels for a column that must exist. Example for Jahr: 500 stored twips are
// about 33 pixels where a pixel is 15 twips; if "0000" measures 36 and the margins 7, the column
// is shown 43 wide while the 500 stay stored.
int ArchiveGrid::shownColumnWidth(int column) const
{
    const ArchiveGridColumn& shown = columns_[column];
    const int stored = twipsToPixels(shown.width);
    // A year or a play length cut to "1…" tells nothing: at a font larger than the stored width was made for,
    // such a column is shown as wide as its widest value. The stored width stays as it is.
    QString widest;
    if (shown.field == Field::Jahr)
        widest = QStringLiteral("0000");
    else if (shown.field == Field::Zeit)
        widest = QStringLiteral("00:00");
    else
        return stored;
    // Space on both sides of the text plus the grid line: a focus margin of 2 gives 2 * (2 + 1) +
    // 1 = 7.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + (showGrid() ? 1 : 0);
    // Rounded up, because even a fraction of a pixel too little would shorten the text.
    return std::max(stored, int(std::ceil(QFontMetricsF(font()).horizontalAdvance(widest))) + margins);
}

int ArchiveGrid::textRowHeight() const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features = QStyleOptionViewItem::HasDisplay;
    // A capital with an umlaut and a letter with a descender, together the full height of a line.
    option.text = QStringLiteral("Äg");
    // The grid line is drawn inside the row's height and would take one pixel from the text.
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height() + (showGrid() ? 1 : 0);
}

void ArchiveGrid::showRowsAndColumns()
{
    // Rows follow the font as the playlists' rows do: never lower than a line of text.
    verticalHeader()->setMinimumSectionSize(1);
    // A stored height below the text's is overruled for display alone; rowHeight_ keeps its value,
    // so a smaller font later brings it back.
    verticalHeader()->setDefaultSectionSize(std::max({1, twipsToPixels(rowHeight_), textRowHeight()}));
    applying_ = true;
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].visible)
            setColumnWidth(i, shownColumnWidth(i));
    applying_ = false;
}

void ArchiveGrid::changeEvent(QEvent* event)
{
    // This can already run from the constructor's setFont, when columns_ is still empty; then it
    // is the row height alone that is set.
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        showRowsAndColumns();
}

void ArchiveGrid::setColumnCaption(int column, const QString& caption)
{
    if (column < 0 || column >= columns_.size())
        return;
    // The caption lives in two places: columns_ is what gets saved, the model is what gets shown.
    columns_[column].caption = caption;
    model_->setCaption(column, caption);
}

QString ArchiveGrid::columnCaption(int column) const
{
    return (column >= 0 && column < columns_.size()) ? columns_[column].caption : QString();
}

void ArchiveGrid::setColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= columns_.size())
        return;
    // Hiding and showing raise sectionResized too, which must not be taken for a width chosen by
    // the user.
    applying_ = true;
    columns_[column].visible = visible;
    setColumnHidden(column, !visible);
    if (visible)
        setColumnWidth(column, shownColumnWidth(column));
    applying_ = false;
}

void ArchiveGrid::setRowHeightTwips(double twips)
{
    rowHeight_ = twips;
    showRowsAndColumns();
}

void ArchiveGrid::applyLayout(const ArchiveGridLayout& layout)
{
    setArchiveColumns(layout.columns);
    setRowHeightTwips(layout.rowHeight);
}

// Rows come in the order of the selection ranges, not sorted: the ranges 5 to 6 and 2 to 3 give 5,
// 6, 2, 3. A row met in more than one range is listed once.
QList<int> ArchiveGrid::selectedRows() const
{
    QList<int> rows;
    QSet<int> seen;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (!seen.contains(row)) {
                seen.insert(row);
                rows << row;
            }
        }
    }
    return rows;
}

// Counts no further than limit, which keeps it quick on a large selection: with 10000 rows
// selected and limit 2 it returns 2, to be read as "2 or more".
int ArchiveGrid::selectedRowCount(int limit) const
{
    QSet<int> seen;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom() && seen.size() < limit; ++row)
            seen.insert(row);
        if (seen.size() >= limit)
            break;
    }
    return int(seen.size());
}

QList<qint64> ArchiveGrid::selectedBookmarks() const
{
    QList<qint64> bookmarks;
    // Bookmarks stand in the order of selectedRows. They are what a caller should keep, as row
    // numbers hold for the present record set alone.
    for (int row : selectedRows())
        bookmarks << data1_.bookmarkAt(row);
    return bookmarks;
}

void ArchiveGrid::MAAlleTitelAuswaehlen()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Stays set until the next press of the left button.
    AlleTitelAusgewaehlt = 1;
    data1_.recordCount(); // every row there is, when the count is still on its way
    // Every row, not only those after the current one; one selection range, so no per-row pause is needed.
    if (model_->rowCount() > 0 && model_->columnCount() > 0) {
        const QItemSelection all(model_->index(0, 0), model_->index(model_->rowCount() - 1, model_->columnCount() - 1));
        // Select without Clear adds to whatever is selected already.
        selectionModel()->select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QApplication::restoreOverrideCursor();
}

// Writes the layout twice: eight widths and the row height to the layout file, all columns to the
// settings. readArchiveGridLayout prefers the settings when they hold the full set. True when both
// were written.
bool ArchiveGrid::SaveArchiveGridLayout()
{
    GridLayout file;
    file.Value1 = 4;
    // With fewer than eight columns the rest of the slots are filled with 0.
    for (int i = 0; i < 8; ++i)
        file.ColumnWidth[i] = i < columns_.size() ? static_cast<float>(columns_[i].width) : 0.0f;
    file.RowHeight = static_cast<float>(rowHeight_);
    file.ArchivPfad = settings_.ArchivPfad;
    settings_.WiedergabelistePfad = defaultPlaylistDatabasePath(settings_);
    file.WiedergabelistePfad = settings_.WiedergabelistePfad;
    const bool fileWritten = writeGridLayout(settings_, file);

    // One save of the settings file: a kill in between leaves the old layout, never half of the new one.
    QList<SettingEntry> entries;
    for (int i = 0; i < columns_.size(); ++i) {
        const ArchiveGridColumn& column = columns_[i];
        entries.append({section(i), QStringLiteral("Caption"), column.caption});
        entries.append({section(i), QStringLiteral("Width"), widthText(column.width)});
        // isTrueText reads "-1" back as true, like each number but 0.
        entries.append({section(i), QStringLiteral("Visible"), column.visible ? QStringLiteral("-1") : QStringLiteral("0")});
        // A column without a field writes an empty name, which fieldByName turns back into none.
        entries.append({section(i), QStringLiteral("DataField"), column.field ? fieldName(*column.field) : QString()});
    }
    // writeSettings stands first, so the settings are written even when the layout file could not
    // be.
    return writeSettings(settings_, entries) && fileWritten;
}

void ArchiveGrid::ArchiveGrid_AddToPlaylist()
{
    if (data1_.count() == 0 || !data1_.hasCurrent())
        return;
    // A copy: the windows below let events run, and the current record may change meanwhile.
    const ArchiveRecord record = data1_.current();
    const QString path = record.value(Field::Pfad);
    if (!DateiExistiert(path)) {
        showFileMissingMessage(path, this);
        return;
    }
    ArchivePlaylists& playlists = this->playlists();
    if (!confirmDespiteDuplicates(playlists, path, record.value(Field::Interpret), record.value(Field::Titel), this))
        return;
    playlists.AddtoList(1, record);
}

void ArchiveGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        ArchiveGrid_AddToPlaylist();
}

// The caller owns the returned data. With no current record it returns null and no drag is
// announced to the playlists.
QMimeData* ArchiveGrid::ArchiveGrid_StartDrag()
{
    if (data1_.count() == 0 || !data1_.hasCurrent())
        return nullptr;
    const ArchiveRecord record = data1_.current();
    // The text reads "Titel - Interpret".
    playlists().startArchiveDrag(record.value(Field::Titel) + QStringLiteral(" - ")
                                        + record.value(Field::Interpret));
    auto* data = new QMimeData;
    // The record travels with the drag: the drop adds what was dragged, whatever is current by then.
    data->setData(QLatin1String(ArchiveTitleMime), archiveTitleData(record));
    return data;
}

void ArchiveGrid::mousePressEvent(QMouseEvent* event)
{
    pressPos_ = event->position().toPoint();
    const Qt::MouseButtons buttons = event->buttons() | event->button();
    if (buttons & Qt::MiddleButton)
        emit focusMasterVolumeRequested();
    dragArmed_ = false;
    if (buttons & Qt::LeftButton) {
        // Each left press ends the state "all selected", also one on the row that is current.
        AlleTitelAusgewaehlt = 0;
        // Armed by a move over the current row or a row change, not by this press: a press on another row
        // only makes it current.
        dragArmed_ = MausAufAktuellerZeile == 1 && data1_.hasCurrent();
    }
    if (buttons & Qt::RightButton) {
        // The selection stays as it is, so that the popup's commands work on it.
        emit popupRequested(viewport()->mapToGlobal(pressPos_));
        return;
    }
    QTableView::mousePressEvent(event);
    // The row that is current from the start becomes the grid's row at its first click.
    const QModelIndex current = currentIndex();
    // Pressing a row that is already current raises no currentRowChanged, so the change is
    // reported by hand. After a plain row change ArchivGridZeile is 0 or more, and the report is
    // not made twice.
    if ((buttons & Qt::LeftButton) && ArchivGridZeile < 0 && current.isValid() && indexAt(pressPos_).row() == current.row())
        currentRowChangedByUser(current.row());
}

void ArchiveGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A drag starts only once the pointer is far enough from the press, so a slightly shaky click
    // stays a click.
    if (dragArmed_ && (event->buttons() & Qt::LeftButton)
        && (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before exec, which handles events itself until the drop: a move arriving then
        // must not start a second drag.
        dragArmed_ = false;
        if (QMimeData* data = ArchiveGrid_StartDrag()) {
            auto* drag = new QDrag(this);
            // The drag takes over the data.
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction, Qt::CopyAction);
            playlists().dragDroppedOnArchive();
        }
        // The release that ended the drag went to the drag, so the reset in mouseReleaseEvent
        // cannot be relied on.
        MausAufAktuellerZeile = 0;
        return;
    }
    const QModelIndex current = currentIndex();
    const QRect band = current.isValid() ? visualRect(current) : QRect();
    // Height alone decides, so any column of the current row counts, and so does the empty space
    // beside it.
    MausAufAktuellerZeile = band.isValid() && pos.y() >= band.top() && pos.y() <= band.bottom() ? 1 : 0;
    // The table must not see these moves: with the button down it would stretch the selection over
    // the rows passed.
    if (dragArmed_)
        return;
    QTableView::mouseMoveEvent(event);
}

void ArchiveGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The value picker closes (the grid keeps the focus, so that its keys work after a click); a drag that
    // never started ends with its floating window.
    emit valuePickerHidden();
    dragArmed_ = false;
    // Called on each release, after each drag and on a drop here, so it has to bear calls with no
    // drag under way.
    playlists().dragDroppedOnArchive();
    // A press on another row sets the mark through currentRowChangedByUser; after the release a
    // mouse move must set it anew before a press can arm a drag.
    MausAufAktuellerZeile = 0;
    QTableView::mouseReleaseEvent(event);
}

void ArchiveGrid::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control;
    // -1 means Shift or Ctrl is held. The repeats of the held key are passed by; other keys still
    // work meanwhile.
    if (!(modifier && ShiftStrgGedrueckt == -1)) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit preListenRequested();
            break;
        case Qt::Key_Left:
            emit addToPlayerRequested(1);
            break;
        case Qt::Key_V:
            emit headphoneRequested();
            break;
        case Qt::Key_Right:
            emit addToPlayerRequested(2);
            break;
        case Qt::Key_Shift:
        case Qt::Key_Control:
            ShiftStrgGedrueckt = -1;
            break;
        default:
            break;
        }
    }
    // The grid's own handling of the key follows.
    QTableView::keyPressEvent(event);
}

void ArchiveGrid::keyReleaseEvent(QKeyEvent* event)
{
    // A held key may send releases while it repeats; they do not count. A real release of
    // whichever key ends the held state.
    if (!event->isAutoRepeat())
        ShiftStrgGedrueckt = 0;
    QTableView::keyReleaseEvent(event);
}

void ArchiveGrid::focusOutEvent(QFocusEvent* event)
{
    emit valuePickerHidden();
    QTableView::focusOutEvent(event);
}

void ArchiveGrid::wheelEvent(QWheelEvent* event)
{
    MausAufAktuellerZeile = 0;
    QTableView::wheelEvent(event);
}

bool ArchiveGrid::categoryTreeShown() const
{
    // Looked up by name among the parent's descendants at each call; without a parent or such a
    // widget the tree counts as not shown.
    const QWidget* tree = parentWidget() ? parentWidget()->findChild<QWidget*>(QStringLiteral("TreeView1")) : nullptr;
    return tree && tree->isVisible();
}

QString ArchiveGrid::headerToolTipAt(int x) const
{
    if (categoryTreeShown())
        return {};
    const int column = horizontalHeader()->logicalIndexAt(x);
    // -1 is the space right of the last column.
    if (column < 0)
        return {};
    // The right button is mentioned just for columns whose caption leads to a category field.
    return categoryField(categoryNameOfCaption(columnCaption(column)))
               ? QStringLiteral("LINKE Maustaste = Sortieren in Spalte, RECHTE Maustaste = Suche in Spalte")
               : QStringLiteral("LINKE Maustaste = Sortieren in Spalte");
}

// Adds the tool tip and the value picker to the header. The event is passed on afterwards, so the
// header's own handling, such as clicks and resizing, still happens.
bool ArchiveGrid::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* header = horizontalHeader();
    if (watched != header && watched != header->viewport())
        return QTableView::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Renewed at each move, since the header has one tip for all its columns and the pointer
        // may have crossed into another.
        header->setToolTip(headerToolTipAt(move->position().toPoint().x()));
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        emit valuePickerHidden();
        const int column = header->logicalIndexAt(release->position().toPoint().x());
        // Asked for when the right button is up and no other is still held, and not while the
        // category tree is shown.
        if (release->button() == Qt::RightButton && release->buttons() == Qt::NoButton && column >= 0
            && !categoryTreeShown())
            emit valuePickerRequested(column);
    }
    return QTableView::eventFilter(watched, event);
}

void ArchiveGrid::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepted although nothing can be dropped: without it no drag moves would arrive, and the
    // floating window could not follow the pointer.
    event->accept();
}

void ArchiveGrid::dragMoveEvent(QDragMoveEvent* event)
{
    // The drag window stands a little below and right of the pointer (350 and 150 twips).
    const QPoint pointer = viewport()->mapToGlobal(event->position().toPoint());
    // Where a pixel is 15 twips, about 10 pixels to the right and 23 down.
    playlists().dragOverArchive(pointer + QPoint(twipsToPixels(150), twipsToPixels(350)));
    event->accept();
}

void ArchiveGrid::dragLeaveEvent(QDragLeaveEvent* event)
{
    playlists().dragLeftArchive();
    event->accept();
}

void ArchiveGrid::dropEvent(QDropEvent* event)
{
    // Nothing can be dropped on the archive: the drag ends without a change.
    playlists().dragDroppedOnArchive();
    // Tells the drag's source that nothing was taken.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

void ArchiveGrid::followCurrentRecord(int row)
{
    // Row -1 or one the model does not have leaves the view as it is.
    if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0)
        return;
    following_ = true;
    // The column is kept so that the view does not jump sideways; an invalid index has column -1,
    // which becomes 0.
    const int column = std::max(0, currentIndex().column());
    const QModelIndex index = model_->index(row, column);
    // NoUpdate moves the current cell and leaves the selection alone, so several selected rows
    // survive the move.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
    // A grid not clicked yet stays below 0, and with Shift or Ctrl held the old row stays marked.
    following_ = false;
    // The record set moved by itself (a deletion, a command): the current-row marks go with it.
    if (ArchivGridZeile >= 0 && ShiftStrgGedrueckt != -1)
        ArchivGridZeile = row;
    // Sent even when the row number is unchanged: after a deletion another record may stand in the
    // same row.
    emit currentRowMoved();
}

void ArchiveGrid::currentRowChangedByUser(int row)
{
    emit valuePickerHidden();
    // With Shift or Ctrl the user extends the selection; that closes the picker but is no plain
    // row change, so the marks stay.
    if (ShiftStrgGedrueckt == -1)
        return;
    ArchivGridZeile = row;
    MausAufAktuellerZeile = 1;
    emit plainRowChange(row);
}

void ArchiveGrid::columnResized(int column, int, int newSize)
{
    // Hiding a section reports the size 0, which would overwrite the width the column should have
    // when shown again.
    if (applying_ || column < 0 || column >= columns_.size() || isColumnHidden(column))
        return;
    // Stored as dragged, even if narrower than the text of Jahr or Zeit needs; shownColumnWidth
    // widens it at the next layout.
    columns_[column].width = pixelsToTwips(newSize);
    SaveArchiveGridLayout();
}

void EigenschaftenMusikarchiv(const ArchiveView& data1, QWidget* parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int count = data1.recordCount().value_or(0);
    // Restored before the window opens, so that the user does not meet it with a wait cursor.
    QApplication::restoreOverrideCursor();
    const QString text = count > 0 ? QStringLiteral("Anzahl Titel im Musikarchiv: %1").arg(count)
                                   : QStringLiteral("Keine Titel im Musikarchiv vorhanden");
    askMessageWindow(parent, QStringLiteral(" Sonavi"), text, false, true, false, QStringLiteral("Ja"),
                     QStringLiteral("OK"));
}

// The namespace must be named: inside the class the member hides the free function of the same
// name.
void ArchiveGrid::setFontPointSize(int points) { sonavi::setFontPointSize(this, points); }

} // namespace sonavi
