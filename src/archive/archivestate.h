#pragma once
// The archive's one connection. ArchivPfad and WiedergabelistePfad live with the other program-wide
// paths in core/config.h.

namespace sonavi {

class ArchiveDatabase;

// The program's one connection to the archive file, shared by Data1, the import and every one-shot
// user; the main window closes it when the program ends.
ArchiveDatabase& archiveDatabase();

} // namespace sonavi
