#pragma once
// Opening the tag editor for the archive's commands ("Titel bearbeiten (ID3Tag editieren)", the popup and the
// icon), which pick the files.

#include "archive/archivecommands.h"

#include <QObject>
#include <QStringList>

class QWidget;

namespace sonavi {

class ArchivePane;
class DeckSet;
class EditorSave;
class frmTagBearbeiten;

} // namespace sonavi

namespace sonavi {

// The editor for paths with current shown, the archive grid disabled until it closes; its "Tag schreiben"
// runs through save.
frmTagBearbeiten* showTagEditor(const QStringList& paths, const QString& current, bool readOnly, ArchivePane& pane,
                                DeckSet& decks, QWidget* mainWindow, EditorSave* save = nullptr);

// The archive commands ("Bearbeiten" in the popup, the editor icon) open the editor through this.
class TagEditorWindowOpener : public QObject, public TagEditorOpener {
    Q_OBJECT
public:
    TagEditorWindowOpener(ArchivePane& pane, DeckSet& decks, QWidget* mainWindow);
    bool openTagEditor(const TagEditorRequest& request) override;
    // The saves of the editors it opens: it outlives each editor, so that the quit can wait on it.
    EditorSave* save() const { return save_; }

signals:
    // An editor window was opened (and shown).
    void opened(frmTagBearbeiten* editor);

private:
    ArchivePane& pane_;
    DeckSet& decks_;
    QWidget* mainWindow_;
    EditorSave* save_;
};

} // namespace sonavi
