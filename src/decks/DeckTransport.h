#pragma once
// The deck transport: what Play, Pause, Stop, play from cue and the next-title buttons do, what a start
// from a playlist does, and the program's one rule for the title that follows on a deck (at the end of a
// title, at the mix point, on the next-title button). It works on the decks and the two playlists handed
// in; what it asks of the buttons and of other parts goes out as signals, connected by the transport
// controls and the composition root. While Player 2 plays an audio CD, its transport acts on the CD.

#include <QObject>
#include <QString>
#include <array>
#include <functional>

namespace sonavi {

class Deck;
class DeckControls;
class DeckPlaylist;
class DeckSet;
struct Config;

class DeckTransport : public QObject {
    Q_OBJECT
public:
    // display: the decks' captions, status labels and meters.
    // settings: the removal of played rows and the fading mode.
    DeckTransport(DeckSet& decks, const Config& settings, DeckPlaylist& playlists, DeckControls& display);
    DeckTransport(const DeckTransport&) = delete;
    DeckTransport& operator=(const DeckTransport&) = delete;

    DeckSet& decks() const { return decks_; }
    DeckPlaylist& playlists() const { return lists_; }
    DeckControls& display() const { return display_; }

    // The buttons by their index: 1 and 3 act on deck 1, 2 and 4 on deck 2 (Pause knows 1 and 2 only).
    //
    // Play starts the selected row of the deck's playlist on a stopped deck, restarts it from its
    // beginning on a playing deck, or resumes a paused deck. A row whose file is missing, or that the
    // engine will not play, shows "Fehler!" and "Datei nicht gefunden" and leaves the deck stopped.
    // Nothing happens when the playlist has no rows or no selected row. The row's file is looked at beside the
    // window (TitleLoader::look); a later choice on the deck drops the answer.
    void playButton(int index);
    // Play, then the deck's position jumps to the cue point of the selected row (a text that is no number
    // makes no jump); PlayingRow and the row colours stay.
    void playFromCue(int index);
    // Pauses the deck (whatever it was doing). A title still on its way to the deck stands paused at its start
    // once it answers (a paused deck that Play was to resume stays paused).
    void pauseButton(int index);
    // Stops the deck, lets its stream go, shows the title's length on the clock and lifts the locks that a
    // scan or a pre-listening put on the buttons. A title still on its way to the deck does not start.
    void stopButton(int index);

    // The next-title button of the deck: halts the deck at the start of its title and starts the row that
    // follows: the first row marked to play next, else the row after the red (last started) row, else the
    // first row; with RemovePlayed "1" the red row is removed first. A chosen row whose file is missing
    // gives way to the rows after it; after the last row nothing starts. In the audio CD mode, Player 2
    // steps to the track after the selected row.
    void nextTitle(int deck);

    // The title on deck ending reaches its mix point: presses the other deck's next-title button until a
    // title sounds there (rows that will not play are passed over; each start is waited for) and then aims
    // the crossfader at that deck (by CrossfadeMode; any other mode does nothing). tookOver(false) when no
    // title started: the fader stays.
    void nextSong(int ending, std::function<void(bool tookOver)> tookOver = {});

    // Starts the selected row of the deck's playlist (StartedBy::Playlist); then() once it has started.
    // Nothing happens when the playlist has no rows or no selected row. A file whose read gave up at its
    // deadline does not start: the deck shows the failed start, and then() does not follow.
    void playSelected(int deck) { startSelected(deck, {}); }
    void startSelected(int deck, std::function<void()> then);
    // Starts row n of the deck's playlist as the next title (StartedBy::NextTitle), nothing more; then()
    // once it has started. False, with nothing done, when the playlist has no such row.
    bool playFile(int deck, int n, std::function<void()> then = {});

    // The deck halts at the start of its title for the title that follows: the archive play clock off, the
    // play mode "Player", the mute marks hidden and the mute flags cleared.
    void haltForNextStart(int deck);

    // A start that failed: the deck holds and shows nothing of the title before (Deck::failStart: "Fehler!",
    // "Datei nicht gefunden", no stream, no clock, no format or bitrate). The frame caption names the row tried
    // (tried; 0: the selected row), and the row the deck played before (before; -1: the red row) loses its
    // play mark.
    void showStartFailed(int deck, int tried = 0, int before = -1);

signals:
    // A deck's own start, next title or stop: a pending count of an archive play is dropped.
    void archivePlayEnds();
    // The title animation on a deck or off; the end of a running scan and the release of the archive's
    // play button (Stop); a CD track to play (Player 2 in the audio CD mode).
    void startTitleAnimation(int deck);
    void stopTitleAnimation();
    void endScan();
    void releaseArchivePlayButton();
    void playCdTrack(int track);
    // Pause and Stop of Player 2 in the audio CD mode: the CD player pauses or stops its track, and holds the press
    // for a track still opening.
    void pauseCdTrack();
    void stopCdTrack();
    // Requests to the transport buttons: Player 1's pause and next buttons enabled again; the locks of a
    // scan on the deck lifted (0: on no deck's Play and Pause); the fade button toward the deck takes the
    // focus; the main window takes the focus.
    void pauseAndNextReleased();
    void scanLocksLifted(int deck);
    void fadeButtonFocused(int deck);
    void windowFocused();

private:
    enum class PlayFrom { Start, Cue };
    void play(int deck, PlayFrom from);
    void showPlayed(int deck, PlayFrom from, int selected, const QString& cue);
    void playCd(int selected);
    void nextCdTrack();
    void playFound(int deck, PlayFrom from, int selected, const QString& cue);
    int firstNextRow(int deck);
    void startFirstFound(int deck, int next);
    void startRow(int deck, int n);
    void showStartedRow(int deck, int n, int before);
    void pressNextUntilSounds(int deck, int presses, std::function<void(bool sounds)> done);
    bool cdDeck(int deck) const;
    // What waits for the deck's next start goes on; pressOn false (Stop or Pause on the deck) lets it press no
    // further row.
    void goOnAfterNextStart(int deck, bool pressOn = true);

    DeckSet& decks_;
    const Config& settings_;
    DeckPlaylist& lists_;
    DeckControls& display_;
    // What waits for the start that a press of a deck's next-title button set off; false: press no further row.
    std::array<std::function<void(bool pressOn)>, 3> afterNextStart_;
};

} // namespace sonavi
