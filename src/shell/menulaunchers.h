#pragma once
// What the main window's menus open and close.

class QWidget;

namespace sonavi {

// Closes every other window of the program, hidden ones included, in the order they were made; the main
// window itself is left to its own closing.
void UnloadAllForms(QWidget* mainWindow);

} // namespace sonavi
