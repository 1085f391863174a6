#pragma once
// Module-level state of the music archive. ArchivPfad and WiedergabelistePfad live with the other
// program-wide paths in app/globals.h.

#include <QString>

namespace sonavi {

class ArchiveDatabase;

// 1 after "Alle Titel auswählen" until the next left click in the grid or add-to-player command.
inline int AlleTitelAusgewaehlt = 0;

// The folder last shown in the import window (ending in "/"), or the window's design text "bitte
// warten ..." when none was shown; start-up reads it from the window-state file, the end writes it back.
inline QString ImportFolder;

// The program's one connection to the archive file, shared by Data1, the import and every one-shot
// user; the main window closes it when the program ends.
ArchiveDatabase& archiveDatabase();

} // namespace sonavi
