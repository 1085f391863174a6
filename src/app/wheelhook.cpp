/*
 * Sends wheel turns made over one window to a single table, whichever of the window's widgets they
 * were meant for. An event filter on the application object catches them, adds up the angle to
 * whole steps, turns steps into rows and moves the table's scroll bar. The filter is a named child
 * of the window, and that name is the only record of whether the hook is in place.
 */
#include "app/wheelhook.h"

#include "core/config.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>
#include <QWidget>

namespace sonavi {

namespace {

constexpr int kWheelStep = 120;

class WheelFilter final : public QObject {
public:
    WheelFilter(QWidget* window, QTableView* grid, const Config& settings)
        : QObject(window)
        , window_(window)
        , grid_(grid)
        , settings_(settings)
    {
        setObjectName(filterName());
    }

    static QString filterName() { return QStringLiteral("WheelFilter"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window can be null here: as its child, the filter may still be asked while the
        // window is being destroyed.
        if (event->type() != QEvent::Wheel || !watched->isWidgetType() || !window_)
            return false;
        // Dialogs and other top-level windows keep their own wheel handling.
        if (static_cast<QWidget*>(watched)->window() != window_)
            return false;
        scrollArchive(static_cast<QWheelEvent*>(event)->angleDelta().y());
        // The grid takes the turn; the control under the pointer does not scroll as well.
        return true;
    }

private:
    void scrollArchive(int angle)
    {
        QTableView* grid = grid_;
        const int steps = wheelSteps(angle, remainder_);
        if (!grid || steps == 0)
            return;
        // The lower limit of 1 keeps the division below from dividing by zero.
        const int rowHeight = qMax(1, grid->verticalHeader()->defaultSectionSize());
        const auto rows = wheelStepRows(settings_.WheelRows, grid->viewport()->height() / rowHeight);
        if (!rows)
            return;
        QScrollBar* bar = grid->verticalScrollBar();
        // The scroll bar counts rows in one mode and pixels in the other: three rows of 20 pixels
        // are 3 or 60.
        const int perRow = grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : rowHeight;
        bar->setValue(bar->value() + steps * *rows * perRow);
    }

    QPointer<QWidget> window_;
    QPointer<QTableView> grid_;
    // Only a reference, so the settings must outlive the filter; a changed WheelRows counts from
    // the next turn.
    const Config& settings_;
    int remainder_ = 0;
};

// The window's handler is a child of the window: it goes with it.
QList<QObject*> filtersOf(const QWidget* window)
{
    return window ? window->findChildren<QObject*>(WheelFilter::filterName(), Qt::FindDirectChildrenOnly)
                  : QList<QObject*>();
}

} // namespace

void WheelHook(QWidget* window, QTableView* grid, const Config& settings)
{
    if (!window)
        return;
    // Hooking twice replaces the first filter, so a new grid takes over from the old one.
    WheelUnhook(window);
    qApp->installEventFilter(new WheelFilter(window, grid, settings));
}

void WheelUnhook(QWidget* window)
{
    for (QObject* filter : filtersOf(window)) {
        qApp->removeEventFilter(filter);
        delete filter;
    }
}

bool wheelHooked(const QWidget* window) { return !filtersOf(window).isEmpty(); }

std::optional<int> wheelStepRows(const QString& wheelRows, int rowsOnScreen)
{
    if (wheelRows == QStringLiteral("Ganze Seite"))
        return rowsOnScreen;
    bool ok = false;
    // Text such as "3 rows" fails as a whole, while zero and negative numbers pass unchanged.
    const int rows = wheelRows.trimmed().toInt(&ok);
    return ok ? std::optional<int>(rows) : std::nullopt;
}

int wheelSteps(int angle, int& remainder)
{
    // From remainder 0, an angle of 200 gives one step and leaves 80; a further 40 makes 120, one
    // more step and 0 left. A turn away from the user has a positive angle, hence the changed sign
    // on return.
    remainder += angle;
    const int steps = remainder / kWheelStep; // towards zero, so the rest keeps its sign
    remainder -= steps * kWheelStep;
    return -steps;
}

} // namespace sonavi
