/*
 * Plays drags through without a real mouse by calling the list handlers in the order a drag would:
 * mouse down notes the source and prepares the drag label, the highlight marks the target row, and
 * the drop moves or inserts. DragQuelle tells the drop where the title comes from: 1 or 2 for the
 * lists, 3 for the archive. The tests then compare rows, marks, highlight, timer and label with
 * what a finished drag leaves.
 */
#include "playlist_fixture.h"

#include "playlists/playlistdrag.h"

#include <QMimeData>
#include <QTimer>

using namespace sonavi;
using namespace sonavi::test;

namespace {

class DragTest : public PlaylistTest {
protected:
    // Titles name the list and the row they started in, so T1-3 still tells after a move that it
    // was row 3 of list 1.
    void fill(int n, int count)
    {
        for (int r = 1; r <= count; ++r)
            playlist(n).append(row(QStringLiteral("T%1-%2").arg(n).arg(r), QStringLiteral("/m/%1-%2.mp3").arg(n).arg(r),
                               QString::number(r)));
    }
    // Drags row source of List(from) onto row highlight (0: below the rows) of List(to).
    void dragRow(int from, int source, int to, int highlight)
    {
        // Mouse down must come first, because it sets the source list that the drop reads. The
        // point (-1, -1) lies on no row, so the source row comes from the selection and the target
        // from the highlight.
        List_MouseDown(*controls, from, Qt::LeftButton, QPoint(-1, -1));
        list(from).selectRow(source);
        list(to).setDropHighlight(highlight);
        List_OLEDragDrop(*controls, to, QPoint(-1, -1));
    }
};

TEST_F(DragTest, RowMovedDownWithinItsListKeepsItsValues)
{
    fill(1, 6);
    playlist(1).markPlaying(2);
    const PlaylistEntry moved = *playlist(1).entry(2);
    // Started by hand so that the drop has a running timer to stop.
    controls->Timer11->start();
    dragRow(1, 2, 1, 5);
    // The row goes in front of the highlighted T1-5. Taking row 2 out moves T1-5 up from row 5 to
    // row 4, so the moved row lands on 4 and not on 5.
    EXPECT_EQ(*playlist(1).entry(4), moved);
    EXPECT_EQ(playlist(1).subItem(2, SubTitel), QStringLiteral("T1-3"));
    // The values travel, the playing mark does not. A swap of two rows, in contrast, carries the
    // mark along.
    EXPECT_EQ(playlist(1).mark(4), NoMark);
    EXPECT_EQ(playlist(1).count(), 6);
    EXPECT_EQ(list(1).dropHighlight(), 0);
    EXPECT_FALSE(controls->Timer11->isActive());
}

TEST_F(DragTest, RowMovedUpAndBelowTheLastRow)
{
    fill(1, 6);
    // Upwards the target does not shift: row 5 lands exactly on row 2. The next drag then takes
    // T1-1 from the top to the end, which leaves T1-3 on row 3 for the last one.
    dragRow(1, 5, 1, 2);
    EXPECT_EQ(playlist(1).subItem(2, SubTitel), QStringLiteral("T1-5"));
    dragRow(1, 1, 1, 0);
    EXPECT_EQ(playlist(1).subItem(6, SubTitel), QStringLiteral("T1-1"));
    dragRow(1, 3, 1, 3);
    EXPECT_EQ(playlist(1).subItem(3, SubTitel), QStringLiteral("T1-3")); // onto itself: stays
    EXPECT_EQ(playlist(1).count(), 6);
}

TEST_F(DragTest, RowMovedToTheOtherList)
{
    fill(1, 3);
    fill(2, 2);
    const PlaylistEntry moved = *playlist(1).entry(3);
    // Between two lists the removal does not touch the target's numbering, so highlight 1 means
    // row 1.
    dragRow(1, 3, 2, 1);
    EXPECT_EQ(playlist(1).count(), 2);
    EXPECT_EQ(*playlist(2).entry(1), moved);
    EXPECT_EQ(playlist(2).count(), 3);
    // An archive drag source moves no row.
    controls->DragQuelle = 3;
    list(1).selectRow(1);
    List_OLEDragDrop(*controls, 2, QPoint(-1, -1));
    EXPECT_EQ(playlist(1).count(), 2);
}

TEST_F(DragTest, OnlyTheProgramsOwnDragsAreTaken)
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/m/x.mp3"))});
    EXPECT_FALSE(isOwnDrag(&files));
    QMimeData rowData;
    rowData.setData(QLatin1String(PlaylistRowMime), "1");
    EXPECT_TRUE(isOwnDrag(&rowData));
}

TEST_F(DragTest, MouseDownSetsTheSourceAndTheLabel)
{
    fill(2, 1);
    // The right button sets the source too, but makes no label.
    List_MouseDown(*controls, 2, Qt::RightButton, QPoint(5, 5));
    EXPECT_EQ(controls->DragQuelle, 2);
    EXPECT_TRUE(controls->frmDragDrop.isNull());
    // A left press on a row makes the label with title and artist, yet keeps it hidden: a press
    // alone is not a drag.
    const QPoint onRow = list(2).rowRect(1).center();
    List_MouseDown(*controls, 2, Qt::LeftButton, onRow);
    ASSERT_FALSE(controls->frmDragDrop.isNull());
    EXPECT_EQ(controls->lblDrag->text(), QStringLiteral("T2-1 - T2-1 Artist"));
    EXPECT_FALSE(controls->frmDragDrop->isVisible());
}

TEST_F(DragTest, ArchiveTitleDroppedAtTheHighlightOrAtTheEnd)
{
    openArchive({{QStringLiteral("Bochum "), QStringLiteral("Grönemeyer"), QStringLiteral("03:40"),
                  QStringLiteral("/m/bochum.mp3")}});
    fill(1, 2);
    controls->archiveSide().startArchiveDrag(QStringLiteral("Bochum - Grönemeyer"));
    EXPECT_EQ(controls->DragQuelle, 3);
    EXPECT_EQ(controls->lblDrag->text(), QStringLiteral("Bochum - Grönemeyer"));

    // The record is taken before the drop and handed over by the test, in place of a row selected
    // in a list.
    const ArchiveRecord dragged = pane->currentRecord->record();
    list(1).setDropHighlight(2);
    List_DragDrop(*controls, 1, QPoint(-1, -1), dragged);
    const PlaylistEntry inserted = *playlist(1).entry(2);
    EXPECT_EQ(inserted.Titel, QStringLiteral("Bochum ")); // as the record holds it, untrimmed
    EXPECT_EQ(inserted.Pfad, QStringLiteral("/m/bochum.mp3"));
    EXPECT_EQ(inserted.Zeit, QStringLiteral("03:40"));
    EXPECT_TRUE(inserted.Cue.isEmpty());
    EXPECT_EQ(playlist(1).subItem(3, SubTitel), QStringLiteral("T1-2"));
    EXPECT_TRUE(controls->frmDragDrop.isNull());

    // The highlight is not set again, so this also shows that the first drop cleared it; otherwise
    // the title would go to row 2 once more.
    List_DragDrop(*controls, 1, QPoint(-1, -1), dragged); // no highlight: appended
    EXPECT_EQ(playlist(1).count(), 4);
    EXPECT_EQ(playlist(1).entry(4)->Pfad, QStringLiteral("/m/bochum.mp3"));
    // The archive title was given without a sort key, so the drop has to fill one in.
    EXPECT_NE(playlist(1).entry(4)->Sortierschluessel, QString());
}

} // namespace
