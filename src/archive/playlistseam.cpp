#include "archive/playlistseam.h"

#include <QPoint>

namespace sonavi {

namespace {

class NoPlaylists final : public ArchivePlaylists {
public:
    int rowCount(int) const override { return 0; }
    QString rowPath(int, int) const override { return {}; }
    void AddtoList(int, const QString&) override {}
    void dragOverArchive(const QPoint&) override {}
    void dragLeftArchive() override {}
    void dragDroppedOnArchive() override {}
};

NoPlaylists standIn;
ArchivePlaylists* installed = nullptr;

} // namespace

ArchivePlaylists& archivePlaylists()
{
    return installed ? *installed : standIn;
}

ArchivePlaylists* setArchivePlaylists(ArchivePlaylists* playlists)
{
    ArchivePlaylists* before = installed;
    installed = playlists;
    return before;
}

} // namespace sonavi
