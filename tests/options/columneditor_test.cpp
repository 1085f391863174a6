/*
 * Drives ColumnEditor through clicks by index, moves and button calls, and compares the captions
 * it lists or the columns it rebuilds. fill() takes the grid's columns and splits them into a
 * visible list in grid order and a hidden list sorted by caption. columns() turns both back into
 * grid columns, visible ones first, and asks a callback for the width of a visible position.
 * Indexes count from 0, and -1 means nothing is selected.
 */
#include "options/columneditor.h"

#include "core/settings.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>

using namespace sonavi;

namespace {

// Eight visible and four hidden columns, all 1000 wide. The captions are left empty, so the editor
// has to derive them from the field names.
QList<EditorColumn> colEdDefaultGrid()
{
    QList<EditorColumn> grid;
    for (const char* field : {"Titel", "Interpret", "Album", "Bewertung", "Extra1", "Stil", "Jahr", "Zeit"})
        grid.append({QString(), QString::fromLatin1(field), 1000.0, true});
    for (const char* field : {"Extra2", "Pfad", "Extra3", "Extra4"})
        grid.append({QString(), QString::fromLatin1(field), 1000.0, false});
    return grid;
}

} // namespace

TEST(ColumnEditor, FillsFromTheGridAndMapsNames)
{
    ColumnEditor editor;
    editor.fill(colEdDefaultGrid());
    // Sorted by caption, not by field: Extra2 comes first among the hidden fields of the grid, but
    // its caption "Zuletzt Gespielt" puts it last.
    EXPECT_EQ(editor.hidden(), QStringList({"BPM", "Pfad", "Track", "Zuletzt Gespielt"}));
    EXPECT_EQ(editor.visible()[4], QStringLiteral("Kommentar"));
    EXPECT_EQ(columnField(QStringLiteral("Zuletzt Gespielt")), QStringLiteral("Extra2"));
    EXPECT_EQ(columnField(QStringLiteral("Stil")), QStringLiteral("Stil"));
    EXPECT_FALSE(editor.showEnabled());
    EXPECT_FALSE(editor.hideEnabled());
}

TEST(ColumnEditor, ShowAndHideButtons)
{
    ColumnEditor editor;
    editor.fill(colEdDefaultGrid());
    // ">>" without a selection disables itself until the next click in the hidden list.
    editor.clickHidden(-1);
    editor.SpalteEinblenden();
    EXPECT_FALSE(editor.showEnabled());
    editor.clickHidden(1); // "Pfad"
    EXPECT_TRUE(editor.showEnabled());
    editor.SpalteEinblenden();
    // A shown column is added at the end, whatever its place in the hidden list.
    EXPECT_EQ(editor.visible().last(), QStringLiteral("Pfad"));
    EXPECT_EQ(editor.hiddenSelection(), -1);
    EXPECT_TRUE(editor.showEnabled());

    // "<<" with three or more visible and nothing selected does nothing; a hidden column goes to its sorted place.
    editor.clickVisible(-1);
    EXPECT_EQ(editor.SpalteAusblenden(), ColumnEditor::Outcome::Done);
    // Still the eight from the grid plus "Pfad": Done is also the answer when nothing was hidden.
    EXPECT_EQ(editor.visible().size(), 9);
    editor.clickVisible(2); // "Album"
    editor.SpalteAusblenden();
    EXPECT_EQ(editor.hidden(), QStringList({"Album", "BPM", "Track", "Zuletzt Gespielt"}));
    EXPECT_EQ(editor.visibleSelection(), -1);

    // Two visible columns: the message, also with nothing selected.
    while (editor.visible().size() > 2) {
        // Hiding clears the selection, so each round has to click again. Without it the call would
        // do nothing, still return Done, and the loop would never end.
        editor.clickVisible(0);
        ASSERT_EQ(editor.SpalteAusblenden(), ColumnEditor::Outcome::Done);
    }
    editor.clickVisible(-1);
    // The count is checked before the selection; otherwise this call would return Done as it did
    // with nine columns.
    EXPECT_EQ(editor.SpalteAusblenden(), ColumnEditor::Outcome::TooFewVisible);
    editor.clickVisible(0);
    EXPECT_EQ(editor.SpalteAusblenden(), ColumnEditor::Outcome::TooFewVisible);
    EXPECT_EQ(editor.visible().size(), 2);
}

