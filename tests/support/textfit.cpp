/*
 * Judges whether texts fit by measuring them in their fonts and comparing the result with the room
 * the control or its style leaves them; nothing is painted. For a widget tree, room and ink are
 * worked out per control, hidden controls are dropped, and the remaining inks are compared in
 * pairs for overlap. Item views and text boxes have checks of their own, since their texts belong
 * to cells and lines and not to child controls. Sizes and positions are read as they stand at the
 * call, so the window has to be laid out before.
 */
#include "support/textfit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeView>

#include <optional>

namespace sonavi::test {

namespace {

// Kept for every control that passed the filters, because overlaps can be looked for only once the
// siblings' inks are known too.
struct TextfitInk {
    const QWidget* control;
    QRect rect; // in the parent's coordinates
};

// Drops each ampersand that no other one follows: "&Open" becomes "Open", and "Save && quit"
// becomes "Save & quit", as the caption is drawn.
QString plainCaption(const QString& text)
{
    QString plain = text;
    plain.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return plain;
}

// The widest line gives the width and the number of lines the height. An empty text still counts
// as one line, since split returns one empty part.
QSize textSize(const QWidget* w, const QString& text)
{
    const QFontMetrics fm(w->font());
    int width = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    return {width, fm.height() * int(lines.size())};
}

// The ink may be larger than its room, and that is how a cut shows: a text of 120 px aligned left
// in a room of 100 px sticks out by 20 px on the right.
struct TextfitPlace {
    QRect room; // what the control leaves its text
    QRect ink;  // where the text is drawn, aligned in the room
};

// None for controls without a plain one-line text.
std::optional<TextfitPlace> textPlace(const QWidget* w)
{
    // Wrapped and rich texts are left out because the sum of character widths in textSize does not
    // describe their layout. With AutoText the label's own test for rich text decides.
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return std::nullopt;
        const QSize size = textSize(w, label->text());
        // The label's margin is not part of its contents margins, so it is taken off here on all
        // four sides.
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        return TextfitPlace {room, QStyle::alignedRect(w->layoutDirection(), label->alignment(), size, room)};
    }
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (!button || button->text().trimmed().isEmpty())
        return std::nullopt;
    const QSize size = textSize(w, plainCaption(button->text()));
    // The room starts as the whole control and loses, step by step, what the indicator, the frame
    // and the icon take. The icon comes last because it stands to the right of an indicator.
    QRect room = w->rect();
    const QStyle* style = w->style();
    if (qobject_cast<const QCheckBox*>(w))
        room.setLeft(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                     + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w));
    else if (qobject_cast<const QRadioButton*>(w))
        room.setLeft(style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w)
                     + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w));
    else if (qobject_cast<const QPushButton*>(w))
        room.adjust(2, 1, -2, -1); // the button's frame
    if (!button->icon().isNull())
        room.setLeft(room.left() + button->iconSize().width() + 4);
    // A push button centres its caption, so one that is too wide sticks out on both sides; the
    // other buttons start at the left edge of the room.
    const Qt::Alignment centre = qobject_cast<const QPushButton*>(w) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
    return TextfitPlace {room, QStyle::alignedRect(w->layoutDirection(), centre, size, room)};
}


// A sibling stacked above w hides it whole.
bool covered(const QWidget* w, const QWidget* root)
{
    // The root counts as uncovered whatever lies over it in its own parent.
    const QWidget* parent = w->parentWidget();
    if (!parent || w == root)
        return false;
    const QObjectList& siblings = parent->children();
    // Qt keeps child widgets in stacking order, so those after w lie above it. One sibling has to
    // contain the whole of w: two that cover half each do not count.
    for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
        const auto* above = qobject_cast<const QWidget*>(siblings.at(i));
        if (above && !above->isWindow() && above->isVisibleTo(root) && above->geometry().contains(w->geometry()))
            return true;
    }
    return false;
}

// The width of text in one line as an item view lays it out before it decides to elide.
qreal layoutWidth(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Far wider than a real text, so the line is not broken and naturalTextWidth gives the full
    // width.
    line.setLineWidth(1e6);
    layout.endLayout();
    return line.naturalTextWidth();
}

