#pragma once
// The composition root: the one place where the subsystems' signals meet their receivers. The main window
// calls each part once, after it has made every holder.

#include <QString>

namespace sonavi {

class ArchiveCommands;
class AudioCdPlayer;
class ArchiveSearch;
class CoverPicture;
class Form1;
class FullViewButtons;
class KeyHelpPanel;
class frmOptionen;

void wireDecks(Form1& form);
void wirePlaylists(Form1& form);
void wireArchive(Form1& form);
// These return the holder they make; the window keeps it.
ArchiveSearch* wireArchiveSearch(Form1& form);
ArchiveCommands* wireArchiveCommands(Form1& form);
KeyHelpPanel* wireShell(Form1& form);
FullViewButtons* wireMenus(Form1& form);
void wireCharts(Form1& form);
void wireTagEditor(Form1& form);
void wireScheduledPlay(Form1& form);
CoverPicture* wireCover(Form1& form);
void wireAutoDj(Form1& form);
// After wireArchiveCommands: the loudness window answers the archive's command.
void wireSoundTools(Form1& form);
void wireArchiveTools(Form1& form);
// Player 2's audio CD mode; the window keeps it (the ripper shares its CD state).
AudioCdPlayer* wireCd(Form1& form);
// The CD ripper over the main window, which it keeps from input until it closes.
void showCdRipper(Form1& form);
// The equalizer, the microphone window and the headphone window.
void wireSoundFx(Form1& form);
// After wireShell and wireScheduledPlay: the sample pads answer the keys and hold off the runner.
void wirePads(Form1& form);
void wireOptions(Form1& form);

// The options dialog over the main window, on tab (1 to 6) when given; the headphone window asks for tab 5.
frmOptionen* showOptions(Form1& form, int tab = 0);
// The version window, offering what UpdateMode names ("" keeps the mode set before).
void showUpdateWindow(Form1& form, const QString& UpdateMode = {});

// The menu bar: every top-level menu in its declared order, the popups among them hidden.
void buildMenuBar(Form1& form);

} // namespace sonavi
