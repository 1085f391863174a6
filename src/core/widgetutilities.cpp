/*
 * Helpers for Qt widgets that work on the widget they are given and mostly leave their result in
 * it: a delegate that draws tabs, colours on tree items, a tiled background brush. Hover tracking
 * is the part with lasting shared state: one tracker object remembers which controls the pointer
 * is over and filters their events until they are left or destroyed. As everything here touches
 * widgets, it belongs to the window's thread.
 */
#include "core/utilities.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QTreeWidget>

#include <algorithm>

namespace sonavi {

namespace {

constexpr int defaultTabStop = 32; // dialog units: eight average characters

// Draws item texts with tab stops in dialog units, as a list box does.
class TabStopDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QList<int> stops;

    // The style draws everything but the text, such as background, selection and icon; the text
    // follows with its own tab layout. The text's rectangle is asked for before the text is
    // cleared, as the style may work it out from the text.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const QString text = opt.text;
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const qreal unit = dialogUnit(opt.font);
        QTextOption layout(opt.displayAlignment);
        layout.setWrapMode(QTextOption::NoWrap);
        // A single stop repeats: 20 units of 1.5 pixels give a stop every 30 pixels. Several stops
        // stand where given, 40 and 100 at 60 and 150 pixels; values of zero or less are left out,
        // and the default distance serves when none remains.
        if (stops.size() == 1 && stops.first() > 0) {
            layout.setTabStopDistance(stops.first() * unit);
        } else {
            layout.setTabStopDistance(defaultTabStop * unit);
            QList<qreal> positions;
            for (int stop : stops)
                if (stop > 0)
                    positions.append(stop * unit);
            layout.setTabArray(positions);
        }
        // As the style no longer draws the text, its colour must be chosen here to suit a
        // disabled, inactive or selected row.
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (opt.state & QStyle::State_Active)                                 ? QPalette::Normal
                                                                                 : QPalette::Inactive;
        const QPalette::ColorRole role
            = (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, role));
        painter->drawText(QRectF(textRect.adjusted(margin, 0, -margin, 0)), text, layout);
        painter->restore();
    }

    // A horizontal dialog unit: a quarter of the font's average character width.
    static qreal dialogUnit(const QFont& font)
    {
        static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // With the 52 letters 364 pixels wide, a character averages 7 pixels and a unit is 1.75,
        // so the default stop of 32 units lies at 56 pixels.
        return QFontMetricsF(font).horizontalAdvance(letters) / letters.size() / 4.0;
    }
};

} // namespace

void ListBoxTabStops(QListWidget* list, const QList<int>& positions)
{
    if (!list)
        return;
    // A delegate from an earlier call is used again; any other is replaced. The cast is
    // dynamic_cast because the class has no Q_OBJECT. The list owns the new delegate as its
    // parent, since setItemDelegate takes no ownership.
    auto* delegate = dynamic_cast<TabStopDelegate*>(list->itemDelegate());
    if (!delegate) {
        delegate = new TabStopDelegate(list);
        list->setItemDelegate(delegate);
    }
    delegate->stops = positions;
    // New stops alone cause no repaint.
    list->viewport()->update();
}

void LvwForeColor(QTreeWidget* list, const QColor& colour, int column, int row)
{
    if (!list)
        return;
    const int columns = list->columnCount();
    const QBrush brush(colour);
    // Column numbers count from 1 and items from 0: with three columns, 3 colours index 2 and 4
    // colours nothing.
    const auto paint = [&](QTreeWidgetItem* item) {
        if (column == 0) {
            for (int c = 0; c < columns; ++c)
                item->setForeground(c, brush);
        } else if (column == 1) {
            item->setForeground(0, brush);
        } else if (column >= 2 && column - 1 < columns) {
            item->setForeground(column - 1, brush);
        }
    };
    // Only top-level items are reached, not their children, and rows added later keep their own
    // colour.
    if (row <= 0) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            paint(list->topLevelItem(i));
    } else if (row <= list->topLevelItemCount()) {
        paint(list->topLevelItem(row - 1));
    }
    list->viewport()->update();
}

namespace {

// The tile repeated edge to edge over an area of the given size.
QPixmap tiledPixmap(const QPixmap& tile, const QSize& area)
{
    // Also keeps the divisions below from a tile width or height of zero.
    if (tile.isNull() || area.isEmpty())
        return {};
    const int w = tile.width();
    const int h = tile.height();
    const int columns = 1 + area.width() / w;
    const int rows = 1 + area.height() / h;
    QPixmap result(area);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // An area 100 wide with a tile of 30 is drawn at 0, 30, 60, 90 and 120; the pixmap cuts off
    // what lies outside.
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= columns; ++j)
            painter.drawPixmap(j * w, i * h, w, h, tile, 0, 0, w, h);
    return result;
}

} // namespace