// The room a view's delegate leaves the text of a cell: the style's text rectangle less the margin it keeps on
// either side.
QRect cellTextRoom(const QAbstractItemView* view, const QModelIndex& index, const QFont& font)
{
    QStyleOptionViewItem option;
    // initFrom fills in the view's own rectangle and font metrics, so the cell's values have to be
    // set after it.
    option.initFrom(view);
    option.widget = view;
    option.index = index;
    option.rect = view->visualRect(index);
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    option.text = index.data().toString();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationAlignment = Qt::AlignCenter;
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.textElideMode = view->textElideMode();
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    // The style takes the icon's width from the text only when the decoration is announced as a
    // feature; without this step the room would come out too wide.
    if (!icon.isNull()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.icon = icon;
        const int small = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
        option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(small, small);
    }
    const QStyle* style = view->style();
    // The same margin Qt's common style keeps when it draws an item's text. With a focus margin of
    // 2 it is 3 on either side, so the text loses 6 px.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return style->subElementRect(QStyle::SE_ItemViewItemText, &option, view).adjusted(margin, 0, -margin, 0);
}

// Null for views that are neither table nor tree; clippedCells then skips the header part.
const QHeaderView* columnHeader(const QAbstractItemView* view)
{
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->header();
    return nullptr;
}

// QFontInfo names the font really used, which can differ from the one asked for, so a failure
// caused by a substituted font can be told from the message.
QString cutText(const QString& where, const QString& text, const QFont& font, qreal width, const QRect& room)
{
    return QStringLiteral("%1 cut: \"%2\" (%3 %4 px: %5x%6 px in %7x%8)")
        .arg(where, text, QFontInfo(font).family())
        .arg(QFontInfo(font).pixelSize())
        .arg(width, 0, 'f', 1)
        .arg(QFontMetrics(font).height())
        .arg(room.width())
        .arg(room.height());
}

} // namespace

// Looks at the top-level rows and then at the column header. A view without a model gives an empty
// result, header included.
std::string clippedCells(const QAbstractItemView* view)
{
    QStringList found;
    const QAbstractItemModel* model = view->model();
    if (!model)
        return {};
    const QRect shown = view->viewport()->rect();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            // A cell that is partly on screen is judged by its whole rectangle, so scrolling at
            // the edge does not count as a cut.
            if (text.isEmpty() || !view->visualRect(index).intersects(shown))
                continue;
            const QVariant fontRole = index.data(Qt::FontRole);
            const QFont font = fontRole.isValid() ? fontRole.value<QFont>() : view->font();
            const QRect room = cellTextRoom(view, index, font);
            const qreal width = layoutWidth(text, font);
            // A pixel of tolerance above and below, as for the other controls.
            if (width > room.width() || QFontMetrics(font).height() - 2 > room.height())
                found << cutText(QStringLiteral("%1 cell %2,%3").arg(view->objectName()).arg(row).arg(column), text,
                                 font, width, room);
        }
    }
    const QHeaderView* header = columnHeader(view);
    if (header && !header->isHidden()) {
        for (int section = 0; section < header->count(); ++section) {
            const int x = header->sectionViewportPosition(section);
            const int size = header->sectionSize(section);
            // Skips sections scrolled out on either side: one at -50 that is 50 wide ends at 0 and
            // is skipped, one at -49 still shows a pixel and is judged.
            if (header->isSectionHidden(section) || x + size <= 0 || x >= header->viewport()->width())
                continue;
            QStyleOptionHeader option;
            option.initFrom(header);
            option.rect = QRect(x, 0, size, header->height());
            option.section = section;
            option.orientation = Qt::Horizontal;
            option.state |= QStyle::State_Horizontal;
            option.text = model->headerData(section, Qt::Horizontal).toString();
            option.textAlignment = header->defaultAlignment();
            // The style may take the arrow's room from the label, so the sorted section has to be
            // measured with its arrow.
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
                option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                          : QStyleOptionHeader::SortUp;
            const QRect room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
            const qreal width = QFontMetricsF(header->font()).horizontalAdvance(option.text);
            if (width > room.width() || QFontMetrics(header->font()).height() - 2 > room.height())
                found << cutText(QStringLiteral("%1 header %2").arg(view->objectName()).arg(section), option.text,
                                 header->font(), width, room);
        }
    }
    return found.join(QStringLiteral("; ")).toStdString();
}

