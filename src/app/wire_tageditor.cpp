#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivecommands.h"
#include "shell/coverpicture.h"
#include "shell/frmBild.h"
#include "tageditor/frmTagBearbeiten.h"
#include "tageditor/tageditoropen.h"

namespace sonavi {

namespace {

// The cover popup takes every picture the editor shows (it is sized to it, not shown).
void showInCoverPopup(Form1& form, const QPixmap& picture)
{
    const CoverPicture* cover = form.coverPicture();
    if (frmBild* popup = cover ? cover->bildWindow() : nullptr; popup && !picture.isNull())
        popup->showPicture(picture);
}

} // namespace

// The archive commands (popup item "Bearbeiten", the editor icon) open the editor through its opener.
void wireTagEditor(Form1& form)
{
    ArchiveCommands* commands = form.archiveCommands();
    if (!commands || !form.archivePane())
        return;
    auto* opener = new TagEditorWindowOpener(*form.archivePane(), form.deckSet(), &form);
    commands->tagEditor = opener;
    QObject::connect(&form, &QObject::destroyed, [opener] { delete opener; });
    QObject::connect(opener, &TagEditorWindowOpener::opened, &form, [&form](frmTagBearbeiten* editor) {
        showInCoverPopup(form, editor->cover().picture);
        QObject::connect(editor, &frmTagBearbeiten::coverShown, &form,
                         [&form](const QPixmap& picture) { showInCoverPopup(form, picture); });
    });
}

} // namespace sonavi
