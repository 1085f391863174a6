#include "app/wiring.h"

#include "app/Form1.h"
#include "automation/frmJingle.h"
#include "automation/terminplayrunner.h"
#include "core/appinfo.h"
#include "app/programsettings.h"
#include "decks/DeckSet.h"
#include "decks/ScanControls.h"
#include "decks/crossfader.h"
#include "app/MenuControls.h"
#include "app/ShellControls.h"
#include "app/openwindows.h"
#include "playlists/PlaylistControls.h"

#include <QAction>
#include <QTimer>

namespace sonavi {

// Scheduled play: the list window from "Extras", and the runner that silences the decks while a
// scheduled title plays and gives them the crossfader's volumes back afterwards. The sample pads report
// through TerminPlayRunner::setSamplePadSounding (wirePads). The runner's timer runs in the wide layout only.
// The restore leaves alone what another routine is changing right then: the volumes during the fade-out
// before a pre-listening, the caption while the playability check shows its progress there.
void wireScheduledPlay(Form1& form)
{
    MenuControls& menus = *form.menuControls();
    QObject::connect(menus.TerminPlay, &QAction::triggered, &form, [&form] {
        form.windows().scheduledPlay.open([&form] { return new frmJingle(&form, config()); });
    });
    menus.markBuilt(menus.TerminPlay);

    auto* runner = new TerminPlayRunner(&form, config(), nullptr, &form);
    runner->setObjectName(QStringLiteral("TerminPlayRunner"));
    form.shellControls()->setWideLayoutTimer(runner->Timer6());
    DeckSet& decks = form.deckSet();
    Mix& mix = decks.mix();
    QObject::connect(runner, &TerminPlayRunner::decksSilenced, &form, [&decks] {
        decks.deck(1).setVolume(0);
        decks.deck(2).setVolume(0);
    });
    QObject::connect(runner, &TerminPlayRunner::scheduledTitleChanged, &mix,
                     [&mix](bool playing) { mix.setScheduledTitlePlaying(playing); });
    const ScanControls& scan = *form.scanControls();
    QObject::connect(runner, &TerminPlayRunner::decksRestored, &mix, [&decks, &scan] {
        if (!scan.Timer7->isActive())
            ApplyCrossfaderLaw(decks, decks.mix().crossfader());
    });
    QObject::connect(runner, &TerminPlayRunner::captionChanged, &form,
                     [&form](const QString& caption) { form.setWindowTitle(caption); });
    QObject::connect(runner, &TerminPlayRunner::normalCaptionRestored, &form,
                     [&form] {
                         if (!form.playlistControls()->checkRunning)
                             form.setWindowTitle(programName());
                     });
    for (int deck = 1; deck <= 2; ++deck)
        runner->setDeckMuted(deck, mix.muted(deck) == QStringLiteral("1"));
    QObject::connect(&mix, &Mix::muteChanged, runner, &TerminPlayRunner::setDeckMuted);
}

} // namespace sonavi
