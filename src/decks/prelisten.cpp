#include "decks/prelisten.h"

#include "core/utilities.h"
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
#include "decks/deckengine.h"
#include "decks/deckplaylist.h"
#include "decks/deckstatus.h"
#include "decks/titlestart.h"
#include "decks/transport.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace sonavi {

namespace {

constexpr int kFadeSteps = 100;

QString currentRecord(const ScanControls& s, Field field)
{
    return s.archive ? s.archive->Data1->value(field) : QString();
}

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
    if (s.PreListenTarget == QLatin1String("beideplayer"))
        return s.decks.mix().crossfader() > 0 ? 2 : 1;
    return 0;
}

void showPreListenFailed(ScanControls& s)
{
    DeckControls& display = s.transport.display;
    emit s.decks.showArchivePreListening(false);
    DeckStop(1);
    display.showTitle(1, QString());
    setCaption(display.LArtist[1], QStringLiteral("Datei nicht gefunden"));
}

// ArchivTitelProbehoeren; false when the title could not start.
bool preListen(ScanControls& s)
{
    TransportControls& t = s.transport;
    DeckControls& display = t.display;
    s.TimerAnspielen->stop();
    StopArchivePlayTiming();
    const QString path = currentRecord(s, Field::Pfad);
    if (path.isEmpty()) {
        showPreListenFailed(s);
        return false;
    }
    WaitCursor wait;
    s.decks.mix().hideMuteMarks();
    if (!DateiExistiert(path)) {
        showPreListenFailed(s);
        return false;
    }
    DeckStop(1);
    DeckSeekPercent(1, 0);
    DeckStop(2);
    SetDeckStatus(2, QStringLiteral("stop"));
    display.analyzer[1]->show();
    s.decks.mix().setCrossfader(-100);
    s.decks.mix().PlayMode = QStringLiteral("Probehoeren");
    cmdStop_Click(t, 2);
    emit s.decks.showArchivePreListening(true);
    emit s.decks.showListCaption(1, QStringLiteral("Player 1       Probehören aus Musikarchiv"));
    const QString title = currentRecord(s, Field::Titel);
    const QString artist = currentRecord(s, Field::Interpret);
    display.showTitle(1, title);
    setCaption(display.LArtist[1], artist);
    deckPlaylists().setActiveList(1);
    emit s.decks.startTitleAnimation(1);

    // A file that exists but will not load is no pre-listening either.
    if (!DeckLoad(1, path)) {
        showPreListenFailed(s);
        return false;
    }
    // The start announces the archive record's title with the tags of its file.
    const StartedTitle started = analyseTitle(path, artist, title);
    Decks(1).setTitle(started);
    DeckPlay(1);
    SetDeckStatus(1, QString());
    SetDeckStatus(1, QStringLiteral("play"));

    emit s.decks.setCoverCaption(artist);
    ShowTitleFormat(display, 1, started);
    emit s.decks.showCover();
    emit s.decks.showScreensaverTitle(artist + QStringLiteral(" - ") + title);
    emit s.decks.showEqualizerTitle(1, path);
    startArchivePlayTiming(s);
    t.cmdPause[1]->setEnabled(false);
    t.Command1->setEnabled(false);
    return true;
}

} // namespace

QString preListenTargetFor(const QString& status1, const QString& status2)
{
    const bool one = status1 == QLatin1String("play");
    const bool two = status2 == QLatin1String("play");
    if (one && two)
        return QStringLiteral("beideplayer");
    if (one)
        return QStringLiteral("player1");
    if (two)
        return QStringLiteral("player2");
    return QStringLiteral("keinplayer");
}

void StartArchivePreListening(ScanControls& s)
{
    startArchivePlayTiming(s);
    s.PreListenTarget = preListenTargetFor(DeckStatus(1), DeckStatus(2));
    s.Timer7->start();
}

void Timer7_Timer(ScanControls& s)
{
    ++s.PreListenFadeStep;
    const int deck = fadedDeck(s);
    if (deck) {
        DeckSetVolume(static_cast<qint16>(deck), static_cast<qint16>(kFadeSteps - s.PreListenFadeStep));
        if (s.PreListenFadeStep < kFadeSteps)
            return;
    }
    const bool started = preListen(s);
    s.Timer7->stop();
    s.PreListenFadeStep = 0;
    // A faded Player 2 that was not stopped for the title would play on silently.
    if (!started && deck == 2)
        DeckSetVolume(2, static_cast<qint16>(crossfaderVolumes(s.decks.mix().crossfader()).player2));
}

void ArchivTitelProbehoeren(ScanControls& s) { preListen(s); }

void TitelMitKopfhoererVorhoeren_Click(ScanControls& s)
{
    s.HeadphoneSource = 0;
    emit s.decks.showHeadphoneWindow(0, currentRecord(s, Field::Titel), currentRecord(s, Field::Interpret));
}

void TitelVorhoerenWL_Click(ScanControls& s)
{
    emit s.decks.closeHeadphoneWindow();
    DeckPlaylist& lists = deckPlaylists();
    const int list = lists.activeList() == 2 ? 2 : 1;
    const std::optional<DeckRow> row = lists.row(list, lists.selectedRow(list));
    if (!row)
        return;
    s.HeadphoneSource = list;
    emit s.decks.showHeadphoneWindow(list, row->title, row->artist);
}

} // namespace sonavi
