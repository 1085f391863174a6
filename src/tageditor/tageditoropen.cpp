/*
 * Builds an editor window, fills it with the chosen files and shows it. The opener keeps one
 * EditorSave and hands it to each editor it opens, so their saves run through the same object.
 */
#include "tageditor/tageditoropen.h"

#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "decks/DeckSet.h"
#include "tageditor/editorsave.h"
#include "tageditor/frmTagBearbeiten.h"

namespace sonavi {

frmTagBearbeiten* showTagEditor(const QStringList& paths, const QString& current, bool readOnly, ArchivePane& pane,
                                DeckSet& decks, QWidget* mainWindow, EditorSave* save)
{
    auto* editor = new frmTagBearbeiten(mainWindow, pane.DataGrid2, pane.Data1, &decks, pane.settings, save);
    // The entries have to be in place before Form_Activate below, which selects and reads them.
    for (const QString& path : paths)
        editor->addEntry(path, path);
    // Nothing in this function enables the grid again; that is left to the closing of the editor.
    pane.DataGrid2->setEnabled(false);
    editor->lblDateiname->setText(current);
    if (readOnly)
        editor->setReadOnlyFile(true);
    editor->show();
    editor->raise();
    editor->activateWindow();
    // The first activation: every entry selected, then read.
    editor->Form_Activate();
    return editor;
}

TagEditorWindowOpener::TagEditorWindowOpener(ArchivePane& pane, DeckSet& decks, QWidget* mainWindow)
    : pane_(pane)
    , decks_(decks)
    , mainWindow_(mainWindow)
    , save_(new EditorSave(&decks, pane.Data1, this))
{
}

bool TagEditorWindowOpener::openTagEditor(const TagEditorRequest& request)
{
    frmTagBearbeiten* editor =
        showTagEditor(request.files, request.currentPath, request.readOnly, pane_, decks_, mainWindow_, save_);
    // Emitted after showTagEditor returns, so receivers get a window that is already filled and
    // shown.
    if (editor)
        emit opened(editor);
    return editor != nullptr;
}

} // namespace sonavi