void BildKacheln(QLabel* source, QWidget* target)
{
    if (!source || !target)
        return;
    // Done even when the label has no picture to tile.
    source->move(0, 0);
    const QRect inner = target->contentsRect();
    const QPixmap tiled = tiledPixmap(source->pixmap(), inner.size());
    if (tiled.isNull())
        return;
    QBrush brush(tiled);
    // A background brush starts at the widget's corner, so it is shifted to the inner area: behind
    // a frame of 2 pixels the first tile starts at 2, 2.
    brush.setTransform(QTransform::fromTranslate(inner.left(), inner.top()));
    QPalette palette = target->palette();
    palette.setBrush(QPalette::Window, brush);
    target->setPalette(palette);
    // Without this a child widget would not paint its palette's background. The picture fits the
    // present size; a target that grows repeats it whole, cut tiles included.
    target->setAutoFillBackground(true);
    target->update();
}

namespace {

// The controls the pointer is over. Qt sends a control no mouse moves once the pointer has left it, so while
// a control is tracked its leave event is turned into one last move: its handler then calls TrackHover again
// and learns that the pointer has gone.
class HoverTracker final : public QObject {
public:
    using QObject::QObject;

    bool isOver(QWidget* control) const { return hovered_.contains(control); }

    // Call it just for a control not yet tracked, as TrackHover does; a second call would connect
    // destroyed twice. That connection drops the pointer before a new widget at the same address
    // could pass for a hovered one.
    void enter(QWidget* control)
    {
        hovered_.insert(control);
        control->installEventFilter(this);
        connect(control, &QObject::destroyed, this, [this](QObject* gone) { hovered_.remove(gone); });
    }

    void leave(QWidget* control)
    {
        // TrackHover calls this for every control the pointer is not over, so an untracked one is
        // normal.
        if (!hovered_.remove(control))
            return;
        control->removeEventFilter(this);
        disconnect(control, &QObject::destroyed, this, nullptr);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Leave && hovered_.contains(watched)) {
            auto* control = static_cast<QWidget*>(watched);
            const QPointF global = QCursor::pos();
            // Posted, not sent, so the control handles its leave event first; Qt's queue then owns
            // the event. The control stays tracked until its handler calls TrackHover.
            QCoreApplication::postEvent(control,
                new QMouseEvent(QEvent::MouseMove, control->mapFromGlobal(global), global, Qt::NoButton,
                                QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers()));
        }
        return false;
    }

private:
    // Held as QObject because destroyed reports the object when its QWidget part is already gone.
    QSet<QObject*> hovered_;
};

HoverTracker& hoverTracker()
{
    // The application owns the tracker and deletes it; the QPointer then turns null, and a later
    // application gets a new one.
    static QPointer<HoverTracker> tracker;
    if (!tracker)
        tracker = new HoverTracker(QCoreApplication::instance());
    return *tracker;
}

} // namespace

int TrackHover(QWidget* control)
{
    return TrackHover(control, QApplication::widgetAt(QCursor::pos()));
}

int TrackHover(QWidget* control, QWidget* underPointer)
{
    if (!control)
        return 1;
    HoverTracker& tracker = hoverTracker();
    // A child under the pointer counts as the control itself. Entering, moving about and leaving
    // thus answer 0, 2 and 1, and the next entry 0 again.
    if (underPointer && (underPointer == control || control->isAncestorOf(underPointer))) {
        if (tracker.isOver(control))
            return 2;
        tracker.enter(control);
        return 0;
    }
    tracker.leave(control);
    return 1;
}

void setTextFromStart(QLineEdit* box, const QString& text)
{
    box->setText(text);
    // Must follow setText, which puts the cursor at the end.
    box->setCursorPosition(0);
}

int buttonWidthFor(const QPushButton* button, const QStringList& captions)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    int widest = 0;
    for (const QString& caption : captions) {
        option.text = caption;
        // Measured as shown: the & that marks a shortcut key takes no width.
        QSize contents = button->fontMetrics().size(Qt::TextShowMnemonic, caption);
        if (!option.icon.isNull())
            contents.rwidth() += option.iconSize.width() + 4;
        // The style adds its own frame and margins to the contents. With no captions the result
        // stays 0.
        widest = std::max(widest,
                          button->style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, button).width());
    }
    return widest;
}

} // namespace sonavi
