#include "decks/DeckTransport.h"

#include "core/config.h"
#include "core/cuetext.h"
#include "core/seams.h"
#include "core/waitcursor.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/deckclock.h"
#include "decks/deckplaylist.h"
#include "decks/enginewrappers.h"
#include "decks/titleloader.h"
#include "decks/titlestart.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <limits>
#include <optional>
#include <utility>

namespace sonavi {

namespace {

// Rows beyond the chosen one that the list scrolls into view with it.
constexpr int kRowsShownBelow = 3;

// The large buttons 3 and 4 stand for decks 1 and 2; 0 for no deck.
int deckOfButton(int index)
{
    if (index == 1 || index == 3)
        return 1;
    if (index == 2 || index == 4)
        return 2;
    return 0;
}

void jumpToCue(Deck& deck, const QString& cue)
{
    const std::optional<float> seconds = cueSeconds(cue);
    if (!seconds)
        return;
    const audio::Handle stream = deck.Stream();
    const qint64 bytes = audio::ChannelSeconds2Bytes(stream, *seconds);
    // Positions travel as 32-bit numbers: a cue beyond them starts without a jump.
    if (bytes >= 0 && bytes <= std::numeric_limits<qint32>::max())
        ChannelSetPosition(stream, static_cast<qint32>(bytes));
}

} // namespace

DeckTransport::DeckTransport(DeckSet& decks, const Config& settings, DeckPlaylist& playlists, DeckControls& display)
    : decks_(decks)
    , settings_(settings)
    , lists_(playlists)
    , display_(display)
{
}

bool DeckTransport::cdDeck(int deck) const { return deck == 2 && decks_.deck(2).playsAudioCd(); }

// Player 2 in the audio CD mode: a paused CD goes on, otherwise the selected row's track starts.
void DeckTransport::playCd(int selected)
{
    const audio::Handle cd = decks_.deck(2).cdStream();
    if (audio::ChannelIsActive(cd) == audio::kActivePaused)
        audio::ChannelResume(cd);
    else if (selected > 0)
        emit playCdTrack(selected - 1);
    if (const auto row = lists_.row(2, selected))
        ShowTitleCaptions(display_, 2, row->artist, row->title);
    display_.lblbitrate[2]->setText(QStringLiteral("1411"));
    lists_.setMark(2, selected, RowPlaying);
}

void DeckTransport::play(int deck, PlayFrom from)
{
    const int selected = lists_.selectedRow(deck);
    if (from == PlayFrom::Start && (lists_.rowCount(deck) <= 0 || selected <= 0))
        return;
    WaitCursor wait;
    emit archivePlayEnds();
    emit pauseAndNextReleased();
    if (cdDeck(deck)) {
        playCd(selected);
        return;
    }
    Mix& mix = decks_.mix();
    mix.setPlayMode(QStringLiteral("Player"));
    mix.hideMuteMarks();
    mix.clearMuteFlags();
    if (from == PlayFrom::Start)
        mix.setPlayingRow(selected);

    const std::optional<DeckRow> row = lists_.row(deck, selected);
    if (!row) {
        showStartFailed(deck);
        return;
    }
    // A share that does not answer holds the look, never the window; a later choice drops this one.
    const auto found = [this, alive = QPointer(this), deck, from, selected, row = *row](PathLook look) {
        if (!alive)
            return;
        if (!look.isFile())
            showStartFailed(deck);
        else if (lists_.selectedRow(deck) == selected && lists_.row(deck, selected) == row)
            playFound(deck, from, selected, row.cue);
    };
    decks_.loader().look(deck, row->path, found);
}

void DeckTransport::playFound(int deck, PlayFrom from, int selected, const QString& cue)
{
    Deck& theDeck = decks_.deck(deck);
    const auto started = [this, deck, from, selected, cue] { showPlayed(deck, from, selected, cue); };
    switch (theDeck.DeckState()) {
    case StreamState::Stopped:
        startSelected(deck, started);
        break;
    case StreamState::Playing:
        theDeck.stop();
        theDeck.seekPercent(0);
        startSelected(deck, started);
        break;
    case StreamState::Paused:
        // Paused again while the row was looked at: it stays paused.
        if (decks_.loader().takePause(deck))
            break;
        theDeck.resume();
        started();
        break;
    }
}

void DeckTransport::showPlayed(int deck, PlayFrom from, int selected, const QString& cue)
{
    Deck& theDeck = decks_.deck(deck);
    Mix& mix = decks_.mix();
    // Pause came while the title loaded: it shows as started but stands paused at its start; Play goes on.
    const bool held = theDeck.DeckState() == StreamState::Paused;
    // Silence never shows as playing: a file the engine refused, or a paused stream that is gone.
    if (!held && !theDeck.sounds()) {
        showStartFailed(deck);
        return;
    }
    if (from == PlayFrom::Cue) {
        jumpToCue(theDeck, cue);
        // A paused deck's clock does not tick: it shows the cue it stands at.
        if (held)
            theDeck.showTime();
        lists_.setMark(deck, selected, RowPlaying);
    } else if (held || theDeck.state() != PlayState::Paused) {
        lists_.markPlaying(deck, selected);
    }
    if (!held)
        theDeck.announcePlay();
    display_.analyzer[deck]->show();
    lists_.setActiveList(deck);
    emit startTitleAnimation(deck);
    if (mix.autoMixOn()) {
        mix.setFadeDirection(deck == 2 ? 1 : -1);
        emit fadeButtonFocused(deck);
    }
    if (!held)
        theDeck.setDeckState(StreamState::Playing);
}

void DeckTransport::showStartFailed(int deck, int tried, int before)
{
    if (before < 0)
        before = lists_.playingRow(deck);
    decks_.deck(deck).failStart();
    if (tried > 0)
        lists_.showRowCaption(deck, tried);
    else
        lists_.showPositionCaption(deck);
    // The row tried keeps what its start gave it: a next title goes on after it.
    if (before > 0 && before != (tried > 0 ? tried : lists_.selectedRow(deck))
        && lists_.mark(deck, before) == RowPlaying)
        lists_.setMark(deck, before, RowUnmarked);
}

void DeckTransport::playButton(int index)
{
    if (const int deck = deckOfButton(index))
        play(deck, PlayFrom::Start);
}

void DeckTransport::playFromCue(int index)
{
    if (const int deck = deckOfButton(index))
        play(deck, PlayFrom::Cue);
}

void DeckTransport::pauseButton(int index)
{
    if (index != 1 && index != 2)
        return;
    Deck& deck = decks_.deck(index);
    deck.setState(PlayState::Paused);
    if (cdDeck(index)) {
        emit pauseCdTrack();
    } else if (decks_.loader().loading(index)) {
        // The title on its way stands paused at its start once it answers; what sounds meanwhile falls silent.
        decks_.loader().holdPause(index);
        if (deck.DeckState() != StreamState::Paused)
            deck.stop();
        goOnAfterNextStart(index, false);
    } else {
        deck.pause();
    }
}

void DeckTransport::stopButton(int index)
{
    const int deck = deckOfButton(index);
    if (!deck)
        return;
    decks_.mix().setMixStarted(false);
    WaitCursor wait;
    Deck& theDeck = decks_.deck(deck);
    if (cdDeck(deck)) {
        emit stopCdTrack();
        theDeck.setState(PlayState::CdStopped);
        return;
    }
    // A title still on its way does not start.
    decks_.loader().drop(deck);
    goOnAfterNextStart(deck, false);

    // A scan or a pre-listening ends here, and the buttons they locked come back.
    emit endScan();
    emit scanLocksLifted(deckOfButton(lists_.activeList()));
    emit releaseArchivePlayButton();
    emit stopTitleAnimation();

    theDeck.setState(PlayState::Stopped);
    if (deck == 1)
        lists_.showPositionCaption(1);
    emit archivePlayEnds();
    emit pauseAndNextReleased();

    const QString length = clockText(theDeck.lengthSeconds()); // read before the stream goes
    theDeck.stop();
    theDeck.seekPercent(0);
    theDeck.freeStream();
    if (decks_.mix().preListening()) {
        theDeck.resetClock(QStringLiteral("00:00/00:00"));
        ShowIdleCaptions(display_, 1);
    } else {
        theDeck.resetClock(QStringLiteral("00:00/") + length);
    }
    display_.analyzer[deck]->hide();
}

// The row to try first for the next title, with RemovePlayed "1" once the red row is gone.
int DeckTransport::firstNextRow(int deck)
{
    const int red = lists_.playingRow(deck);
    int next = red + 1;
    if (settings_.RemovePlayed.on()) {
        if (red > 0)
            lists_.removeRow(deck, red);
        if (next > 1)
            --next;
    }
    if (const int marked = firstRow(lists_, deck, [&](int n) { return lists_.mark(deck, n) == RowPlayNext; }))
        next = marked;
    return next;
}

// A row whose file is missing gives way to the rows after it; after the last row nothing starts. The looks run
// beside the window, one row at a time.
void DeckTransport::startFirstFound(int deck, int next)
{
    for (; next <= lists_.rowCount(deck); ++next) {
        lists_.ensureVisible(deck, next + kRowsShownBelow);
        const std::optional<DeckRow> row = lists_.row(deck, next);
        if (!row)
            continue;
        decks_.loader().look(deck, row->path, [this, alive = QPointer(this), deck, next, row = *row](PathLook look) {
            if (!alive)
                return;
            if (lists_.row(deck, next) != row)
                startFirstFound(deck, next); // the list changed meanwhile: the row there now is looked at
            else if (look.isFile())
                startRow(deck, next);
            else
                startFirstFound(deck, next + 1);
            // No title left to start: what waited for the start goes on.
            if (!decks_.loader().loading(deck))
                goOnAfterNextStart(deck);
        });
        return;
    }
}

void DeckTransport::startRow(int deck, int r)
{
    if (!lists_.row(deck, r))
        return;
    decks_.mix().setPlayingRow(r);
    const int before = lists_.playingRow(deck);
    lists_.markPlaying(deck, r);
    emit decks_.deck(deck).titleStarting(deck);
    // playFile reads the file's tags, which leaves it with the tag access for the cover.
    playFile(deck, r, [this, deck, r, before] {
        showStartedRow(deck, r, before);
        goOnAfterNextStart(deck);
    });
}

void DeckTransport::showStartedRow(int deck, int r, int before)
{
    // A file the engine will not play does not show as playing; one paused while it loaded shows as started.
    const Deck& d = decks_.deck(deck);
    if (!d.sounds() && d.DeckState() != StreamState::Paused) {
        showStartFailed(deck, r, before);
        return;
    }
    display_.analyzer[deck]->show();
    lists_.showRowCaption(deck, r);
    emit windowFocused();
    lists_.setActiveList(deck);
    emit startTitleAnimation(deck);
}

// Player 2 in the audio CD mode: the row after the selected one is selected and its track plays, also
// when the CD was paused, so that the row shown is the track heard.
void DeckTransport::nextCdTrack()
{
    emit archivePlayEnds();
    const int n = lists_.selectedRow(2) + 1;
    if (n > lists_.rowCount(2))
        return;
    lists_.selectRow(2, n);
    lists_.ensureVisible(2, n + kRowsShownBelow);
    emit playCdTrack(n - 1);
    if (const auto row = lists_.row(2, n))
        ShowTitleCaptions(display_, 2, row->artist, row->title);
    lists_.setMark(2, n, RowPlaying);
}

void DeckTransport::nextTitle(int deck)
{
    if (deck != 1 && deck != 2)
        return;
    if (lists_.rowCount(deck) <= 0)
        return;
    if (cdDeck(deck)) {
        nextCdTrack();
        return;
    }
    haltForNextStart(deck);
    startFirstFound(deck, firstNextRow(deck));
}

void DeckTransport::haltForNextStart(int deck)
{
    emit archivePlayEnds();
    Deck& d = decks_.deck(deck);
    d.stop();
    d.seekPercent(0);
    Mix& mix = decks_.mix();
    mix.setPlayMode(QStringLiteral("Player"));
    mix.hideMuteMarks();
    mix.clearMuteFlags();
}

void DeckTransport::startSelected(int d, std::function<void()> then)
{
    if ((d != 1 && d != 2) || lists_.rowCount(d) <= 0)
        return;
    emit decks_.deck(d).titleStarting(d);
    emit archivePlayEnds();
    display_.analyzer[d]->show();
    // Without a selected row there is nothing to start, and no other title may be counted in its place.
    const auto r = lists_.row(d, lists_.selectedRow(d));
    if (!r)
        return;
    const StartedTitle title{.deck = d, .path = r->path, .artist = r->artist, .title = r->title,
                             .by = StartedBy::Playlist};
    StartTitle(display_, title, [this, d, then = std::move(then)](bool started) {
        // A file that did not answer in time is no start: the deck says so and shows no title.
        if (!started)
            return showStartFailed(d);
        lists_.showPositionCaption(d);
        if (then)
            then();
    });
}

bool DeckTransport::playFile(int deck, int n, std::function<void()> then)
{
    const auto r = lists_.row(deck, n);
    if ((deck != 1 && deck != 2) || !r)
        return false;
    const StartedTitle title{.deck = deck, .path = r->path, .artist = r->artist, .title = r->title,
                             .by = StartedBy::NextTitle};
    StartTitle(display_, title, [then = std::move(then)](bool) {
        if (then)
            then();
    });
    return true;
}

void DeckTransport::nextSong(int ending, std::function<void(bool tookOver)> tookOver)
{
    if (!tookOver)
        tookOver = [](bool) {};
    emit archivePlayEnds();
    int step = 0;
    if (settings_.CrossfadeMode == QLatin1String("Fade-CrossOver"))
        step = 1;
    else if (settings_.CrossfadeMode == QLatin1String("No Fading"))
        step = 100;
    else
        return tookOver(false);
    const int target = ending == 1 ? 2 : 1;
    // A row that will not play gives way to the next one; each press moves on by at least one row, so the
    // list's length bounds the presses.
    pressNextUntilSounds(target, lists_.rowCount(target), [this, target, step, tookOver](bool sounds) {
        // Fading out onto silence would leave the room quiet.
        if (sounds)
            decks_.mix().setFadeDirection(target == 2 ? step : -step);
        tookOver(sounds);
    });
}

void DeckTransport::pressNextUntilSounds(int target, int presses, std::function<void(bool sounds)> done)
{
    Deck& deck = decks_.deck(target);
    // The CD stream is not the deck's: its track counts as playing.
    afterNextStart_[std::size_t(target)] = [this, &deck, target, presses, done](bool pressOn) {
        const bool sounds = deck.playsAudioCd() || deck.sounds();
        if (sounds || !pressOn || presses <= 0)
            done(sounds);
        else
            pressNextUntilSounds(target, presses - 1, done);
    };
    deck.askNextTitle();
    // A press that started no title (no row left, the CD's next track) is done at once.
    if (!decks_.loader().loading(target))
        goOnAfterNextStart(target);
}

void DeckTransport::goOnAfterNextStart(int deck, bool pressOn)
{
    if (std::function<void(bool)> after = std::exchange(afterNextStart_[std::size_t(deck)], {}))
        after(pressOn);
}

} // namespace sonavi
