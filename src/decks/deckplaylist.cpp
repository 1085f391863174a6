#include "decks/deckplaylist.h"

namespace sonavi {

namespace {

class NoPlaylists final : public DeckPlaylist {
public:
    int rowCount(int) const override { return 0; }
    int selectedRow(int) const override { return 0; }
    std::optional<DeckRow> row(int, int) const override { return std::nullopt; }
    void showPositionCaption(int) override {}
};

NoPlaylists standIn;
DeckPlaylist* installed = nullptr;

} // namespace

DeckPlaylist& deckPlaylists() { return installed ? *installed : standIn; }

DeckPlaylist* setDeckPlaylists(DeckPlaylist* playlists)
{
    DeckPlaylist* before = installed;
    installed = playlists;
    return before;
}

} // namespace sonavi
