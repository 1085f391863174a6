/*
 * Fades out the deck that is heard and then starts the archive's current record on Player 1, or
 * hands a title to the headphone window. StartArchivePreListening fixes the fade target in
 * PreListenTarget and starts Timer7; Timer7_Timer counts PreListenFadeStep up and, when the fade
 * ends, calls preListen, which ArchivTitelProbehoeren also calls without a fade. From there the
 * work continues in callbacks: the loader looks for the file, preListenFound sets up both decks,
 * and StartTitle reports whether the title plays. The result travels back through done, so that
 * the fade can be undone after a failure.
 */
#include "decks/prelisten.h"

#include "core/seams.h"
#include "core/waitcursor.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "automation/ArchivePlayTimer.h"
#include "automation/playcount.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/ScanControls.h"
#include "decks/TransportControls.h"
#include "decks/crossfader.h"
#include "decks/deckplaylist.h"
#include "decks/titleloader.h"
#include "decks/titlestart.h"
#include "decks/DeckTransport.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <functional>

namespace sonavi {

namespace {

// Both the number of ticks in a fade-out and the volume it counts down from, so that the last step
// lands exactly on 0.
constexpr int kFadeSteps = 100;

// Without an archive the value is empty, which preListen treats like a record that has no path.
QString currentRecord(const ScanControls& s, Field field)
{
    return s.archive ? s.archive->Data1->value(field) : QString();
}

// Called when the fade-out begins and again once the title really plays; without a playTimer
// nothing is timed.
void startArchivePlayTiming(const ScanControls& s)
{
    if (s.playTimer)
        s.playTimer->Timer3->start();
}

// The deck that the fade-out turns down; 0 when no deck plays.
int fadedDeck(const ScanControls& s)
{
    if (s.PreListenTarget == QLatin1String("player1"))
        return 1;
    if (s.PreListenTarget == QLatin1String("player2"))
        return 2;
    // With both decks playing, the side of the crossfader decides: 30 gives Player 2, while -30
    // and the centre 0 give Player 1.
    if (s.PreListenTarget == QLatin1String("beideplayer"))
        return s.decks.mix().crossfader() > 0 ? 2 : 1;
    return 0;
}

// The common end of all three failures: no path, no file, or a file that does not load. Only
// Player 1 is stopped here; Player 2 keeps whatever state it had.
void showPreListenFailed(ScanControls& s)
{
    DeckControls& display = s.transport.display;
    emit s.showArchivePreListening(false);
    s.decks.deck(1).stop();
    display.showTitle(1, QString());
    setCaption(display.LArtist[1], QStringLiteral("Datei nicht gefunden"));
}

// The record's file exists: Player 1 pre-listens to it.
void preListenFound(ScanControls& s, const QString& path, const QString& title, const QString& artist,
                    const std::function<void(bool started)>& done)
{
    TransportControls& t = s.transport;
    DeckControls& display = t.display;
    WaitCursor wait;
    Deck& player1 = s.decks.deck(1);
    player1.stop();
    player1.seekPercent(0);
    // Player 2 is stopped only now that the file is known to exist; a missing file leaves it
    // playing, and Timer7_Timer then restores its volume.
    s.decks.deck(2).stop();
    s.decks.deck(2).setState(PlayState::Stopped);
    display.analyzer[1]->show();
    s.decks.mix().setCrossfader(-100);
    s.decks.mix().setPlayMode(QStringLiteral("Probehoeren"));
    t.deckTransport.stopButton(2);
    emit s.showArchivePreListening(true);
    emit s.showListCaption(1, QStringLiteral("Player 1       Probehören aus Musikarchiv"));
    // The title animation types the captions from the start.
    ShowTitleCaptions(display, 1, artist, title);
    t.deckTransport.playlists().setActiveList(1);
    emit t.deckTransport.startTitleAnimation(1);

    // The start announces the archive record's title with the tags of its file; a file that exists but
    // will not load is no pre-listening either.
    const StartedTitle started{.deck = 1, .path = path, .artist = artist, .title = title,
                               .by = StartedBy::PreListening};
    // Player 2 is already stopped and the crossfader at -100 when the result arrives, so a failure
    // here does not bring the earlier title back.
    StartTitle(display, started, [&s, &t, done](bool playing) {
        if (!playing) {
            showPreListenFailed(s);
            return done(false);
        }
        startArchivePlayTiming(s);
        // Locked only after a successful start; a failed one leaves both buttons as they were.
        t.cmdPause[1]->setEnabled(false);
        t.Command1->setEnabled(false);
        done(true);
    });
}

// ArchivTitelProbehoeren; done(false) when the title could not start.
void preListen(ScanControls& s, const std::function<void(bool started)>& done)
{
    // A scan still running would otherwise move its deck on to the next row at its next tick.
    // Stopping the timer also makes a scan's pending look give up, as that checks whether the
    // timer is active.
    s.TimerAnspielen->stop();
    emit s.transport.deckTransport.archivePlayEnds();
    // Path, title and artist are all read before the look and travel with it as copies, so
    // selecting another record while the look is pending cannot mix two records.
    const QString path = currentRecord(s, Field::Pfad);
    if (path.isEmpty()) {
        showPreListenFailed(s);
        return done(false);
    }
    s.decks.mix().hideMuteMarks();
    // A share that does not answer holds the look, never the window; a later start on Player 1 drops this one.
    s.decks.loader().look(1, path,
                          [alive = QPointer(&s), path, title = currentRecord(s, Field::Titel),
                           artist = currentRecord(s, Field::Interpret), done](PathLook look) {
                              // The controls may be gone when the answer comes. Then done must not
                              // run either, because the one from Timer7_Timer holds a reference to
                              // them.
                              if (!alive)
                                  return;
                              if (!look.isFile()) {
                                  showPreListenFailed(*alive);
                                  return done(false);
                              }
                              preListenFound(*alive, path, title, artist, done);
                          });
}

} // namespace

// Only the state Playing counts. A deck in the state Scanning is taken as not playing, so with the
// other deck stopped the result is "keinplayer" and no fade takes place.
QString preListenTargetFor(PlayState player1, PlayState player2)
{
    const bool one = player1 == PlayState::Playing;
    const bool two = player2 == PlayState::Playing;
    if (one && two)
        return QStringLiteral("beideplayer");
    if (one)
        return QStringLiteral("player1");
    if (two)
        return QStringLiteral("player2");
    return QStringLiteral("keinplayer");
}

// The target is decided once, here, and not again at each tick. PreListenFadeStep is not reset
// here; it relies on Timer7_Timer having set it back to 0 at the end of the previous fade.
void StartArchivePreListening(ScanControls& s)
{
    startArchivePlayTiming(s);
    s.PreListenTarget = preListenTargetFor(s.decks.deck(1).state(), s.decks.deck(2).state());
    s.Timer7->start();
}

void Timer7_Timer(ScanControls& s)
{
    ++s.PreListenFadeStep;
    const int deck = fadedDeck(s);
    // Tick 1 sets volume 99 and returns; tick 100 sets 0 and falls through to the start. With deck
    // 0 the first tick falls through at once.
    if (deck) {
        s.decks.deck(deck).setVolume(kFadeSteps - s.PreListenFadeStep);
        if (s.PreListenFadeStep < kFadeSteps)
            return;
    }
    // Timer and step are reset before preListen, whose answer may come later: a further tick
    // meanwhile would begin a second start, and the next fade has to count from 1 again.
    s.Timer7->stop();
    s.PreListenFadeStep = 0;
    preListen(s, [&s, deck](bool started) {
        // A faded Player 2 that was not stopped for the title would play on silently.
        if (!started && deck == 2)
            s.decks.deck(2).setVolume(crossfaderVolumes(s.decks.mix().crossfader()).player2);
    });
}

// No fade came before, so there is no volume to restore and the result is ignored.
void ArchivTitelProbehoeren(ScanControls& s)
{
    preListen(s, [](bool) {});
}

void TitelMitKopfhoererVorhoeren_Click(ScanControls& s)
{
    // 0 stands for the archive as the source; TitelVorhoerenWL_Click stores the list number 1 or 2
    // instead.
    s.HeadphoneSource = 0;
    emit s.showHeadphoneWindow(0, currentRecord(s, Field::Titel), currentRecord(s, Field::Interpret));
}

void TitelVorhoerenWL_Click(ScanControls& s)
{
    // Sent before the row is checked, so the window closes even when no row is selected.
    emit s.closeHeadphoneWindow();
    DeckPlaylist& lists = s.transport.deckTransport.playlists();
    // Any active list other than 2 is taken as list 1, which keeps the number valid for the row
    // lookup.
    const int list = lists.activeList() == 2 ? 2 : 1;
    const std::optional<DeckRow> row = lists.row(list, lists.selectedRow(list));
    if (!row)
        return;
    s.HeadphoneSource = list;
    emit s.showHeadphoneWindow(list, row->title, row->artist);
}

} // namespace sonavi
