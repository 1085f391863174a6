#pragma once
// Playlists for the deck tests: rows, a selected row, row icons and the red row per deck, handed to the
// deck transport in place of the main window's.

#include "decks/deckplaylist.h"

#include <QList>
#include <QPair>

namespace sonavi::test {

class FakeDeckPlaylist final : public DeckPlaylist {
public:
    QList<DeckRow> rows[3]; // rows of deck 1 and deck 2, row n at n - 1
    int selected[3] {};     // from 1; 0 none
    QList<int> marks[3];    // small icons by row; rows past the end of the list have none
    QList<bool> red[3];     // red text by row
    QList<int> captions;    // decks whose position caption was shown, in order
    QList<QPair<int, int>> rowCaptions; // (deck, row) of each caption shown with a given row
    QList<int> scrolled[3]; // rows made visible, in order
    int active = 1;         // AktiveListe

    int rowCount(int deck) const override { return static_cast<int>(rows[deck].size()); }
    int selectedRow(int deck) const override { return selected[deck]; }
    std::optional<DeckRow> row(int deck, int n) const override
    {
        if (!has(deck, n))
            return std::nullopt;
        return rows[deck].at(n - 1);
    }
    void showPositionCaption(int deck) override { captions.append(deck); }
    void showRowCaption(int deck, int n) override { rowCaptions.append({deck, n}); }
    int mark(int deck, int n) const override
    {
        return has(deck, n) && n <= marks[deck].size() ? marks[deck].at(n - 1) : RowUnmarked;
    }
    void setMark(int deck, int n, int m) override
    {
        if (!has(deck, n))
            return;
        fit(deck);
        marks[deck][n - 1] = m;
    }
    bool isRed(int deck, int n) const { return has(deck, n) && n <= red[deck].size() && red[deck].at(n - 1); }
    // The first red row, as the deck sees the playing row.
    int playingRow(int deck) const override
    {
        for (int n = 1; n <= rowCount(deck); ++n)
            if (isRed(deck, n))
                return n;
        return 0;
    }
    void markPlaying(int deck, int n) override
    {
        if (!has(deck, n))
            return;
        fit(deck);
        red[deck].fill(false);
        red[deck][n - 1] = true;
        marks[deck][n - 1] = RowPlaying;
    }
    void removeRow(int deck, int n) override
    {
        if (!has(deck, n))
            return;
        fit(deck);
        rows[deck].removeAt(n - 1);
        marks[deck].removeAt(n - 1);
        red[deck].removeAt(n - 1);
        if (selected[deck] == n)
            selected[deck] = 0;
        else if (selected[deck] > n)
            --selected[deck];
    }
    void appendRow(int deck, const DeckRow& row) override
    {
        if (deck < 1 || deck > 2)
            return;
        fit(deck);
        rows[deck].append(row);
        fit(deck);
    }
    void selectRow(int deck, int n) override
    {
        if (has(deck, n))
            selected[deck] = n;
    }
    void ensureVisible(int deck, int n) override
    {
        if (has(deck, n))
            scrolled[deck].append(n);
    }

    int activeList() const override { return active; }
    void setActiveList(int list) override { active = list; }

    // The rows with red text, by number.
    QList<int> redRows(int deck) const
    {
        QList<int> result;
        for (int n = 1; n <= rowCount(deck); ++n)
            if (isRed(deck, n))
                result.append(n);
        return result;
    }
    // The rows' icons, in order.
    QList<int> icons(int deck) const
    {
        QList<int> result;
        for (int n = 1; n <= rowCount(deck); ++n)
            result.append(mark(deck, n));
        return result;
    }

private:
    bool has(int deck, int n) const { return deck >= 1 && deck <= 2 && n >= 1 && n <= rows[deck].size(); }
    void fit(int deck)
    {
        marks[deck].resize(rows[deck].size(), RowUnmarked);
        red[deck].resize(rows[deck].size(), false);
    }
};

} // namespace sonavi::test
