#pragma once
// Playlists for the deck tests: rows and a selected row per deck, installed while the object lives.

#include "decks/deckplaylist.h"

#include <QList>

namespace sonavi::test {

class FakeDeckPlaylist final : public DeckPlaylist {
public:
    FakeDeckPlaylist() { saved_ = setDeckPlaylists(this); }
    ~FakeDeckPlaylist() override { setDeckPlaylists(saved_); }

    QList<DeckRow> rows[3]; // rows of deck 1 and deck 2, row n at n - 1
    int selected[3] {};     // from 1; 0 none
    QList<int> captions;    // decks whose position caption was shown, in order

    int rowCount(int deck) const override { return static_cast<int>(rows[deck].size()); }
    int selectedRow(int deck) const override { return selected[deck]; }
    std::optional<DeckRow> row(int deck, int n) const override
    {
        if (deck < 1 || deck > 2 || n < 1 || n > rows[deck].size())
            return std::nullopt;
        return rows[deck].at(n - 1);
    }
    void showPositionCaption(int deck) override { captions.append(deck); }

private:
    DeckPlaylist* saved_;
};

} // namespace sonavi::test
