#include "app/wheelhook.h"

#include "app/programsettings.h"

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
    WheelFilter(QWidget* window, QTableView* grid)
        : QObject(window)
        , window_(window)
        , grid_(grid)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType() || !window_)
            return false;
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
        const int rowHeight = qMax(1, grid->verticalHeader()->defaultSectionSize());
        const auto rows = wheelStepRows(config().WheelRows, grid->viewport()->height() / rowHeight);
        if (!rows)
            return;
        QScrollBar* bar = grid->verticalScrollBar();
        const int perRow = grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : rowHeight;
        bar->setValue(bar->value() + steps * *rows * perRow);
    }

    QPointer<QWidget> window_;
    QPointer<QTableView> grid_;
    int remainder_ = 0;
};

QPointer<QWidget> hooked;
QPointer<WheelFilter> filter;

} // namespace

void WheelHook(QWidget* window, QTableView* grid)
{
    WheelUnhook();
    if (!window)
        return;
    hooked = window;
    filter = new WheelFilter(window, grid);
    qApp->installEventFilter(filter);
}

void WheelUnhook()
{
    if (filter)
        qApp->removeEventFilter(filter);
    delete filter.data();
    hooked = nullptr;
}

QWidget* wheelHookedWindow() { return hooked.data(); }

std::optional<int> wheelStepRows(const QString& wheelRows, int rowsOnScreen)
{
    if (wheelRows == QStringLiteral("Ganze Seite"))
        return rowsOnScreen;
    bool ok = false;
    const int rows = wheelRows.trimmed().toInt(&ok);
    return ok ? std::optional<int>(rows) : std::nullopt;
}

int wheelSteps(int angle, int& remainder)
{
    remainder += angle;
    const int steps = remainder / kWheelStep; // towards zero, so the rest keeps its sign
    remainder -= steps * kWheelStep;
    return -steps;
}

} // namespace sonavi
