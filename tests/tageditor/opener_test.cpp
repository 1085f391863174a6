#include "tageditor/tageditoropen.h"
#include "tageditor_fixture.h"

using namespace sonavi;

namespace {

using test::TagEditorTest;

class TagEditorOpener : public TagEditorTest {
protected:
    void selectRows(std::initializer_list<int> rows)
    {
        pane->Data1->refresh();
        pane->DataGrid2->clearSelection();
        for (const int row : rows) {
            pane->Data1->setAbsolutePosition(row);
            pane->DataGrid2->selectionModel()->select(pane->DataGrid2->model()->index(row, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    frmTagBearbeiten* open()
    {
        editor = TitelBearbeiten_Click(*pane, deckSet, mainWindow.get());
        return editor;
    }
};

TEST_F(TagEditorOpener, AMissingFileIsReportedAndNothingOpens)
{
    const QString missing = config().DataFolder + "/Musik/weg.mp3";
    addRecord("Weg", "Band", missing);
    selectRows({0});
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].kind, "messageWindow");
    EXPECT_EQ(fakes.dialogs.asked[0].title, " Achtung!");
    EXPECT_EQ(fakes.dialogs.asked[0].text, "Datei:\n" + missing + "\nist nicht mehr vorhanden!");
    EXPECT_TRUE(mainWindow->isEnabled());
    EXPECT_TRUE(pane->DataGrid2->isEnabled());
}

TEST_F(TagEditorOpener, AFileThatIsNoMp3OrOggIsRefusedAndTheMainWindowStaysUsable)
{
    const QString wav = makeFile("klang.wav");
    addRecord("Klang", "Band", wav);
    selectRows({0});
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].text, "Dies ist keine MP3- oder OGG-Datei und kann deshalb nicht bearbeitet werden");
    EXPECT_TRUE(mainWindow->isEnabled());
    EXPECT_TRUE(pane->DataGrid2->isEnabled());
}

TEST_F(TagEditorOpener, TheSelectedTitlesWhoseFilesExistBecomeEntries)
{
    const QString a = addTitle("a.mp3", "A", "Band");
    addRecord("Weg", "Band", config().DataFolder + "/Musik/weg.mp3");
    const QString c = addTitle("c.mp3", "C", "Band");
    selectRows({0, 1, 2});
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(editor->List2->count(), 2);
    QStringList entries {editor->List2->item(0)->text(), editor->List2->item(1)->text()};
    entries.sort();
    EXPECT_EQ(entries, QStringList({a, c}));
    EXPECT_EQ(editor->entryPfad(0), editor->List2->item(0)->text());
    EXPECT_TRUE(editor->multiFileMode());
    EXPECT_FALSE(mainWindow->isEnabled());
    EXPECT_FALSE(pane->DataGrid2->isEnabled());
    editor->Command5->click();
    EXPECT_TRUE(mainWindow->isEnabled());
    EXPECT_TRUE(pane->DataGrid2->isEnabled());
}

} // namespace
