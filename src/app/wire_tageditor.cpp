#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivecommands.h"
#include "tageditor/tageditoropen.h"

namespace sonavi {

// The archive commands (popup item "Bearbeiten", the editor icon) open the editor through its opener.
void wireTagEditor(Form1& form)
{
    auto* commands = form.findChild<ArchiveCommands*>(QStringLiteral("ArchiveCommands"));
    if (!commands || !form.archivePane())
        return;
    auto* opener = new TagEditorWindowOpener(*form.archivePane(), form.deckSet(), &form);
    commands->tagEditor = opener;
    QObject::connect(&form, &QObject::destroyed, [opener] { delete opener; });
}

} // namespace sonavi
