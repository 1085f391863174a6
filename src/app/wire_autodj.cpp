#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivepane.h"
#include "archive/archivesearchpane.h"
#include "archive/archiveview.h"
#include "automation/autodjgenerator.h"
#include "automation/frmAutoDj.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"
#include "app/MenuControls.h"
#include "app/openwindows.h"

#include <QAction>

namespace sonavi {

namespace {

// The Auto DJ's rows go to the players' playlists as they are: no test of the file, no caption.
class AutoDjPlayerLists final : public AutoDjPlaylists {
public:
    explicit AutoDjPlayerLists(PlaylistControls& controls) : controls_(controls) {}

    int rowCount(int list) const override
    {
        const Playlist* playlist = controls_.playlist(list);
        return playlist ? playlist->count() : 0;
    }
    void clear(int list) override
    {
        if (Playlist* playlist = controls_.playlist(list))
            playlist->clear();
    }
    void append(int list, const AutoDjRow& row) override
    {
        if (Playlist* playlist = controls_.playlist(list))
            playlist->append(PlaylistEntry {row.Titel, row.Interpret, row.Zeit, row.Sortierschluessel, {}, row.Pfad});
    }

private:
    PlaylistControls& controls_;
};

} // namespace

void wireAutoDj(Form1& form)
{
    MenuControls& menus = *form.menuControls();
    ArchivePane* pane = form.archivePane();
    auto playlists = std::make_shared<AutoDjPlayerLists>(*form.playlistControls());
    // The window runs its own queries, so the archive grid keeps its place: the position is not needed.
    ArchiveSearch* search = form.archiveSearch();
    QObject::connect(&menus, &MenuControls::openAutoDj, &form, [&form, pane, playlists, search](int) {
        form.windows().autoDj.open([&form, pane, playlists, search] {
            return new frmAutoDj(&form, pane->Data1->database(), pane->settings, playlists, search->explorerWindow());
        });
    });
    menus.markBuilt(menus.AutoDj);
}

} // namespace sonavi
