/*
 * Converts between a widget's whole pixels and the twips a layout computes with. Writing an edge
 * moves or resizes the widget first, then stores the exact twips on it as a dynamic property;
 * reading trusts that property while it still rounds to the pixels on screen. List columns have no
 * such store, so their widths come back as whole pixels. TwipControl passes its reads and writes
 * through the same two functions and skips missing controls and values.
 */
#include "core/twipgeometry.h"

#include "core/twips.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace sonavi {

namespace {

const char* propertyName(TwipEdge edge)
{
    switch (edge) {
    case TwipEdge::Left:
        return "twipLeft";
    case TwipEdge::Top:
        return "twipTop";
    case TwipEdge::Width:
        return "twipWidth";
    case TwipEdge::Height:
        return "twipHeight";
    }
    return "";
}

int pixels(const QWidget* w, TwipEdge edge)
{
    const QRect r = w->isWindow() ? w->frameGeometry() : w->geometry();
    switch (edge) {
    case TwipEdge::Left:
        return r.x();
    case TwipEdge::Top:
        return r.y();
    case TwipEdge::Width:
        return r.width();
    case TwipEdge::Height:
        return r.height();
    }
    return 0;
}

void applyPixels(QWidget* w, TwipEdge edge, int px)
{
    if (w->isWindow()) {
        // Position and size of a window are those of its frame; Qt sizes its inside.
        const QRect frame = w->frameGeometry();
        // The frame's share is taken off the size: a frame 816 wide around an inside of 800 gives
        // 16, so a wish for 816 resizes the inside to 800.
        const int extraW = frame.width() - w->width();
        const int extraH = frame.height() - w->height();
        switch (edge) {
        case TwipEdge::Left:
            w->move(px, frame.y());
            return;
        case TwipEdge::Top:
            w->move(frame.x(), px);
            return;
        case TwipEdge::Width:
            w->resize(std::max(0, px - extraW), w->height());
            return;
        case TwipEdge::Height:
            w->resize(w->width(), std::max(0, px - extraH));
            return;
        }
    }
    // Reached for child widgets alone, as each case for a window has returned; their position is
    // relative to the parent.
    switch (edge) {
    case TwipEdge::Left:
        w->move(px, w->y());
        return;
    case TwipEdge::Top:
        w->move(w->x(), px);
        return;
    case TwipEdge::Width:
        w->resize(px, w->height());
        return;
    case TwipEdge::Height:
        w->resize(w->width(), px);
        return;
    }
}

bool isSize(TwipEdge edge) { return edge == TwipEdge::Width || edge == TwipEdge::Height; }

} // namespace

double twips(const QWidget* control, TwipEdge edge)
{
    // After 100 twips were set the control stands at 7 pixels, and 100 comes back instead of 105.
    // Moved to 8 pixels since, it answers 120.
    const int px = pixels(control, edge);
    const QVariant kept = control->property(propertyName(edge));
    if (kept.isValid() && twipsToPixels(kept.toDouble()) == px)
        return kept.toDouble();
    return pixelsToTwips(px);
}

bool setTwips(QWidget* control, TwipEdge edge, double value)
{
    // Checked before anything is touched, so a refused value leaves both pixels and property as
    // they were. Left and top may be negative.
    if (!control || !std::isfinite(value) || (isSize(edge) && value < 0))
        return false;
    applyPixels(control, edge, twipsToPixels(value));
    control->setProperty(propertyName(edge), value);
    return true;
}

void placeTwips(QWidget* control, double left, double top, double width, double height)
{
    // Each edge is set by itself: a refused one is passed over and the others still apply.
    setTwips(control, TwipEdge::Left, left);
    setTwips(control, TwipEdge::Top, top);
    setTwips(control, TwipEdge::Width, width);
    setTwips(control, TwipEdge::Height, height);
}

bool setColumnTwips(QAbstractItemView* list, int column, double width)
{
    if (!list || width < 0)
        return false;
    // 1000 twips become 67 pixels, which columnTwips reads back as 1005.
    if (auto* tree = qobject_cast<QTreeView*>(list))
        tree->setColumnWidth(column, twipsToPixels(width));
    else if (auto* table = qobject_cast<QTableView*>(list))
        table->setColumnWidth(column, twipsToPixels(width));
    else
        return false;
    return true;
}

double columnTwips(const QAbstractItemView* list, int column)
{
    if (auto* tree = qobject_cast<const QTreeView*>(list))
        return pixelsToTwips(tree->columnWidth(column));
    if (auto* table = qobject_cast<const QTableView*>(list))
        return pixelsToTwips(table->columnWidth(column));
    return 0;
}

Tw TwipControl::get(TwipEdge edge) const { return control_ ? Tw(twips(control_, edge)) : Tw(); }

// The value is tested first, as reading a missing one is undefined; setTwips refuses a null
// control.
bool TwipControl::set(TwipEdge edge, Tw value) { return value && setTwips(control_, edge, *value); }

void TwipControl::setVisible(bool visible) const
{
    if (control_)
        control_->setVisible(visible);
}

} // namespace sonavi
