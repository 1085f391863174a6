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
class frmTagBearbeiten;

} // namespace sonavi

namespace sonavi {

// The editor for paths with current shown, the archive grid disabled until it closes.
frmTagBearbeiten* showTagEditor(const QStringList& paths, const QString& current, bool readOnly, ArchivePane& pane,
                                DeckSet& decks, QWidget* mainWindow);

// The archive commands ("Bearbeiten" in the popup, the editor icon) open the editor through this.
class TagEditorWindowOpener : public QObject, public TagEditorOpener {
    Q_OBJECT
public:
    TagEditorWindowOpener(ArchivePane& pane, DeckSet& decks, QWidget* mainWindow)
        : pane_(pane), decks_(decks), mainWindow_(mainWindow)
    {
    }
    bool openTagEditor(const TagEditorRequest& request) override;

signals:
    // An editor window was opened (and shown).
    void opened(frmTagBearbeiten* editor);

private:
    ArchivePane& pane_;
    DeckSet& decks_;
    QWidget* mainWindow_;
};

} // namespace sonavi
