#include "decks/deckplaylist.h"

namespace sonavi {

namespace {

class NoPlaylists final : public DeckPlaylist {
public:
    int rowCount(int) const override { return 0; }
    int selectedRow(int) const override { return 0; }
    std::optional<DeckRow> row(int, int) const override { return std::nullopt; }
    void showPositionCaption(int) override {}
    void showRowCaption(int, int) override {}
    int mark(int, int) const override { return RowUnmarked; }
    void setMark(int, int, int) override {}
    int playingRow(int) const override { return 0; }
    void markPlaying(int, int) override {}
    void removeRow(int, int) override {}
    void appendRow(int, const DeckRow&) override {}
    void selectRow(int, int) override {}
    void ensureVisible(int, int) override {}
    int activeList() const override { return active; }
    void setActiveList(int list) override { active = list; }

    int active = 1;
};

NoPlaylists standIn;
DeckPlaylist* installed = nullptr;

} // namespace

int firstRow(const DeckPlaylist& lists, int deck, const std::function<bool(int)>& test)
{
    for (int n = 1; n <= lists.rowCount(deck); ++n)
        if (test(n))
            return n;
    return 0;
}

DeckPlaylist& deckPlaylists() { return installed ? *installed : standIn; }

DeckPlaylist* setDeckPlaylists(DeckPlaylist* playlists)
{
    DeckPlaylist* before = installed;
    installed = playlists;
    return before;
}

} // namespace sonavi
