#pragma once
// What the main window's menus start and close: the Auto DJ's return position and the closing of every
// window. The web pages and the help page are the shell's (shell/weblinks.h).

#include <optional>

class QWidget;

namespace sonavi {

class ArchiveView;

// "&Auto DJ": the absolute position of the archive's current record, which the Auto DJ window returns to
// when it closes; with no titles in the archive query the message and none.
std::optional<int> AutoDj_Click(const ArchiveView& data1, QWidget* parent);

// Closes every other window of the program, hidden ones included, in the order they were made; the main
// window itself is left to its own closing.
void UnloadAllForms(QWidget* mainWindow);

} // namespace sonavi
