#include "decks/nexttitle.h"

#include "core/config.h"
#include "core/utilities.h"
#include "automation/playcount.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/TransportControls.h"
#include "decks/deckengine.h"
#include "decks/deckplaylist.h"
#include "decks/deckstatus.h"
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
    if (config().RemovePlayed.trimmed() == QLatin1String("1")) {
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
    const std::optional<DeckRow> row = lists.row(deck, r);
    if (!row)
        return;
    const auto d = static_cast<qint16>(deck);
    t.decks.mix().PlayingRow = static_cast<qint16>(r);
    emit t.decks.setCoverCaption(row->artist);
    SetDeckStatus(deck, QString());
    SetDeckStatus(deck, QStringLiteral("play"));
    lists.markPlaying(deck, r);
    ChartsAktualisieren(d, row->title, row->artist, row->path);
    emit t.decks.closeHeadphoneWindow();
    // PlayFile reads the file's tags, which leaves it with the tag access for the cover.
    PlayFile(t.display, d, static_cast<qint16>(r));
    // A file the engine will not play does not show as playing.
    if (!DeckSounds(deck)) {
        ShowStartFailed(t, deck);
        return;
    }
    t.display.analyzer[deck]->show();
    emit t.decks.showCover();
    lists.showRowCaption(deck, r);
    t.frames.window->setFocus();
    lists.setActiveList(deck);
    emit t.decks.startTitleAnimation(deck);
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
    emit t.decks.playCdTrack(n - 1);
    if (const auto row = lists.row(2, n))
        ShowRowCaptions(t.display, 2, *row);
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
    HaltForNextStart(t.decks.mix(), deck);
    if (const int r = chooseNextRow(lists, deck))
        startRow(t, deck, r);
}

} // namespace

void HaltForNextStart(Mix& mix, int deck)
{
    const auto d = static_cast<qint16>(deck);
    StopArchivePlayTiming();
    DeckStop(d);
    DeckSeekPercent(d, 0);
    mix.PlayMode = QStringLiteral("Player");
    mix.hideMuteMarks();
    mix.clearMuteFlags();
}

void NextTitlePlayer1(TransportControls& t) { nextTitle(t, 1); }
void NextTitlePlayer2(TransportControls& t) { nextTitle(t, 2); }

} // namespace sonavi
