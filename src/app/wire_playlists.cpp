/*
 * Joins the playlists to the decks, the transport buttons, the meters, the mixer and the archive.
 * wirePlaylists first fills the pointers that the playlists read directly (switches, archive
 * record, decks) and then connects their signals to the parts that act on them. The playlists thus
 * ask for a start, a state change or a focus and leave the work to the receiver. Apart from the
 * mixer and the menus, the holders are dereferenced unchecked, so they must have been made before
 * the call.
 */
#include "app/wiring.h"

#include "app/Form1.h"
#include "automation/ArchivePlayTimer.h"
#include "archive/archivepane.h"
#include "archive/currentrecord.h"
#include "core/statefiles.h"
#include "decks/DeckControls.h"
#include "decks/TransportControls.h"
#include "decks/DeckSet.h"
#include "decks/MixerControls.h"
#include "decks/MeterControls.h"
#include "decks/titlestart.h"
#include "decks/DeckTransport.h"
#include "playlists/PlaylistControls.h"
#include "playlists/mixswitches.h"
#include "app/MenuControls.h"

#include <QSlider>
#include <QLabel>
#include <QPushButton>

namespace sonavi {

namespace {

// Guards the calls that index a deck by a number taken from a playlist signal: 1 and 2 pass, while
// 0 or 3 makes the handler do nothing.
bool isDeck(int deck)
{
    return deck == 1 || deck == 2;
}

// The mix switches as the decks hold them today: the automatic mix in the decks' mix, continuous play in
// the loaded window state.
// It lives as long as the main window that holds the mix.
class MainWindowSwitches final : public QObject, public MixSwitches {
public:
    // Keeps references and no copies, so each query answers with the state of that moment. The mix
    // and the settings must outlive this object.
    MainWindowSwitches(const Mix& mix, const Config& settings, QObject* parent)
        : QObject(parent), mix_(mix), settings_(settings) {}
    bool autoDjOn() const override { return mix_.autoMixOn(); }
    bool continuousPlay() const override { return isContinuousPlayOn(settings_.windowState); }
    bool preListening() const override { return mix_.preListening(); }

private:
    const Mix& mix_;
    const Config& settings_;
};

} // namespace

void wirePlaylists(Form1& form)
{
    PlaylistControls& playlists = *form.playlistControls();
    DeckControls& decks = *form.deckControls();
    TransportControls& transport = *form.transportControls();
    // The form is given as parent and so deletes the switches; the playlists hold a plain pointer
    // to them.
    playlists.mixSwitches = new MainWindowSwitches(form.deckSet().mix(), form.deckSet().settings(), &form);
    playlists.archiveRecord = form.archivePane()->currentRecord;
    playlists.decks = &form.deckSet();

    DeckTransport& deckTransport = *form.deckTransport();
    QObject::connect(&playlists, &PlaylistControls::PlaySelected, &deckTransport, &DeckTransport::playSelected);
    QObject::connect(&playlists, &PlaylistControls::showFileNotFound, &form,
                     [&decks](int deck) { decks.showFileNotFound(deck); });
    MeterControls& meters = *form.meterControls();
    // Two receivers hang on this signal, and Qt calls them in the order of connection: the deck
    // shows its analyzer first, then the title animation starts.
    QObject::connect(&playlists, &PlaylistControls::startTitleAnimation, &form,
                     [&decks](int deck) { decks.showAnalyzer(deck); });
    QObject::connect(&playlists, &PlaylistControls::startTitleAnimation, &form,
                     [&meters](int deck) { startTitleAnimation(meters.titleAnimation(), deck); });
    QObject::connect(&playlists, &PlaylistControls::stopArchivePlayTiming, form.archivePlayTimer(),
                     &ArchivePlayTimer::stop);
    QObject::connect(&playlists, &PlaylistControls::enablePlayer1PauseAndNext, &transport,
                     &TransportControls::enablePlayer1PauseAndNext);
    QObject::connect(&playlists, &PlaylistControls::resetMuteButtonColours, &transport,
                     &TransportControls::resetMuteButtonColours);
    QObject::connect(&playlists, &PlaylistControls::setCueButton, &transport, &TransportControls::setCueButton);
    // The number is checked before deck() is reached; a state reported for a list that is no deck
    // is dropped.
    QObject::connect(&playlists, &PlaylistControls::setDeckStatus, &form, [&form](int deck, PlayState state) {
        if (isDeck(deck))
            form.deckSet().deck(deck).setState(state);
    });
    // Enter in list 1 or 2 acts as that deck's play button; from another list it has no effect
    // here.
    QObject::connect(&playlists, &PlaylistControls::enterPressed, &deckTransport, [&deckTransport](int deck) {
        if (isDeck(deck))
            deckTransport.playButton(deck);
    });
    // The mixer may be absent; then the request to focus the master volume has no receiver and the
    // rest of the wiring still goes on.
    if (MixerControls* mixer = form.mixerControls())
        QObject::connect(&playlists, &PlaylistControls::focusMasterVolume, mixer, &MixerControls::focusMasterVolume);
    // The menus are fetched at each request and not at wiring time, so a form without them is
    // tolerated and the pictures are simply not set.
    QObject::connect(&playlists, &PlaylistControls::SetMenuBitmaps, &form,
                     [&form, &playlists](const QString& popupMenuName) {
                         if (const MenuControls* menus = form.menuControls())
                             SetMenuBitmaps(*menus, &playlists, popupMenuName);
                     });
}

} // namespace sonavi
