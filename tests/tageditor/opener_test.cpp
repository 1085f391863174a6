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
    editor->Command5->click();
    EXPECT_TRUE(mainWindow->isEnabled());
    EXPECT_TRUE(pane->DataGrid2->isEnabled());
}

TEST_F(TagEditorTest, OpeningAFileRemovesTheCopiesKilledSavesOfItLeft)
{
    const QString a = addTitle("a.mp3", "A", "Band");
    const QString folder = QFileInfo(a).absolutePath() + "/";
    const QStringList stale {".a.mp3.a1B2c3.sonavi-save", ".a.mp3.ZZZZZZ.sonavi-save"};
    const QStringList kept {".b.mp3.a1B2c3.sonavi-save", ".a.mp3.a1-2c3.sonavi-save", ".a.mp3.a1B2c3.sonavi-save.bak",
                            "a.mp3.a1B2c3.sonavi-save"};
    for (const QString& name : stale + kept) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    editor = showTagEditor({a}, a, false, *pane, deckSet, mainWindow.get());
    for (const QString& name : stale)
        EXPECT_FALSE(QFile::exists(folder + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(folder + name)) << name.toStdString();
}

} // namespace
