#include "app/wiring.h"

#include "app/Form1.h"
#include "automation/frmJingle.h"
#include "automation/terminplayrunner.h"
#include "decks/DeckSet.h"
#include "decks/ScanControls.h"
#include "app/MenuControls.h"
#include "app/ShellControls.h"
#include "app/openwindows.h"
#include "playlists/PlaylistControls.h"

#include <QAction>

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
        form.windows().scheduledPlay.open([&form] { return new frmJingle(&form, form.settings()); });
    });
    menus.markBuilt(menus.TerminPlay);

    auto* runner = new TerminPlayRunner(&form, form.settings(), nullptr, &form);
    runner->setObjectName(QStringLiteral("TerminPlayRunner"));
    form.shellControls()->setWideLayoutTimer(runner->Timer6());
    DeckSet& decks = form.deckSet();
    Mix& mix = decks.mix();
    QObject::connect(runner, &TerminPlayRunner::decksSilenced, &form, [&decks] {
        decks.deck(1).setVolume(0);
        decks.deck(2).setVolume(0);
    });
    QObject::connect(runner, &TerminPlayRunner::scheduledTitleChanged, &mix, &Mix::setScheduledTitlePlaying);
    QObject::connect(runner, &TerminPlayRunner::decksRestored, form.scanControls(),
                     &ScanControls::restoreCrossfaderVolumes);
    QObject::connect(runner, &TerminPlayRunner::captionChanged, &form, &Form1::setWindowTitle);
    QObject::connect(runner, &TerminPlayRunner::normalCaptionRestored, &form, &Form1::showProgramCaption);
    for (int deck = 1; deck <= 2; ++deck)
        runner->setDeckMuted(deck, mix.isMuted(deck));
    QObject::connect(&mix, &Mix::muteChanged, runner, &TerminPlayRunner::setDeckMuted);
}

} // namespace sonavi
