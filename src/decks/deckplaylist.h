#pragma once
// What the decks need of the two playlists (List(1) for Player 1, List(2) for Player 2). The playlists
// implement it, and the composition root hands it to the deck transport. Rows count from 1, as
// PlayingRow does; a row number outside the list reads as nothing and changes nothing.

#include <QString>
#include <functional>
#include <optional>

namespace sonavi {

// The parts of a playlist row that a deck start reads.
struct DeckRow {
    QString title;  // the row's text
    QString artist; // subitem 1
    QString path;   // the hidden value: the file's full path
    QString cue;    // subitem 4: seconds in the system's number format, "" when none
    QString length;  // subitem 2: the play length "mm:ss"
    QString sortKey; // subitem 3
    bool operator==(const DeckRow&) const = default;
};

// A row's small icon.
enum DeckRowMark { RowUnmarked = 0, RowPlaying = 1, RowPlayNext = 2, RowPlayNextTakenBack = 3 };

class DeckPlaylist {
public:
    virtual ~DeckPlaylist() = default;

    // The playlist the user works on (AktiveListe), 1 or 2; the playlist menus act on it.
    virtual int activeList() const = 0;
    virtual void setActiveList(int list) = 0;

    virtual int rowCount(int deck) const = 0;
    // The position of the list's selected row; 0 when no row is selected.
    virtual int selectedRow(int deck) const = 0;
    // Row n of the deck's list; none when there is no such row.
    virtual std::optional<DeckRow> row(int deck, int n) const = 0;
    // Label16 (deck 1) or Label17 (deck 2) in the position form: "Player d", seven blanks, the selected
    // row's position, ". von ", the number of rows, " in ", the playlist's name.
    virtual void showPositionCaption(int deck) = 0;

    // The same caption with row n in place of the selected row's position.
    virtual void showRowCaption(int deck, int n) = 0;
    // The small icon of row n (DeckRowMark).
    virtual int mark(int deck, int n) const = 0;
    virtual void setMark(int deck, int n, int mark) = 0;
    // The row last started on the deck (painted red); 0 when none.
    virtual int playingRow(int deck) const = 0;
    // Row n becomes the playing row: icon 1, and it alone is painted red.
    virtual void markPlaying(int deck, int n) = 0;
    virtual void removeRow(int deck, int n) = 0;
    // Adds a row behind the last one (a sorted list sorts it in), without icon, in the list's own colour.
    virtual void appendRow(int deck, const DeckRow& row) = 0;
    virtual void selectRow(int deck, int n) = 0;
    // Scrolls the list so that row n is visible.
    virtual void ensureVisible(int deck, int n) = 0;
};

// The first row of the deck's list that passes test, 0 when none does.
int firstRow(const DeckPlaylist& lists, int deck, const std::function<bool(int)>& test);

} // namespace sonavi
