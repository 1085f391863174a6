// Player 2's audio CD mode meets the decks, the playlists, the menus and the display here.
#include "app/wiring.h"

#include "app/Form1.h"
#include "app/MenuControls.h"
#include "app/openwindows.h"
#include "archive/archivecommands.h"
#include "automation/ArchivePlayTimer.h"
#include "cd/AudioCdPlayer.h"
#include "cd/frmCDDB.h"
#include "cd/frmCDRipper.h"
#include "cd/frmCdDaten.h"
#include "cd/cdplaylist.h"
#include "core/config.h"
#include "core/statefiles.h"
#include "decks/DeckClockControls.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/DeckTransport.h"
#include "decks/MeterControls.h"
#include "decks/TransportControls.h"
#include "playlists/Playlist.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "playlists/playlistdatabase.h"

#include <QAction>

namespace sonavi {

namespace {

// Links the CD mode to the parts of the main window that look different in it. Two kinds of signal
// are used: enteringDisplay and leavingDisplay switch the displays, while audioCdModeChanged from
// the state tells each follower about the mode itself.
void wireModeSwitches(Form1& form, AudioCdPlayer& cd)
{
    MenuControls& menus = *form.menuControls();
    DeckSet& decks = form.deckSet();
    DeckControls& display = *form.deckControls();
    DeckClockControls& clock = *form.deckClockControls();
    PlaylistControls& lists = *form.playlistControls();
    ArchiveCommands* archive = form.archiveCommands();

    QObject::connect(&cd, &AudioCdPlayer::startMenuEnabled, &menus, &MenuControls::enableAudioCdStart);
    // Both displays are switched before deck 2 is stopped, so whatever the stop reports arrives
    // when the CD display is already requested. The lambda uses cd as context, so the connection
    // ends with the player.
    QObject::connect(&cd, &AudioCdPlayer::enteringDisplay, &cd, [&decks, &display, &lists] {
        display.showAudioCdDisplay(true);
        lists.showAudioCdDisplay(true);
        decks.deck(2).stop();
    });
    // Leaving mirrors the two display calls but does not start deck 2 again; it stays as the CD
    // mode left it.
    QObject::connect(&cd, &AudioCdPlayer::leavingDisplay, &cd, [&display, &lists] {
        display.showAudioCdDisplay(false);
        lists.showAudioCdDisplay(false);
    });
    // Each follower in this order; the decks read the mode from their AudioCdSource.
    QObject::connect(&cd.state, &CdState::audioCdModeChanged, &clock, &DeckClockControls::showAudioCdMode);
    // Qt calls directly connected slots in the order they were connected. Moving one of these
    // lines therefore changes which follower hears of the mode first.
    QObject::connect(&cd.state, &CdState::audioCdModeChanged, &menus, &MenuControls::showAudioCdMode);
    QObject::connect(&cd.state, &CdState::audioCdModeChanged, &cd, &AudioCdPlayer::showAudioCdMode);
    QObject::connect(&cd.state, &CdState::audioCdModeChanged, &lists, &PlaylistControls::showAudioCdMode);
    QObject::connect(&cd.state, &CdState::audioCdModeChanged, &cd, [&display](bool on) { display.showAudioCdMode(on); });
    // The archive commands are optional here: without them the other followers are still
    // connected.
    if (archive)
        QObject::connect(&cd.state, &CdState::audioCdModeChanged, archive, &ArchiveCommands::showAudioCdMode);
}

// Carries what the CD player reports to the fields of player 2, and one signal back from the clock
// controls. It must run after the deck, clock and meter controls exist, because all three are
// dereferenced at once.
void wireDisplay(Form1& form, AudioCdPlayer& cd)
{
    DeckControls& display = *form.deckControls();
    DeckClockControls& clock = *form.deckClockControls();
    MeterControls& meters = *form.meterControls();

    QObject::connect(&cd, &AudioCdPlayer::captions, &cd,
                     [&display](const QString& artist, const QString& song) { display.showCdCaptions(artist, song); });
    QObject::connect(&cd, &AudioCdPlayer::positionChanged, &clock, &DeckClockControls::showCdPosition);
    // The CD signals carry just the text, without a player number, so the lambdas here and below
    // add the fixed 2. A text of 03:15, for example, becomes showClock(2, 03:15).
    QObject::connect(&cd, &AudioCdPlayer::clockChanged, &cd, [&clock](const QString& text) { clock.showClock(2, text); });
    QObject::connect(&cd, &AudioCdPlayer::remainingChanged, &cd,
                     [&clock](const QString& text) { clock.showRemainingTime(2, text); });
    QObject::connect(&cd, &AudioCdPlayer::spectrum, &cd,
                     [&meters](const QVector<float>& values) { meters.showCdSpectrum(values); });
    // This one runs the other way: the clock controls tell the CD player to switch its display
    // timer.
    QObject::connect(&clock, &DeckClockControls::switchCdDisplayTimer, &cd, &AudioCdPlayer::switchDisplayTimer);
    // QWidget has two setFocus overloads; qOverload<> picks the one without a focus reason, which
    // fits a signal that passes no argument.
    QObject::connect(&cd, &AudioCdPlayer::focusMainWindow, &form, qOverload<>(&QWidget::setFocus));
}

// Makes the CD player act as player 2: its tracks go into playlist 2, the deck buttons reach its
// stream, and the mixer's crossfader sets its level. Playlist 2 must exist already, since it is
// dereferenced for the CdPlaylist.
void wirePlayer2(Form1& form, AudioCdPlayer& cd)
{
    DeckSet& decks = form.deckSet();
    auto* list = new CdPlaylist(cd.state, *form.playlistControls()->playlist(2), form.settings(), &cd);

    QObject::connect(&cd, &AudioCdPlayer::stopArchivePlayTiming, form.archivePlayTimer(), &ArchivePlayTimer::stop);
    // The path setting is put on the default database before ListeSpeichern is called, and it
    // stays there afterwards, so later readers of WiedergabelistePfad see the default as well.
    QObject::connect(&cd, &AudioCdPlayer::savePlaylists, &cd, [&form] {
        form.settings().WiedergabelistePfad = defaultPlaylistDatabasePath(form.settings());
        form.playlistControls()->ListeSpeichern();
    });
    QObject::connect(&cd, &AudioCdPlayer::restorePlaylist, list, &CdPlaylist::restoreOwnRows);
    // Two different signals with similar names: tracksChanged goes to showTracks for the whole
    // list, trackChanged to showTrack for the single one.
    QObject::connect(&cd.state, &CdState::tracksChanged, list, &CdPlaylist::showTracks);
    QObject::connect(&cd.state, &CdState::trackChanged, list, &CdPlaylist::showTrack);
    QObject::connect(form.deckTransport(), &DeckTransport::playCdTrack, &cd, &AudioCdPlayer::PlayCdTrack);
    QObject::connect(form.deckTransport(), &DeckTransport::pauseCdTrack, &cd, &AudioCdPlayer::pauseStream);
    QObject::connect(form.deckTransport(), &DeckTransport::stopCdTrack, &cd, &AudioCdPlayer::stopStream);
    QObject::connect(&cd, &AudioCdPlayer::nextTitleRequested, &cd, [&decks] { decks.deck(2).askNextTitle(); });
    // crossfaderChanged reports later moves only, so the present position is handed over once by
    // hand. Without this call the CD player would not know the position until the fader is next
    // moved.
    cd.setCrossfader(decks.mix().crossfader());
    QObject::connect(&decks.mix(), &Mix::crossfaderChanged, &cd, &AudioCdPlayer::setCrossfader);

    // Closing the program.
    QObject::connect(&form, &Form1::unlockCdDoor, &cd, &AudioCdPlayer::unlockDoor);
    // The same slot serves the stop button and the closing of the program, so a change to
    // stopStream affects both.
    QObject::connect(&form, &Form1::stopCdStream, &cd, &AudioCdPlayer::stopStream);
}

} // namespace

// Opens the ripper for the CD player that the main window holds, and does nothing when there is
// none.
void showCdRipper(Form1& form)
{
    AudioCdPlayer* cd = form.audioCdPlayer();
    if (!cd)
        return;
    OpenWindows& windows = form.windows();
    windows.ripper.open([&form, &windows, cd] {
        auto* ripper = new frmCDRipper(cd->state, form.settings(), windows.ripFolder, &form);
        // Closing destroys the window instead of hiding it, so no pointer to it may be kept past
        // that moment without a guard.
        ripper->setAttribute(Qt::WA_DeleteOnClose);
        // The main window takes no input while the ripper is open.
        ripper->setWindowModality(Qt::WindowModal);
        // The ripper asks for a CDDB window and gets the names back through a second connection,
        // made when the request comes because its sender does not exist earlier. The ripper is the
        // context of both, so names arriving after it has gone are dropped.
        QObject::connect(ripper, &frmCDRipper::cddbWindowRequested, ripper, [ripper, cd, &form](const CddbDisc& disc) {
            QObject::connect(
                frmCDDB::showWindow(cd->state, form.settings(), cddbServerSetting(form.settings()), disc, ripper),
                &frmCDDB::namesForRipper, ripper, &frmCDRipper::takeCddbNames);
        });
        return ripper;
    });
}

// Builds the CD state and then the player on top of it, wires the player, and returns it to the
// caller. The helpers above get the new player as an argument and do not ask the form for it.
AudioCdPlayer* wireCd(Form1& form)
{
    MenuControls& menus = *form.menuControls();
    auto* state = new CdState(form.deckSet().audioCd(), &form);
    auto* cd = new AudioCdPlayer(*state, form.settings(), form.Frame2, form.Picture4, &form);
    wireModeSwitches(form, *cd);
    wireDisplay(form, *cd);
    wirePlayer2(form, *cd);
    QObject::connect(menus.AudioCdStarten, &QAction::triggered, cd, &AudioCdPlayer::AudioCdStarten_Click);
    QObject::connect(menus.AudioCdBeenden, &QAction::triggered, cd, &AudioCdPlayer::AudioCdBeenden_Click);
    PlaylistControls& lists = *form.playlistControls();
    QObject::connect(lists.CDTitelBearbeiten, &QAction::triggered, cd,
                     [cd, &form] { frmCdDaten::showWindow(cd->state, form.settings(), &form); });
    QObject::connect(lists.CDDBAufrufen, &QAction::triggered, cd, [cd, &form] {
        // The caller number is set before the window is shown, so the window can already find it
        // in the state. The ripper's request does not set it here. The disc is read at the click,
        // so it is the one present then.
        cd->state.setCddbCaller(1);
        frmCDDB::showWindow(cd->state, form.settings(), cddbServerSetting(form.settings()), cd->cddbDisc(), &form);
    });
    menus.markAudioCdBuilt();
    return cd;
}

} // namespace sonavi
