/*
 * Drives the playlist model on its own and then through the fixture's list view. A test builds a
 * small list, changes it through the model's own calls and checks what must follow the rows: the
 * playing row, the marks, the row ids, the path counts and the sort order. Playlist rows are
 * numbered from 1, and 0 stands for no row. The last two tests read the same model through the
 * view, where Qt's model indexes start at 0, and check colours and row heights.
 */
#include "playlist_fixture.h"

#include "decks/deckplaylist.h"
#include "support/textfit.h"

#include <functional>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// The path is made from the title, so two rows with the same title also share a path: titled("A")
// twice gives "/m/A.mp3" twice. The path count test depends on that.
PlaylistEntry titled(const QString& title, const QString& sortKey = {})
{
    return {title, {}, {}, sortKey, {}, QStringLiteral("/m/") + title + QStringLiteral(".mp3")};
}

QStringList titlesOf(const Playlist& list)
{
    QStringList out;
    for (const PlaylistEntry& e : list.entries())
        out << e.Titel;
    return out;
}

} // namespace

TEST(PlaylistModel, ThePlayingRowStaysWithItsRowWhateverMoves)
{
    struct Case {
        const char* name;
        std::function<void(Playlist&)> change;
        int playing; // row C afterwards, 0 when it is gone
    };
    const QList<Case> cases {
        {"insert above", [](Playlist& p) { p.insertAt(1, titled("X")); }, 4},
        {"insert below", [](Playlist& p) { p.insertAt(4, titled("X")); }, 3},
        {"remove above", [](Playlist& p) { p.removeAt(1); }, 2},
        {"remove below", [](Playlist& p) { p.removeAt(4); }, 3},
        {"remove itself", [](Playlist& p) { p.removeAt(3); }, 0},
        {"swap with the row above", [](Playlist& p) { p.swapRows(3, 2); }, 2},
        {"swap of two others", [](Playlist& p) { p.swapRows(1, 4); }, 3},
        {"clear", [](Playlist& p) { p.clear(); }, 0},
        {"sorted descending", [](Playlist& p) {
             // No sort column is chosen here. The expected row follows from the titles in
             // descending order: D, C, B, A puts C on row 2.
             p.setSortOrder(Qt::DescendingOrder);
             p.setSorted(true);
         }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh list A, B, C, D, so no change can lean on what an earlier one
        // left behind.
        Playlist list(1);
        for (const char* t : {"A", "B", "C", "D"})
            list.append(titled(QString::fromLatin1(t)));
        list.markPlaying(3);
        int announced = 0;
        // Connected after markPlaying(3), so the announcement of the set-up is not counted and the
        // counter holds what the change alone caused.
        QObject::connect(&list, &Playlist::playingRowChanged, [&announced] { ++announced; });
        c.change(list);
        EXPECT_EQ(list.playingRow(), c.playing);
        if (c.playing != 0) {
            EXPECT_EQ(list.subItem(c.playing, SubTitel), QStringLiteral("C"));
            EXPECT_EQ(list.mark(c.playing), MarkPlaying);
        }
        // Announced exactly when the number changed.
        EXPECT_EQ(announced, c.playing == 3 ? 0 : 1);
    }
}

TEST(PlaylistModel, ASortedListSortsNewAndChangedRowsInAndKeepsEqualRowsInOrder)
{
    Playlist list(2);
    list.append(titled("b1", "2"));
    list.append(titled("a", "1"));
    list.append(titled("b2", "2"));
    // The keys "2", "1", "2" put a first and leave b1 before b2, the order in which they were
    // appended.
    list.setSortKey(SubSortierschluessel);
    list.setSorted(true);
    EXPECT_EQ(titlesOf(list), (QStringList {"a", "b1", "b2"}));
    // The id is kept instead of the row number because b2 moves from row 3 to row 5 with the two
    // new rows, and to row 4 once a has gone to the end.
    const quint64 b2 = list.rowId(3);

    EXPECT_EQ(list.append(titled("c", "10")), 2); // as text, "10" comes before "2"
    // On a sorted list the asked row is not where the entry ends up: key "2" goes behind "1" and
    // "10". The insert at the top still decides the tie, so b0 stands before b1 and b2.
    EXPECT_EQ(list.insertAt(1, titled("b0", "2")), 3); // among equal keys it keeps its place
    EXPECT_EQ(titlesOf(list), (QStringList {"a", "c", "b0", "b1", "b2"}));
    // Writing the sort column moves the row at once: a goes from key "1" to "3" and so from row 1
    // to row 5, without another call to setSorted.
    list.setSubItem(1, SubSortierschluessel, QStringLiteral("3"));
    EXPECT_EQ(titlesOf(list), (QStringList {"c", "b0", "b1", "b2", "a"}));
    EXPECT_EQ(list.rowOf(b2), 4);

    // Turning sorting off leaves the rows as they stand. Key "0" would come first in a sorted
    // list; here the new row stays at the end, on row 6.
    list.setSorted(false);
    list.append(titled("0", "0"));
    EXPECT_EQ(list.subItem(6, SubTitel), QStringLiteral("0"));
    list.removeAt(list.rowOf(b2));
    EXPECT_EQ(list.rowOf(b2), 0);
}

TEST(PlaylistModel, RowsAppendedTogetherAreOneInsertAndOneSortAndKeepWhatARowKeeps)
{
    Playlist list(1);
    list.append(titled("M"));
    list.setSorted(true);
    int inserts = 0;
    int sorts = 0;
    // The counters are connected after the first row and the first sort, so both belong to
    // appendRows alone.
    QObject::connect(&list, &QAbstractItemModel::rowsInserted, [&inserts] { ++inserts; });
    QObject::connect(&list, &QAbstractItemModel::layoutChanged, [&sorts] { ++sorts; });
    const QString longText(10'000'000, u'x');
    const QString longPath = QStringLiteral("/m/") + QString(300, u'p') + QStringLiteral(".mp3");
    // The rows come in unsorted, and M, which was there before, is sorted between them. The long
    // text comes last because the lowercase x counts as greater than the capital Z.
    list.appendRows({titled("Z"), titled("A"), {longText, longText, longText, longText, longText, longPath}});
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(sorts, 1);
    EXPECT_EQ(titlesOf(list), (QStringList {QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("Z"),
                                            QString(200, u'x')}));
    const PlaylistEntry kept = *list.entry(4);
    for (const QString& text : {kept.Interpret, kept.Zeit, kept.Sortierschluessel, kept.Cue})
        EXPECT_EQ(text.size(), RowTextWidth);
    EXPECT_EQ(kept.Pfad, longPath) << "a cut path would name another file";
}

// What names a row (its id) and counts a path follows every change of the rows.
TEST(PlaylistModel, RowIdsAndPathCountsFollowEveryChange)
{
    // The changes run one after another on the same list, so their order matters: removing row 9
    // needs the ten rows that the steps before it leave. The rows to remove are given unordered,
    // with 5 named twice and 4 and 5 side by side.
    const QList<std::pair<const char*, std::function<void(Playlist&)>>> changes {
        {"append", [](Playlist& p) { p.append(titled("A")); }},
        {"append several", [](Playlist& p) { p.appendRows({titled("B"), titled("A"), titled("C")}); }},
        {"insert at the top", [](Playlist& p) { p.insertAt(1, titled("D")); }},
        {"remove one", [](Playlist& p) { p.removeAt(2); }},
        {"remove runs", [](Playlist& p) { p.removeRowsAt({5, 1, 4, 9, 5}); }},
        {"swap", [](Playlist& p) { p.swapRows(1, p.count()); }},
        {"new path", [](Playlist& p) { p.setPath(1, QStringLiteral("/m/A.mp3")); }},
        {"sorted", [](Playlist& p) {
             p.setSortOrder(Qt::DescendingOrder);
             p.setSorted(true);
         }},
        {"insert into the sorted list", [](Playlist& p) { p.insertAt(1, titled("0")); }},
        {"clear", [](Playlist& p) { p.clear(); }},
        {"append after the clear", [](Playlist& p) { p.appendRows({titled("A"), titled("A")}); }},
    };
    Playlist list(1);
    // A is there twice, so a path with a count above 1 exists from the start.
    for (const char* t : {"A", "B", "C", "A", "E", "F"})
        list.append(titled(QString::fromLatin1(t)));
    QList<quint64> ids;
    // Asked for before each change, so that every change meets the indexes built.
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The results are thrown away; the calls are made for what they build. After the clear
        // there is no row 1, so they also run on an empty list.
        list.rowOf(list.rowId(1));
        list.pathCount({});
        ids.clear();
        for (int n = 1; n <= list.count(); ++n)
            ids << list.rowId(n);
        change(list);
        for (int n = 1; n <= list.count(); ++n) {
            EXPECT_EQ(list.rowOf(list.rowId(n)), n);
            const QString path = list.path(n);
            // Counted row by row, without the index, so that pathCount is checked against
            // something that does not share its bookkeeping.
            int held = 0;
            for (int k = 1; k <= list.count(); ++k)
                held += list.path(k) == path ? 1 : 0;
            EXPECT_EQ(list.pathCount(path), held) << path.toStdString();
        }
        // Ids from before the change either give 0, because their row is gone, or must lead to a
        // row that still carries the same id. The loop above cannot see this, as it asks for the
        // new ids.
        for (quint64 id : std::as_const(ids))
            if (list.rowOf(id) != 0)
                EXPECT_EQ(list.rowId(list.rowOf(id)), id);
        EXPECT_EQ(list.pathCount(QStringLiteral("/m/none.mp3")), 0);
    }
}

