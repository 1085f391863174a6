#include "decks/scan.h"

#include "core/config.h"
#include "core/rounding.h"
#include "core/seams.h"
#include "decks/DeckSet.h"
#include "decks/ScanControls.h"
#include "decks/DeckTransport.h"
#include "decks/TransportControls.h"
#include "decks/deckplaylist.h"
#include "decks/titleloader.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace sonavi {

namespace {

constexpr int kDefaultScanSeconds = 6;
constexpr int kLongestScanSeconds = 60;
// Rows below the scanned one that the list scrolls into view with it.
constexpr int kScanRowsShownBelow = 3;

int otherDeck(int deck) { return deck == 2 ? 1 : 2; }

// The end of the list: every lock of the scan lifted.
void finishScan(ScanControls& s)
{
    StopScan(s);
    s.transport.liftScanLocks(s.scanDeck);
    emit s.enableArchivePlayButton(true);
}

} // namespace

int scanIntervalMs(Config& settings)
{
    const QString text = settings.ScanInterval.trimmed();
    bool ok = false;
    double seconds = QLocale().toDouble(text, &ok);
    if (!ok)
        seconds = QLocale::c().toDouble(text, &ok);
    if (!ok || !(seconds >= 1 && seconds <= kLongestScanSeconds)) {
        settings.ScanInterval = QString::number(kDefaultScanSeconds);
        seconds = kDefaultScanSeconds;
    }
    return roundToInt(1000 * seconds);
}

void TitelAnspielen_Click(ScanControls& s)
{
    TransportControls& t = s.transport;
    DeckPlaylist& lists = t.deckTransport.playlists();
    const int a = lists.activeList() == 2 ? 2 : 1;
    const int o = otherDeck(a);
    s.TimerAnspielen->stop();
    if (lists.rowCount(a) <= 0)
        return;
    s.scanDeck = a;
    lists.selectRow(a, 1);
    s.decks.mix().setPlayingRow(1);

    s.scanMark(a)->show();
    t.nextButton(a)->setEnabled(false);
    t.muteButton(a)->setEnabled(false);
    s.frames.deckFrame(o)->setEnabled(false);
    s.decks.mix().setCrossfader(a == 2 ? 100 : -100);
    s.decks.deck(o).stop();
    t.deckTransport.playSelected(a);
    t.cmdPause[a]->setEnabled(false);
    t.cmdPlay[a]->setEnabled(false);
    emit s.enableArchivePlayButton(false);

    s.TimerAnspielen->setInterval(scanIntervalMs(s.settings));
    s.TimerAnspielen->start();
}

void TimerAnspielen_Timer(ScanControls& s)
{
    DeckTransport& transport = s.transport.deckTransport;
    DeckPlaylist& lists = transport.playlists();
    const int a = s.scanDeck;
    transport.haltForNextStart(a);
    const int next = lists.selectedRow(a) + 1;
    if (next > lists.rowCount(a)) {
        finishScan(s);
        return;
    }
    lists.selectRow(a, next);
    lists.ensureVisible(a, next + kScanRowsShownBelow);
    const std::optional<DeckRow> row = lists.row(a, next);
    // A share that does not answer holds the look, never the window; the next tick's row drops this one.
    s.decks.loader().look(a, row ? row->path : QString(), [alive = QPointer(&s), a](PathLook look) {
        // A scan stopped meanwhile leaves the deck as it is.
        if (!alive || !alive->TimerAnspielen->isActive())
            return;
        ScanControls& s = *alive;
        // A row whose file is missing is passed over at once.
        if (!look.isFile())
            return TimerAnspielen_Timer(s);
        s.transport.deckTransport.startSelected(a, [&s, a] {
            // A scan stopped while the row loaded leaves the deck as its start left it.
            if (!s.TimerAnspielen->isActive())
                return;
            s.decks.deck(a).setState(PlayState::Scanning);
            s.decks.deck(otherDeck(a)).setState(PlayState::Stopped);
            s.frames.window->setFocus();
        });
    });
}

void StopScan(ScanControls& s)
{
    s.Image9->hide();
    s.Image10->hide();
    s.TimerAnspielen->stop();
}

} // namespace sonavi