TEST(ColumnEditor, MovesKeepTheMovedColumnSelected)
{
    ColumnEditor editor;
    editor.fill(colEdDefaultGrid());
    editor.clickVisible(0);
    editor.SpalteNachOben(); // the first stays
    EXPECT_EQ(editor.visible()[0], QStringLiteral("Titel"));
    editor.SpalteNachUnten();
    // No click between the two moves: the selection follows "Titel" from 0 to 1 to 2, so the
    // second call moves the same column.
    editor.SpalteNachUnten();
    EXPECT_EQ(editor.visible().mid(0, 3), QStringList({"Interpret", "Album", "Titel"}));
    EXPECT_EQ(editor.visibleSelection(), 2);
    editor.clickVisible(7);
    editor.SpalteNachUnten(); // the last stays
    EXPECT_EQ(editor.visible()[7], QStringLiteral("Zeit"));
    editor.SpalteNachOben();
    EXPECT_EQ(editor.visible()[6], QStringLiteral("Zeit"));
    EXPECT_EQ(editor.visibleSelection(), 6);
}

TEST(ColumnEditor, StandardThenRebuildGivesTheDefaultOrder)
{
    ColumnEditor editor;
    // Starts from only two columns in the wrong order, so the twelve expected below must come from
    // SpaltenStandard().
    editor.fill({{QString(), QStringLiteral("Pfad"), 10.0, true}, {QString(), QStringLiteral("Titel"), 10.0, true}});
    editor.SpaltenStandard();
    // Stored widths by position; position 6 holds no number.
    const QList<EditorColumn> columns = editor.columns([](int position, double) -> std::optional<double> {
        return position == 6 ? std::nullopt : std::optional<double>(100.0 * position);
    });
    ASSERT_EQ(columns.size(), 12);
    QStringList captions;
    for (const EditorColumn& c : columns)
        captions << c.caption;
    EXPECT_EQ(captions, QStringList({"Titel", "Interpret", "Album", "Bewertung", "Kommentar", "Stil", "Jahr", "Zeit",
                                     "BPM", "Pfad", "Track", "Zuletzt Gespielt"}));
    EXPECT_EQ(columns[4].dataField, QStringLiteral("Extra1"));
    // Position 4 times 100; the 10.0 passed to fill() plays no part.
    EXPECT_EQ(columns[4].width, 400.0);
    EXPECT_TRUE(columns[4].visible);
    // A missing number from the callback is passed on as no width, not replaced.
    EXPECT_EQ(columns[6].width, std::nullopt);
    EXPECT_EQ(columns[11].dataField, QStringLiteral("Extra2"));
    // Hidden columns get 1000 without regard to the callback, which would give 1100 for position
    // 11.
    EXPECT_EQ(columns[11].width, 1000.0);
    EXPECT_FALSE(columns[11].visible);
}

// Before the layout was ever saved (a fresh install) no position has a stored width: "OK" keeps each
// visible column as wide as it is, also where it moved; a stored width still holds for its position.
TEST(ColumnEditor, PositionsWithoutAStoredWidthKeepTheColumnsPresentWidth)
{
    Config settings;
    sonavi::test::useFreshDataFolder(settings);
    QList<EditorColumn> grid = colEdDefaultGrid();
    const double widths[] = {3000, 2500, 800, 1000, 1000, 1000, 500, 600};
    // Only the first eight entries, the visible ones, get these widths; the hidden four keep 1000.
    for (int i = 0; i < 8; ++i)
        grid[i].width = widths[i];
    ColumnEditor editor;
    editor.fill(grid);
    editor.clickVisible(1);
    editor.SpalteNachOben(); // "Interpret" first
    // Stores a width for position 7 alone, where "Zeit" stands with 600.
    ASSERT_TRUE(writeSetting(settings, QStringLiteral("MA7"), QStringLiteral("Width"), QStringLiteral("700")));

    const QList<EditorColumn> columns = editor.columns(
        [&settings](int position, double whenMissing) { return storedColumnWidth(settings, position, whenMissing); });
    // "Interpret" takes its 2500 along to position 0 and "Titel" its 3000 to position 1. Position
    // 7 has a stored width, so 700 replaces the 600 of "Zeit".
    const double expected[] = {2500, 3000, 800, 1000, 1000, 1000, 500, 700};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(columns[i].width, expected[i]) << columns[i].caption.toStdString();
}