TEST_F(PlaylistTest, TheViewPaintsThePlayingRowRedAndShowsMarksFromThePlaylist)
{
    for (const char* t : {"A", "B"})
        playlist(1).append(titled(QString::fromLatin1(t)));
    playlist(1).setMark(2, MarkNext);
    playlist(1).markPlaying(1);
    // Model row 0 is playlist row 1. The colour is read in the artist column, so it is seen to
    // hold beyond the first cell.
    const QModelIndex first = list(1).model()->index(0, SubInterpret);
    EXPECT_EQ(first.data(Qt::ForegroundRole).value<QBrush>().color(), QColor::fromRgb(PlayingRowColour));
    EXPECT_EQ(list(1).model()->index(1, 0).data(Playlist::MarkRole).toInt(), MarkNext);
    // MarkNext gives row 2 a mark but no colour of its own; it keeps the list's text colour.
    EXPECT_EQ(list(1).rowColor(2), list(1).foreColor());
    EXPECT_EQ(controls->deckSide().playingRow(1), 1);
    EXPECT_EQ(controls->deckSide().playingRow(2), 0);
}

// A row keeps one height whether it shows a mark or not, at every font size: the list shows as many rows
// after the first title started as before, and each row's text is read whole.
TEST_F(PlaylistTest, RowsKeepOneHeightWhenATitleStartsAtEveryFontSize)
{
    for (const char* t : {"Alles", "Bochum", "Cello"})
        playlist(1).append(titled(QString::fromLatin1(t)));
    form.show();
    for (const int points : {8, 10, 12}) {
        controls->setListFontSize(points);
        // The previous font size left both marks set. They are taken off first so that the height
        // measured next is that of unmarked rows at the new size.
        playlist(1).setMark(1, NoMark);
        playlist(1).setMark(2, NoMark);
        const int plain = list(1).rowRect(1).height();
        EXPECT_EQ(clippedCells(&list(1)), "") << points << " pt";
        playlist(1).setMark(1, MarkPlaying);
        playlist(1).setMark(2, MarkNext);
        // Row 3 has no mark and is measured too, so a title start that stretched the other rows as
        // well would show.
        for (int n : {1, 2, 3})
            EXPECT_EQ(list(1).rowRect(n).height(), plain) << points << " pt, row " << n;
        EXPECT_EQ(clippedCells(&list(1)), "") << points << " pt";
    }
}
