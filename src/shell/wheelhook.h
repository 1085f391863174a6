#pragma once
// The mouse-wheel hook of the main window: installed once by the loading, removed by the closing.

class QWidget;

namespace sonavi {

// Puts the wheel handler in front of the window's own handling of its events.
void WheelHook(QWidget* window);
// Takes it away again; nothing when none is installed.
void WheelUnhook();
// The window the handler is installed on, or nullptr.
QWidget* wheelHookedWindow();

} // namespace sonavi
