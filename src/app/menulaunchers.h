#pragma once
// What the main window's menus start and close: the Auto DJ's return position and the closing of every
// window. The web pages and the help page are the shell's (shell/weblinks.h).

#include <functional>
#include <optional>

class QAction;
class QObject;
class QWidget;

namespace sonavi {

class ArchivePane;
class frmDoubletten;
class ArchiveView;
class MenuControls;
class PlaylistControls;

// The archive popup: its items enabled by the archive, the selection and the audio CD mode, then shown at
// the pointer with its pictures; nothing while the duplicate window lists rows (they act on the grid's
// records).
void showArchivePopup(MenuControls& menus, PlaylistControls* playlists, ArchivePane& pane, bool audioCdMode,
                      const frmDoubletten* duplicates);

// "&Auto DJ": the absolute position of the archive's current record, which the Auto DJ window returns to
// when it closes; with no titles in the archive query the message and none.
std::optional<int> AutoDj_Click(const ArchiveView& data1, QWidget* parent);

// A checkable item whose click decides from the mark as it was before the click: Qt has toggled it
// already, so the mark goes back before handler runs.
void onClickBeforeToggle(QAction* item, QObject* context, std::function<void()> handler);

// Closes every other window of the program, hidden ones included, in the order they were made; the main
// window itself is left to its own closing.
void UnloadAllForms(QWidget* mainWindow);

} // namespace sonavi
