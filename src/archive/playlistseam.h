#pragma once
// What the archive needs of the two playlists (list 1 = Player 1, list 2 = Player 2). The main window hands
// the playlists' implementation to the archive grid; until then a stand-in with empty lists answers and
// adds nothing.

#include "archive/archivefields.h"

#include <QByteArray>
#include <QString>

class QPoint;
class QWidget;

namespace sonavi {

// The drag format of the archive's current title: the whole record travels with the drag.
inline constexpr char ArchiveTitleMime[] = "application/x-sonavi-archive-title";
QByteArray archiveTitleData(const ArchiveRecord& record);
// The record of a drag's data; none when the data is not such a record.
std::optional<ArchiveRecord> archiveTitleRecord(const QByteArray& data);

class ArchivePlaylists {
public:
    virtual ~ArchivePlaylists() = default;

    virtual int rowCount(int list) const = 0;
    // The hidden full path of a row (row from 0).
    virtual QString rowPath(int list, int row) const = 0;
    // How many rows of the list hold path (exact text); this one goes through the rows, a list with an index of
    // its paths answers at once.
    virtual int pathCount(int list, const QString& path) const;
    // Form1.AddtoList: appends the archive's current record to the list.
    virtual void AddtoList(int list, const ArchiveRecord& record) = 0;

    // The floating drag window and the playlist scroll timer while something is dragged over the
    // archive grid: over it the window shows "XX" in red near globalPos; when the drag leaves the grid
    // it shows "<<" in green and hides, and the scroll timer stops; a drop ends the drag window and
    // stops the timer.
    virtual void dragOverArchive(const QPoint& globalPos) = 0;
    virtual void dragLeftArchive() = 0;
    virtual void dragDroppedOnArchive() = 0;
    // An archive title starts to be dragged: DragQuelle 3 and the floating window loaded with label.
    virtual void startArchiveDrag(const QString& label) = 0;
};

// The message of the add-to-playlist commands for a title whose file is gone.
void showFileMissingMessage(const QString& path, QWidget* parent);

// The duplicate questions before a title is added to a playlist: one for every row of list 1, then of
// list 2, that holds path (exact text), as many as held it when the list's questions began and hold it still. False when
// one is answered with anything but "Ja" ("Nein", Escape, the close box; then nothing more is asked);
// interpret and titel are shown as stored.
bool confirmDespiteDuplicates(ArchivePlaylists& playlists, const QString& path, const QString& interpret,
                              const QString& titel, QWidget* parent);

// Empty lists that take nothing: what the archive talks to while no playlists are handed to it.
class NoArchivePlaylists final : public ArchivePlaylists {
public:
    int rowCount(int) const override { return 0; }
    QString rowPath(int, int) const override { return {}; }
    void AddtoList(int, const ArchiveRecord&) override {}
    void dragOverArchive(const QPoint&) override {}
    void dragLeftArchive() override {}
    void dragDroppedOnArchive() override {}
    void startArchiveDrag(const QString&) override {}
};

} // namespace sonavi
