#include "app/wiring.h"

#include "app/Form1.h"
#include "decks/MixerControls.h"
#include "decks/TransportControls.h"
#include "app/keyboardcontrol.h"
#include "app/keyhelp.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"

namespace sonavi {

// The shell's receivers. The main window's loading and closing steps (Form1's signals) and the sampler
// window for the layout (ShellControls::setSamplerWindow) are taken up here by the parts that own them,
// once they are built.
KeyHelpPanel* wireShell(Form1& form)
{
    // The window's key preview; wirePads connects its padPressed and freeSampleStream to the sample pads.
    new KeyboardControl(&form, *form.transportControls(), *form.mixerControls());
    auto* help = new KeyHelpPanel(form.centralWidget(), form.Picture2[1], form.settings());
    const auto show = [help](const QList<KeyHelpRow>& rows) { help->ShowKeyHelp(rows); };
    QObject::connect(form.transportControls(), &TransportControls::showKeyHelp, help, show);
    QObject::connect(form.mixerControls(), &MixerControls::showKeyHelp, help, show);
    help->showOnFocus(form.archivePane()->DataGrid2, archiveGridKeyHelp());
    for (int n = 1; n <= 2; ++n)
        help->showOnFocus(form.playlistControls()->List[n], playlistKeyHelp());
    return help;
}

} // namespace sonavi
