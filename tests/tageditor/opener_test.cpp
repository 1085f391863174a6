/*
 * Opens the tag editor through showTagEditor on two archive titles, checks its list, and cancels
 * it to see the main window and grid released again.
 */
#include "tageditor/tageditoropen.h"
#include "tageditor_fixture.h"

#include <QFile>
#include <QFileInfo>

using namespace sonavi;

namespace {

using test::TagEditorTest;

TEST_F(TagEditorTest, TheRequestedFilesBecomeEntriesAndTheGridWaitsForTheEditor)
{
    const QString a = addTitle("a.mp3", "A", "Band");
    const QString c = addTitle("c.mp3", "C", "Band");
    pane->Data1->refresh();
    editor = showTagEditor({a, c}, c, false, *pane, deckSet, mainWindow.get());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->List2->count(), 2);
    EXPECT_EQ(editor->List2->item(0)->text(), a);
    EXPECT_EQ(editor->List2->item(1)->text(), c);
    EXPECT_EQ(editor->entryPfad(1), c);
    EXPECT_TRUE(editor->multiFileMode());
    EXPECT_FALSE(mainWindow->isEnabled());
    EXPECT_FALSE(pane->DataGrid2->isEnabled());
    // "Abbrechen" has to undo both locks set at opening, or the archive would stay greyed after
    // the editor is gone.
    editor->Command5->click();
    EXPECT_TRUE(mainWindow->isEnabled());
    EXPECT_TRUE(pane->DataGrid2->isEnabled());
}

} // namespace