// Works on blocks: the cursor's rectangle at a block's end shows how far its last line reaches,
// down and to the right.
std::string clippedLines(const QPlainTextEdit* box)
{
    QStringList found;
    const QRect room = box->viewport()->rect();
    const bool wraps = box->lineWrapMode() != QPlainTextEdit::NoWrap;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        QTextCursor end(block);
        end.movePosition(QTextCursor::EndOfBlock);
        // In viewport coordinates, so it depends on the present scroll position. A block scrolled
        // off above the top passes this test, and the scroll bar's range is what reports it.
        const QRect last = box->cursorRect(end);
        // A pixel of tolerance below: fonts round their line height up.
        if (last.bottom() - 1 > room.bottom() || (!wraps && last.right() > room.right()))
            found << QStringLiteral("%1 line \"%2\" cut (ends at %3,%4 in %5x%6)")
                         .arg(box->objectName(), block.text())
                         .arg(last.right())
                         .arg(last.bottom())
                         .arg(room.width())
                         .arg(room.height());
    }
    // The box's own judgement: a scroll bar with a range means some of the text cannot be seen at once.
    if (found.isEmpty() && box->verticalScrollBar()->maximum() > 0)
        found << QStringLiteral("%1 scrolls by %2 lines").arg(box->objectName()).arg(box->verticalScrollBar()->maximum());
    return found.join(QStringLiteral("; ")).toStdString();
}

// Filters, measures and reports control by control, then compares the inks gathered on the way.
// The order of the findings follows the order of the children.
std::string clippedTexts(const QWidget* root)
{
    QStringList found;
    QList<TextfitInk> inks;
    // findChildren leaves out root itself, which may be a lone label or button, so it is put in
    // first.
    QList<const QWidget*> controls {root};
    for (const QWidget* w : root->findChildren<QWidget*>())
        controls.append(w);
    for (const QWidget* w : controls) {
        if (!w->isVisibleTo(root) || covered(w, root))
            continue;
        const auto place = textPlace(w);
        if (!place)
            continue;
        // An ink 17 px high is tested as 15 px, a pixel off at the top and at the bottom; the
        // width has no tolerance.
        const QRect& ink = place->ink;
        // A pixel of tolerance in height: fonts round their line height up.
        if (!place->room.contains(QRect(ink.left(), ink.top() + 1, ink.width(), std::max(1, ink.height() - 2))))
            found << QStringLiteral("%1 cut: \"%2\" (%3 %4 px: %5 px wide in %6)")
                         .arg(w->objectName(), plainCaption(w->property("text").toString()),
                              QFontInfo(w->font()).family())
                         .arg(QFontInfo(w->font()).pixelSize())
                         .arg(ink.width())
                         .arg(place->room.width());
        // Moved to the parent's coordinates so that siblings can be compared, and clipped to the
        // control, since what lies outside it is not drawn and cannot overlap a neighbour.
        inks.append({w, ink.translated(w->pos()) & w->geometry()});
    }
    // Starting k after i names a pair once and keeps a control from being compared with itself.
    // Controls with different parents are not compared, as their coordinates differ.
    for (int i = 0; i < inks.size(); ++i)
        for (int k = i + 1; k < inks.size(); ++k)
            if (inks[i].control->parentWidget() == inks[k].control->parentWidget()
                && inks[i].rect.intersects(inks[k].rect))
                found << inks[i].control->objectName() + u'/' + inks[k].control->objectName();
    return found.join(QStringLiteral("; ")).toStdString();
}

} // namespace sonavi::test
