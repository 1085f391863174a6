#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivecommands.h"
#include "shell/coverpicture.h"
#include "tageditor/editorsave.h"
#include "tageditor/frmTagBearbeiten.h"
#include "tageditor/tageditoropen.h"

namespace sonavi {

// The archive commands (popup item "Bearbeiten", the editor icon) open the editor through its opener.
void wireTagEditor(Form1& form)
{
    ArchiveCommands* commands = form.archiveCommands();
    if (!commands || !form.archivePane())
        return;
    auto* opener = new TagEditorWindowOpener(*form.archivePane(), form.deckSet(), &form);
    commands->tagEditor = opener;
    QObject::connect(&form, &QObject::destroyed, [opener] { delete opener; });
    // The quit waits for a running save of tags, as the editor's own close does.
    QObject::connect(&form, &Form1::closingConfirmed, opener->save(), &EditorSave::waitForEnd);
    // The cover popup takes every picture the editor shows (it is sized to it, not shown).
    if (CoverPicture* cover = form.coverPicture())
        QObject::connect(opener, &TagEditorWindowOpener::opened, cover, [cover](frmTagBearbeiten* editor) {
            cover->showInBildWindow(editor->cover().picture);
            QObject::connect(editor, &frmTagBearbeiten::coverShown, cover, &CoverPicture::showInBildWindow);
        });
}

} // namespace sonavi
