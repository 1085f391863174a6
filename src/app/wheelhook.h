#pragma once
// The mouse-wheel hook of the main window: installed once by the loading, removed by the closing. While it
// is in place every wheel turn over the main window scrolls the archive grid DataGrid2, wherever the
// pointer stands: WheelRows rows per step ("Ganze Seite": the rows on screen), one step per 120 of the
// wheel's angle.

#include <optional>

class QTableView;
class QString;
class QWidget;

namespace sonavi {
struct Config;
}

namespace sonavi {

// Puts the wheel handler in front of the window's own handling of its events; grid is the archive grid
// that it scrolls. The window keeps the handler until it goes or WheelUnhook takes it away.
void WheelHook(QWidget* window, QTableView* grid, const Config& settings);
// Takes the window's handler away again; nothing when none is installed.
void WheelUnhook(QWidget* window);
// Whether the window has the handler.
bool wheelHooked(const QWidget* window);

// Rows to scroll for one step of the wheel turned towards the user (positive: towards the archive's end);
// none when wheelRows is neither a number nor "Ganze Seite".
std::optional<int> wheelStepRows(const QString& wheelRows, int rowsOnScreen);
// Whole steps in angle plus what was left over from before (kept in remainder); positive towards the user.
int wheelSteps(int angle, int& remainder);

} // namespace sonavi
