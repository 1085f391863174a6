#pragma once
// Opening the tag editor from the archive ("Titel bearbeiten (ID3Tag editieren)" and the archive's icon):
// the selected records whose files exist become the editor's entries.

namespace sonavi {

class ArchivePane;
class DeckSet;
class frmTagBearbeiten;

} // namespace sonavi

class QWidget;

namespace sonavi {

// The editor, shown; nullptr when nothing was opened.
frmTagBearbeiten* TitelBearbeiten_Click(ArchivePane& pane, DeckSet& decks, QWidget* mainWindow);

} // namespace sonavi
