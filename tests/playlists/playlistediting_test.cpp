/*
 * Runs the editing commands of the two playlists the way the user reaches them: header clicks,
 * keys, menu actions and mouse clicks. Each test fills the lists, selects rows, calls a handler or
 * triggers an action, and then reads rows, marks, selection and captions back. Many commands work
 * on the list named by AktiveListe, so the tests set it beforehand. Dialog answers and random
 * numbers come from the fixture's fakes, in the order in which they are queued.
 */
#include "playlist_fixture.h"

#include "playlists/playlistediting.h"
#include "playlists/playlistrows.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QMouseEvent>

using namespace sonavi;
using namespace sonavi::test;

namespace {

class EditingTest : public PlaylistTest {
protected:
    void fill(int n, const QStringList& titles)
    {
        for (const QString& t : titles)
            playlist(n).append(row(t, QStringLiteral("/m/") + t + QStringLiteral(".mp3")));
    }
    QStringList titles(int n)
    {
        QStringList out;
        for (int r = 1; r <= playlist(n).count(); ++r)
            out << playlist(n).subItem(r, SubTitel);
        return out;
    }
};

TEST(SortDirection, FirstClickDescendsThenEachClickReverses)
{
    // nextSortOrder turns the direction round before it is used, so a list that starts ascending
    // sorts descending on the first click.
    Qt::SortOrder order = Qt::AscendingOrder; // a new list
    QList<Qt::SortOrder> seen;
    for (int click = 0; click < 3; ++click)
        seen << (order = nextSortOrder(order));
    EXPECT_EQ(seen, (QList<Qt::SortOrder> {Qt::DescendingOrder, Qt::AscendingOrder, Qt::DescendingOrder}));
}

TEST_F(EditingTest, ColumnSortSharesOneDirectionAndComparesTexts)
{
    controls->AktiveListe = 1;
    playlist(1).append({QStringLiteral("b"), QStringLiteral("x"), {}, QStringLiteral("2"), {}, {}});
    playlist(1).append({QStringLiteral("a"), QStringLiteral("z"), {}, QStringLiteral("10000"), {}, {}});
    playlist(1).append({QStringLiteral("c"), QStringLiteral("y"), {}, QStringLiteral("300"), {}, {}});
    // Header columns count from 1: title, artist, time, sort key. The direction belongs to the
    // list and not to the column, so the click on column 2 continues from the descending one on
    // column 1 and gives the artists x, y, z, which are the titles b, c, a.
    List_ColumnClick(*controls, 1);
    EXPECT_EQ(titles(1), (QStringList {"c", "b", "a"}));
    List_ColumnClick(*controls, 2); // another column: ascending now
    EXPECT_EQ(titles(1), (QStringList {"b", "c", "a"}));
    List_ColumnClick(*controls, 4);
    List_ColumnClick(*controls, 4); // ascending by sort key, as text: "10000" before "2"
    EXPECT_EQ(titles(1), (QStringList {"a", "b", "c"}));
}

TEST_F(EditingTest, SwapCarriesEverythingOfBothRows)
{
    playlist(1).append(row(QStringLiteral("A"), QStringLiteral("/a.mp3"), QStringLiteral("12.5")));
    playlist(1).append(row(QStringLiteral("B"), QStringLiteral("/b.mp3")));
    playlist(1).markPlaying(1);
    list(1).selectRow(1);
    // Copies of both rows are taken before the swap, as the rows they are compared with change
    // places.
    const PlaylistEntry a = *playlist(1).entry(1);
    const PlaylistEntry b = *playlist(1).entry(2);

    // The right key moves the selected row one place down. Mark, colour and selection go with it,
    // and the caption names its new place, row 2 of 2.
    List_KeyDown(*controls, 1, Qt::Key_Right);
    EXPECT_EQ(*playlist(1).entry(2), a);
    EXPECT_EQ(*playlist(1).entry(1), b);
    EXPECT_EQ(playlist(1).mark(2), MarkPlaying);
    EXPECT_EQ(list(1).rowColor(2), QColor::fromRgb(PlayingRowColour));
    EXPECT_EQ(playlist(1).mark(1), NoMark);
    EXPECT_EQ(list(1).selectedRow(), 2);
    EXPECT_EQ(controls->Label16->text(), positionCaption(1, 2, 2, QStringLiteral("Standard")));

    // At the ends nothing moves and the caption stays.
    controls->Label16->setText(QStringLiteral("vorher"));
    List_KeyDown(*controls, 1, Qt::Key_Right);
    EXPECT_EQ(controls->Label16->text(), QStringLiteral("vorher"));
    // The left key takes the row back up and so restores the order from the start.
    List_KeyDown(*controls, 1, Qt::Key_Left);
    EXPECT_EQ(titles(1), (QStringList {"A", "B"}));
    EXPECT_EQ(list(1).selectedRow(), 1);
}

TEST_F(EditingTest, KeysOnTheList)
{
    controls->Label16->setText(QStringLiteral("vorher"));
    List_KeyDown(*controls, 1, Qt::Key_Return); // empty list: no deck start, no caption
    EXPECT_TRUE(hooks.calls.isEmpty());
    EXPECT_EQ(controls->Label16->text(), QStringLiteral("vorher"));

    // The signal is written into the same call list as the hooks, with its deck number, so that
    // one comparison shows both that list 2 started deck 2 and that nothing else was called.
    QObject::connect(controls.get(), &PlaylistControls::enterPressed,
                     [this](int deck) { hooks.calls << QStringLiteral("cmdPlay %1").arg(deck); });
    fill(2, {"A", "B", "C"});
    list(2).selectRow(2);
    controls->AktiveListe = 2;
    List_KeyDown(*controls, 2, Qt::Key_Return);
    EXPECT_EQ(hooks.calls, QStringList {QStringLiteral("cmdPlay 2")});
    // Return left the selection on row 2, so Delete takes B.
    List_KeyDown(*controls, 2, Qt::Key_Delete);
    EXPECT_EQ(titles(2), (QStringList {"A", "C"}));
}

TEST_F(EditingTest, ClearAsksFirst)
{
    fill(1, {"A", "B"});
    controls->AktiveListe = 1;
    // "Nein", then the window closed without a button (Escape, the close box), then "Ja".
    fakes.dialogs.captions = {QStringLiteral("Nein"), QString(), QStringLiteral("Ja")};
    // An empty caption, from a window closed without a button, must count as a refusal. The rows
    // may go on "Ja" alone.
    for (int refused = 0; refused < 2; ++refused) {
        controls->AlleTitelAusWiedergabelisteLoeschen->trigger();
        EXPECT_EQ(playlist(1).count(), 2);
    }
    controls->AlleTitelAusWiedergabelisteLoeschen->trigger();
    EXPECT_EQ(playlist(1).count(), 0);
    // With no rows left the caption falls back to the bare player name.
    EXPECT_EQ(controls->Label16->text(), QStringLiteral("Player 1"));
    const MessageWindowRequest& asked = fakes.dialogs.asked.first().window;
    EXPECT_EQ(asked.title, QStringLiteral(" Achtung!"));
    EXPECT_EQ(asked.text, QStringLiteral("Wollen Sie wirklich alle Titel der Wiedergabeliste löschen?"));
    EXPECT_FALSE(asked.visible[2]);
}

TEST_F(EditingTest, MovingSelectedRowsToTheOtherList)
{
    fill(2, {"Z"});
    // The blanks around the title and the old sort key "5" are there to be changed by the move:
    // the title arrives trimmed and the key is drawn anew, while time, cue and path arrive as they
    // were.
    playlist(1).append({QStringLiteral("  A  "), QStringLiteral("a"), QStringLiteral("1:00"), QStringLiteral("5"),
                    QStringLiteral("7.5"), QStringLiteral("/a.mp3")});
    fill(1, {"B", "C", "D"});
    playlist(1).markPlaying(1);
    // The rows 1, 2 and 4 leave a gap, so the removal has to cope with numbers that shift while
    // rows go; C must be what stays.
    list(1).setSelectionMode(QAbstractItemView::MultiSelection);
    list(1).setRowSelected(1, true);
    list(1).setRowSelected(2, true);
    list(1).setRowSelected(4, true);
    // One number is drawn for each moved row, in list order. A draw r becomes the key r * 10000 +
    // 1 as a whole number: 0.0 gives "1", 0.5 gives "5001" and 0.9999 gives "10000".
    fakes.random.values = {0.0, 0.5, 0.9999};
    controls->TitelzurWL2hinzufuegen->trigger();

    EXPECT_EQ(titles(1), QStringList {"C"});
    EXPECT_EQ(titles(2), (QStringList {"Z", "A", "B", "D"}));
    EXPECT_EQ(*playlist(2).entry(2), (PlaylistEntry {QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("1:00"),
                                                 QStringLiteral("1"), QStringLiteral("7.5"), QStringLiteral("/a.mp3")}));
    EXPECT_EQ(playlist(2).subItem(3, SubSortierschluessel), QStringLiteral("5001"));
    EXPECT_EQ(playlist(2).subItem(4, SubSortierschluessel), QStringLiteral("10000"));
    // A was the playing row in list 1. The mark and its colour stay behind, because the other list
    // has not started it.
    EXPECT_EQ(playlist(2).mark(2), NoMark);
    EXPECT_EQ(list(2).rowColor(2), list(2).foreColor());
}

TEST_F(EditingTest, PlayNextMarkAndUndo)
{
    int focused = 0;
    QObject::connect(controls.get(), &PlaylistControls::focusMasterVolume, [&] { ++focused; });
    fill(1, {"A", "B"});
    controls->AktiveListe = 1;
    playlist(1).markPlaying(1);
    list(1).selectRow(1);
    // Entry 2 takes a mark back and entry 1 sets it. On the playing row the command must change
    // nothing, or the list would lose sight of what is running.
    controls->TitelAlsNaechstes[2]->trigger(); // the playing row keeps its icon
    EXPECT_EQ(playlist(1).mark(1), MarkPlaying);
    list(1).selectRow(2);
    controls->TitelAlsNaechstes[1]->trigger();
    EXPECT_EQ(playlist(1).mark(2), MarkNext);
    controls->TitelAlsNaechstes[2]->trigger();
    EXPECT_EQ(playlist(1).mark(2), MarkNextTakenBack);
    // Each of the three triggers hands the focus on, the first one included, although it changed
    // no mark.
    EXPECT_EQ(focused, 3);
}

TEST_F(EditingTest, ShuffleDrawsNewKeysAndSortsByThemInTheListsDirection)
{
    fill(1, {"A", "B", "C"});
    controls->AktiveListe = 1;
    playlist(1).setSortOrder(Qt::DescendingOrder);
    // A, B and C get the keys "1", "5001" and "2501" in this order. Shuffling is thus a sort by
    // fresh keys, and it keeps the descending direction instead of turning it round as a header
    // click would.
    fakes.random.values = {0.0, 0.5, 0.25};
    controls->Shuffle->trigger();
    EXPECT_EQ(titles(1), (QStringList {"B", "C", "A"})); // "5001", "2501", "1"
    // sortKey() counts columns from 0, so 3 is the column that a header click calls 4.
    EXPECT_EQ(playlist(1).sortKey(), 3);
    EXPECT_EQ(playlist(1).sortOrder(), Qt::DescendingOrder);
}

TEST_F(EditingTest, MovingOneSelectedRowMovesOnlyThatRowAndRewritesBothCaptions)
{
    QStringList names;
    for (int n = 1; n <= 19; ++n)
        names << QStringLiteral("T%1").arg(n);
    fill(1, names);
    list(1).selectRow(5);
    // The click writes the caption for row 5, so there is a position on show that the move has to
    // bring up to date.
    List_Click(*controls, 1);
    controls->TitelzurWL2hinzufuegen->trigger();

    EXPECT_EQ(titles(2), QStringList {"T5"});
    // Index 4 in the string list is T5, the title of row 5.
    names.removeAt(4);
    EXPECT_EQ(titles(1), names);
    // The row that took the moved one's place is selected; the other list has no selected row.
    EXPECT_EQ(controls->Label16->text(), positionCaption(1, 5, 18, QStringLiteral("Standard")));
    EXPECT_EQ(controls->Label17->text(), startCaption(2, QStringLiteral("Standard")));

    list(2).selectRow(1);
    // T5 comes back at the end, on row 19, and not in its old place. List 1 keeps row 5 selected,
    // so only the total in its caption changes, while list 2 is empty again and shows its bare
    // name.
    controls->TitelzurWL1hinzufuegen->trigger();
    EXPECT_EQ(playlist(1).count(), 19);
    EXPECT_EQ(playlist(1).subItem(19, SubTitel), QStringLiteral("T5"));
    EXPECT_EQ(controls->Label16->text(), positionCaption(1, 5, 19, QStringLiteral("Standard")));
    EXPECT_EQ(controls->Label17->text(), playerName(2));
}

TEST_F(EditingTest, ShiftAndCtrlClicksSelectSeveralRowsThatMoveTogether)
{
    fill(1, {"A", "B", "C", "D", "E", "F"});
    // The clicks aim at the middle of a row, so the rows must have been laid out.
    form.show();
    // Item views take mouse events on their viewport, so the events go there and not to the view
    // itself. As Qt reports it, the button still counts as held in the press and no longer in the
    // release.
    const auto click = [this](int n, Qt::KeyboardModifiers modifiers) {
        PlaylistView& view = list(1);
        const QPoint at = view.rowRect(n).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
            QApplication::sendEvent(view.viewport(), &event);
        }
    };
    click(2, Qt::NoModifier);
    // Shift extends from the row clicked before it, rows 2 to 4; Ctrl then adds row 6 without
    // dropping them.
    click(4, Qt::ShiftModifier);
    click(6, Qt::ControlModifier);
    QList<int> selected;
    for (int n = 1; n <= playlist(1).count(); ++n)
        if (list(1).isRowSelected(n))
            selected << n;
    EXPECT_EQ(selected, (QList<int> {2, 3, 4, 6}));
    // The commands for one row take the row clicked last.
    EXPECT_EQ(list(1).selectedRow(), 6);

    controls->TitelzurWL2hinzufuegen->trigger();
    EXPECT_EQ(titles(1), (QStringList {"A", "E"}));
    EXPECT_EQ(titles(2), (QStringList {"B", "C", "D", "F"}));
}

} // namespace
