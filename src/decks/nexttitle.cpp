#include "decks/nexttitle.h"

#include "core/config.h"
#include "core/utilities.h"
#include "automation/playcount.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/TransportControls.h"
#include "decks/deckplaylist.h"
#include "decks/titlestart.h"
#include "decks/transport.h"

#include <QMainWindow>

namespace sonavi {

namespace {

// Rows beyond the chosen one that the list scrolls into view with it.
constexpr int kRowsShownBelow = 3;

// The row to start next, 0 for none. With RemovePlayed "1" the red row goes first.
int chooseNextRow(DeckPlaylist& lists, int deck)
{
    const int red = lists.playingRow(deck);
    int next = red + 1;
    if (config().RemovePlayed.on()) {
        if (red > 0)
            lists.removeRow(deck, red);
        if (next > 1)
            --next;
    }
    if (const int marked = firstRow(lists, deck, [&](int n) { return lists.mark(deck, n) == RowPlayNext; }))
        next = marked;
    // A row whose file is missing gives way to the rows after it; after the last row nothing is left.
    for (; next <= lists.rowCount(deck); ++next) {
        lists.ensureVisible(deck, next + kRowsShownBelow);
        const std::optional<DeckRow> row = lists.row(deck, next);
        if (row && DateiExistiert(row->path))
            return next;
    }
    return 0;
}

void startRow(TransportControls& t, int deck, int r)
{
    DeckPlaylist& lists = deckPlaylists();
    if (!lists.row(deck, r))
        return;
    t.decks.mix().setPlayingRow(r);
    lists.markPlaying(deck, r);
    emit t.decks.deck(deck).titleStarting(deck);
    // PlayFile reads the file's tags, which leaves it with the tag access for the cover.
    PlayFile(t.display, static_cast<qint16>(deck), static_cast<qint16>(r));
    // A file the engine will not play does not show as playing.
    if (!t.decks.deck(deck).sounds()) {
        ShowStartFailed(t, deck);
        return;
    }
    t.display.analyzer[deck]->show();
    lists.showRowCaption(deck, r);
    t.frames.window->setFocus();
    lists.setActiveList(deck);
    emit t.startTitleAnimation(deck);
}

// Player 2 in the audio CD mode: the row after the selected one is selected and its track plays, also
// when the CD was paused, so that the row shown is the track heard.
void nextCdTrack(TransportControls& t)
{
    DeckPlaylist& lists = deckPlaylists();
    StopArchivePlayTiming();
    const int n = lists.selectedRow(2) + 1;
    if (n > lists.rowCount(2))
        return;
    lists.selectRow(2, n);
    lists.ensureVisible(2, n + kRowsShownBelow);
    emit t.playCdTrack(n - 1);
    if (const auto row = lists.row(2, n))
        ShowTitleCaptions(t.display, 2, row->artist, row->title);
    lists.setMark(2, n, RowPlaying);
}

void nextTitle(TransportControls& t, int deck)
{
    DeckPlaylist& lists = deckPlaylists();
    if (lists.rowCount(deck) <= 0)
        return;
    if (deck == 2 && t.decks.deck(2).playsAudioCd()) {
        nextCdTrack(t);
        return;
    }
    HaltForNextStart(t.decks.mix(), t.decks.deck(deck));
    if (const int r = chooseNextRow(lists, deck))
        startRow(t, deck, r);
}

} // namespace

void HaltForNextStart(Mix& mix, Deck& deck)
{
    StopArchivePlayTiming();
    deck.stop();
    deck.seekPercent(0);
    mix.setPlayMode(QStringLiteral("Player"));
    mix.hideMuteMarks();
    mix.clearMuteFlags();
}

void NextTitlePlayer1(TransportControls& t) { nextTitle(t, 1); }
void NextTitlePlayer2(TransportControls& t) { nextTitle(t, 2); }

} // namespace sonavi
