// The window's look follows the selection of its file list whatever the order of the clicks, and "Tag
// schreiben" writes what that look lets the user type.
#include "tageditor_fixture.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>

using namespace sonavi;

namespace {

using test::TagEditorTest;

// A click of the mouse on row of the list, with modifiers held, as the user gives it.
void clickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    const QPointF global = list->viewport()->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(list->viewport(), &release);
    QCoreApplication::processEvents();
}

class Selection : public TagEditorTest {
protected:
    void SetUp() override
    {
        TagEditorTest::SetUp();
        a = addTitle("a.mp3", "Erster", "Band");
        b = addTitle("b.mp3", "Zweiter", "Band");
        openEditor({a, b});
        editor->show();
        ASSERT_TRUE(editor->multiFileMode());
    }
    bool boxesShown() const { return editor->chkAlbum->isVisible(); }
    QString a, b;
};

// Clicking the second file and then "Alle Auswählen" selects both with the second one current: multi-file
// mode, as after the clicks in the other order; a typed album goes into both files and records.
TEST_F(Selection, AlleAuswaehlenAfterAClickOnTheSecondFileGivesMultiFileMode)
{
    clickRow(editor->List2, 1);
    ASSERT_FALSE(editor->multiFileMode());
    ASSERT_FALSE(boxesShown());

    editor->Command8->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->multiFileMode());
    EXPECT_TRUE(boxesShown());
    EXPECT_FALSE(editor->txtAlbumV2->isEnabled());

    editor->chkAlbum->click();
    editor->txtAlbumV2->setCurrentText("Neues Album");
    writeTags();
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    for (const QString& path : {a, b}) {
        EXPECT_EQ(readTags(path).album, "Neues Album") << path.toStdString();
        EXPECT_EQ(recordOf(path).value(Field::Album), "Neues Album") << path.toStdString();
    }
}

// Clicks that leave both files selected with the first one current keep the single-file look, its fields
// editable: what is typed there goes into the file the fields show, and its record, not lost to a
// several-file write of no ticked field. The keyboard moving the current row alone changes the look too.
TEST_F(Selection, TheSingleFileLookWithTwoFilesSelectedWritesWhatWasTyped)
{
    clickRow(editor->List2, 1);
    clickRow(editor->List2, 0, Qt::ControlModifier);
    ASSERT_EQ(editor->List2->selectedItems().size(), 2);
    EXPECT_FALSE(editor->multiFileMode());
    EXPECT_FALSE(boxesShown());
    EXPECT_TRUE(editor->txtAlbumV2->isEnabled());
    EXPECT_EQ(editor->datei, b);

    editor->List2->selectionModel()->setCurrentIndex(editor->List2->model()->index(1, 0), QItemSelectionModel::NoUpdate);
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->multiFileMode());
    editor->List2->selectionModel()->setCurrentIndex(editor->List2->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    QCoreApplication::processEvents();
    ASSERT_FALSE(editor->multiFileMode());

    editor->txtAlbumV2->setCurrentText("Neues Album");
    writeTags();
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(readTags(b).album, "Neues Album");
    EXPECT_EQ(recordOf(b).value(Field::Album), "Neues Album");
    EXPECT_EQ(readTags(a).album, "Altes Album");
}

} // namespace
