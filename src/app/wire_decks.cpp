/*
 * Connects the two decks, their mixer and their transport to the controls that show or follow
 * them. Deck signals fan out to the display, clock, meters, menus and now-playing file, and the
 * transport's signals drive the title animation, the scan and the archive play timer. Most
 * handlers serve both decks and tell them apart by a deck number in the signal. All the controls
 * must exist before wireDecks runs, except the playlist controls, which may be missing.
 */
#include "app/wiring.h"

#include "app/Form1.h"
#include "automation/ArchivePlayTimer.h"
#include "decks/DeckClockControls.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/MeterControls.h"
#include "decks/MixerControls.h"
#include "decks/ScanControls.h"
#include "decks/TransportControls.h"
#include "decks/crossfader.h"
#include "decks/deckstate.h"
#include "decks/mixpoint.h"
#include "decks/DeckTransport.h"
#include "decks/prelisten.h"
#include "decks/scan.h"
#include "decks/titleanimation.h"
#include "playlists/PlaylistControls.h"
#include "app/MenuControls.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>

namespace sonavi {

namespace {

// A playing title reaches the lyrics window, the tag ticker, the bitrate field and the now-playing file,
// in this order; a deck that leaves play restarts the ticker and may leave the now-playing file idle.
void wirePlaying(DeckSet& decks, Deck& deck, DeckControls& display, MeterControls& meters, MenuControls& menus)
{
    // The lambdas capture reference parameters, which name objects reached through the form and
    // not locals of this function, so they stay valid after it returns. Those objects must live as
    // long as decks, the context that ends the connections.
    QObject::connect(&deck, &Deck::playing, &decks,
                     [&menus](const StartedTitle& t) { menus.showLyrics(lyricsText(t), lyricsCaption(t)); });
    QObject::connect(&deck, &Deck::playing, &decks, [&meters](const StartedTitle& t) { meters.takeTickerValues(t); });
    // The deck number travels in the title, so the bitrate lands at the right player without
    // capturing deck.
    QObject::connect(&deck, &Deck::playing, &decks,
                     [&display](const StartedTitle& t) { display.showBitrate(t.deck, t.bitrate); });
    QObject::connect(&deck, &Deck::playing, &decks,
                     [&decks](const StartedTitle& t) { writeNowPlaying(decks.settings(), t); });
    // The last step is given the whole deck set, not the deck that stopped: if deck 1 stops while
    // deck 2 still plays, the file must not be set to idle.
    QObject::connect(&deck, &Deck::stopped, &decks, [&decks, &meters] {
        meters.restartTicker();
        writeNowPlayingUnlessPlaying(decks);
    });
}

// Links the signals of one deck that concern its controls instead of its title: fader, pitch, next
// title and times. It is called once per deck, so a shared control such as the mixer receives
// signals from both.
void wireDeckControls(DeckSet& decks, Deck& deck, TransportControls& transport, MixerControls& mixer,
                      DeckClockControls& clock, MeterControls& meters)
{
    // Runs the fader's change handler although the fader has not moved, so that a freshly loaded
    // title is met by the present fader position.
    QObject::connect(&deck, &Deck::loaded, &decks, [&transport] { SFader_Change(transport); });
    QObject::connect(&deck, &Deck::pitchSliderSet, &mixer, &MixerControls::showPitch);
    QObject::connect(&deck, &Deck::nextTitleAsked, &transport.deckTransport, &DeckTransport::nextTitle);
    QObject::connect(&deck, &Deck::clockReset, &decks,
                     [&clock](int d, const QString& text) { clock.resetClock(d, text); });
    QObject::connect(&deck, &Deck::timeShown, &clock, &DeckClockControls::showTime);
    QObject::connect(&deck, &Deck::remainingTimeChanged, &decks,
                     [&clock](int d, const QString& text) { clock.showRemainingTime(d, text); });
    // A second receiver for the same signal: the clock gets the text first, then the meters, in
    // the order of connection.
    QObject::connect(&deck, &Deck::remainingTimeChanged, &decks,
                     [&meters](int d, const QString& text) { meters.showRemainingTime(d, text); });
}

} // namespace

void wireDecks(Form1& form)
{
    DeckSet& decks = form.deckSet();
    DeckControls& display = *form.deckControls();
    TransportControls& transport = *form.transportControls();
    MixerControls& mixer = *form.mixerControls();
    ScanControls& scan = *form.scanControls();
    DeckClockControls& clock = *form.deckClockControls();
    MeterControls& meters = *form.meterControls();
    MenuControls& menus = *form.menuControls();

    // Decks are numbered from 1, not 0, here and in the signals. Calling wireDecks twice would
    // connect everything twice, and each handler would then run twice per signal.
    for (int n = 1; n <= 2; ++n) {
        wirePlaying(decks, decks.deck(n), display, meters, menus);
        wireDeckControls(decks, decks.deck(n), transport, mixer, clock, meters);
        QObject::connect(&decks.deck(n), &Deck::startFailed, &decks, [&display](int d) { display.showStartFailed(d); });
    }
    QObject::connect(&decks.mix(), &Mix::muteMarksHidden, &decks, [&mixer] { mixer.hideMuteMarks(); });
    // The mix point's blinking belongs to the clock controls, though the mixer is what announces
    // it.
    QObject::connect(&decks.mix(), &Mix::mixPointBlinks, &decks, [&clock] { startBlink(clock); });
    DeckTransport& deckTransport = *form.deckTransport();
    // Starting needs the deck number but stopping does not: one titleAnimation object serves both
    // decks.
    QObject::connect(&deckTransport, &DeckTransport::startTitleAnimation, &decks,
                     [&meters](int deck) { startTitleAnimation(meters.titleAnimation(), deck); });
    QObject::connect(&deckTransport, &DeckTransport::stopTitleAnimation, &decks,
                     [&meters] { stopTitleAnimation(meters.titleAnimation()); });
    // Lets the transport end a running scan without knowing the scan controls.
    QObject::connect(&deckTransport, &DeckTransport::endScan, &decks, [&scan] { StopScan(scan); });
    QObject::connect(&deckTransport, &DeckTransport::releaseArchivePlayButton, &scan,
                     &ScanControls::releaseArchivePlayButton);
    // A deck's own start or stop drops a pending count of an archive play.
    QObject::connect(&deckTransport, &DeckTransport::archivePlayEnds, form.archivePlayTimer(), &ArchivePlayTimer::stop);

    // Without playlist controls, these two menu items and the scan's list caption are left out and
    // the rest of the wiring still holds.
    if (PlaylistControls* playlists = form.playlistControls()) {
        QObject::connect(playlists->TitelAnspielen, &QAction::triggered, &decks, [&scan] { TitelAnspielen_Click(scan); });
        QObject::connect(playlists->TitelVorhoerenWL, &QAction::triggered, &decks,
                         [&scan] { TitelVorhoerenWL_Click(scan); });
        QObject::connect(&scan, &ScanControls::showListCaption, playlists, &PlaylistControls::showCaption);
    }
}

} // namespace sonavi
