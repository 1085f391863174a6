// The window's look follows the selection of its file list whatever the order of the clicks, and "Tag
// schreiben" writes what that look lets the user type.
#include "tageditor_fixture.h"

#include <QCheckBox>
#include <functional>
#include <QMouseEvent>
#include <QPushButton>

using namespace sonavi;

namespace {

using test::TagEditorTest;

// A mouse event on row of the list's viewport, as the user gives it.
void mouseOnRow(QListWidget* list, QEvent::Type type, int row, Qt::MouseButtons held,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QMouseEvent event(type, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, modifiers);
    QApplication::sendEvent(list->viewport(), &event);
}

// A click of the mouse on row of the list, with modifiers held.
void clickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouseOnRow(list, QEvent::MouseButtonPress, row, Qt::LeftButton, modifiers);
    mouseOnRow(list, QEvent::MouseButtonRelease, row, Qt::NoButton, modifiers);
    QCoreApplication::processEvents();
}

// The left button pressed on row from, the mouse drawn over the rows to row to and let go there.
void dragOverRows(QListWidget* list, int from, int to)
{
    mouseOnRow(list, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int row = from; row != to;) {
        row += to > from ? 1 : -1;
        mouseOnRow(list, QEvent::MouseMove, row, Qt::LeftButton);
    }
    mouseOnRow(list, QEvent::MouseButtonRelease, to, Qt::NoButton);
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

// However the user selects both files with the mouse, the window takes the several-file look: the boxes
// show, and a ticked album goes into both files and their records; a click on one file gives the single-file
// look again.
TEST_F(Selection, EveryMouseSelectionOfBothFilesGivesTheSeveralFileLook)
{
    const struct {
        const char* gesture;
        std::function<void(QListWidget*)> select;
    } cases[] = {
        {"click the second, shift+click the first",
         [](QListWidget* list) { clickRow(list, 1), clickRow(list, 0, Qt::ShiftModifier); }},
        {"click the second, ctrl+click the first",
         [](QListWidget* list) { clickRow(list, 1), clickRow(list, 0, Qt::ControlModifier); }},
        {"click the first, shift+click the second",
         [](QListWidget* list) { clickRow(list, 0), clickRow(list, 1, Qt::ShiftModifier); }},
        {"drag from the second to the first", [](QListWidget* list) { dragOverRows(list, 1, 0); }},
        {"drag from the first to the second", [](QListWidget* list) { dragOverRows(list, 0, 1); }},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        const QString album = QStringLiteral("Album %1").arg(++round);
        clickRow(editor->List2, 0);
        waitForRead();
        ASSERT_FALSE(editor->multiFileMode());
        ASSERT_FALSE(boxesShown());

        c.select(editor->List2);
        waitForRead();
        ASSERT_EQ(editor->List2->selectedItems().size(), 2);
        EXPECT_TRUE(editor->multiFileMode());
        EXPECT_TRUE(boxesShown());
        EXPECT_FALSE(editor->txtAlbumV2->isEnabled());

        editor->chkAlbum->click();
        editor->txtAlbumV2->setCurrentText(album);
        editor->WriteTags();
        waitForWrite();
        EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
        for (const QString& path : {a, b}) {
            EXPECT_EQ(readTags(path).album, album) << path.toStdString();
            EXPECT_EQ(recordOf(path).value(Field::Album), album) << path.toStdString();
        }
        // The write closes the window: the next gesture starts from a new one.
        openEditor({a, b});
        editor->show();
    }
}

} // namespace

namespace {

// Opened on many titles, the editor selects them all with the last one current and ends in the several-file
// look on the first file's name; a refused file among them leaves the list, and the fields show the last one read.
TEST_F(TagEditorTest, ManyTitlesAreSelectedAllAndReadOnce)
{
    const QString first = addTitle("erster.mp3", "Erster", "Band");
    const QString last = addTitle("letzter.mp3", "Letzter", "Band");
    const QString refused = settings.DataFolder + QStringLiteral("/Musik/kaputt.mp3");
    {
        QFile file(refused);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    QStringList paths {first};
    for (int i = 0; i < 3000; ++i) {
        paths << settings.DataFolder + QStringLiteral("/Musik/kopie%1.mp3").arg(i);
        ASSERT_TRUE(QFile::link(first, paths.back()));
    }
    paths << refused << last;
    openEditor(paths);

    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->multiFileMode());
    EXPECT_EQ(editor->List2->count(), paths.size() - 1);
    EXPECT_EQ(editor->List2->selectionModel()->selectedRows().size(), paths.size() - 1);
    EXPECT_EQ(editor->List2->currentRow(), editor->List2->count() - 1);
    EXPECT_EQ(editor->lblDateiname->text(), first);
    EXPECT_EQ(editor->txtTitelV2->text(), "Letzter");
    EXPECT_EQ(editor->datei, last);
    EXPECT_EQ(fakes.dialogs.texts(), QStringList({refused + "\n\nist keine kompatible MP3-Datei!"}));
}

} // namespace
