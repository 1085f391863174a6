/*
 * Checks the tag editor's helper functions with plain values, then the window that shows such
 * values. The plain tests call the functions directly; the fixture tests build an editor over MP3
 * files made for the run and look at its widgets. What the window takes up on opening, such as
 * category files, tags and the write permission, has to be in place before Form_Activate. Its
 * fields may be checked only once the reading has ended, which openEditor waits for.
 */
#include "tageditor/tageditorlogic.h"
#include "tageditor_fixture.h"
#include "support/held_looks.h"

#include <QMouseEvent>
#include <QStorageInfo>

using namespace sonavi;

namespace {

using test::TagEditorTest;

void sendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button)
{
    const QPointF at(5, 5);
    // Qt's held buttons describe the state after the event, so a release carries none while a
    // press or double click carries its own button.
    QMouseEvent event(type, at, target->mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

TEST(TagEditorLogic, ModeRule)
{
    // No selection counts as the single-file look; the several-file look begins at two.
    for (const auto& [selected, multi] : {std::pair {0, false}, {1, false}, {2, true}, {3, true}})
        EXPECT_EQ(isMultiFileMode(selected), multi) << selected;
}

TEST(TagEditorLogic, TimesAndInformation)
{
    // Seconds become minutes and a two-digit rest: 225 is 3 * 60 + 45. Minutes are padded to two
    // digits but never carried into hours, so 6000 gives 100:00.
    EXPECT_EQ(minutesSeconds(225), "03:45");
    EXPECT_EQ(minutesSeconds(60), "01:00");
    EXPECT_EQ(minutesSeconds(45), "00:45");
    EXPECT_EQ(minutesSeconds(6000), "100:00");
    EXPECT_EQ(BoolToYesNo(-1), "Yes");
    EXPECT_EQ(BoolToYesNo(0), "No");
}

TEST(TagEditorLogic, RenameProposalStaysInTheFilesFolder)
{
    // The folder is kept and the name built anew with a lower-case ending, even from x.MP3. Empty
    // tags leave just the " - " between them, and a path without a folder gives a bare name.
    EXPECT_EQ(renameProposal("/musik/track01.mp3", "Band", "Intro"), "/musik/Band - Intro.mp3");
    EXPECT_EQ(renameProposal("/a/b/c/x.MP3", "", ""), "/a/b/c/ - .mp3");
    EXPECT_EQ(renameProposal("x.mp3", "A", "T"), "A - T.mp3");
    for (const char* bad : {"a?b", "a\\b", "a/b", "a:b", "a*b", "a<b", "a>b", "a!b"})
        EXPECT_TRUE(holdsRefusedCharacter(QString::fromUtf8(bad))) << bad;
    // Quotation mark, pipe, umlaut and ampersand pass: the refused set is narrower than "anything
    // unusual".
    for (const char* fine : {"a\"b", "a|b", "Ärger & Co."})
        EXPECT_FALSE(holdsRefusedCharacter(QString::fromUtf8(fine))) << fine;
}

TEST(TagEditorLogic, DriveWordFromTheFileSystem)
{
    // The home folder's file system differs between machines, so only some word is expected; the
    // RAM disk is checked just where /dev/shm is a tmpfs.
    EXPECT_EQ(GetDriveTypeName(QDir::homePath() + "/x.mp3").isEmpty(), false);
    const QStorageInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isValid() && shm.fileSystemType() == "tmpfs")
        EXPECT_EQ(GetDriveTypeName("/dev/shm/x.mp3"), "RAM-Disk");
    const QStorageInfo proc(QStringLiteral("/proc"));
    EXPECT_EQ(GetDriveTypeName("/proc/version"), "Festplatte") << proc.fileSystemType().constData();
}

TEST(TagEditorLogic, CategoryFilesAndYears)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Interpret");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each value here follows an empty line. "Zweite Zeile" comes directly after Beta and is left
    // out, and Beta loses its carriage return.
    f.write("\nAlpha\n\nBeta\r\nZweite Zeile\r\n");
    f.close();
    EXPECT_EQ(categoryValues(path), QStringList({"Alpha", "Beta"}));
    EXPECT_TRUE(categoryValues(dir.filePath("fehlt")).isEmpty());
    const QStringList years = yearList(2024);
    // Both ends are included: 2024 down to 1954 is 70 steps, hence 71 years.
    EXPECT_EQ(years.size(), 71);
    EXPECT_EQ(years.first(), "2024");
    EXPECT_EQ(years.last(), "1954");
    EXPECT_EQ(sortedForBox({"beta", "Alpha", "gamma"}), QStringList({"Alpha", "beta", "gamma"}));
}

TEST_F(TagEditorTest, HistoryFillsTheBoxesFromTheCategoryFiles)
{
    // Written before the editor opens, since its boxes are filled then. The values stand unsorted
    // to show that the box sorts them; no album file exists, so that box stays empty.
    QFile f(settings.DataFolder + "/Interpret");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\nZeta\n\nAlpha\r\n");
    f.close();
    openEditor({});
    QStringList artists;
    for (int i = 0; i < editor->txtInterpretV2->count(); ++i)
        artists << editor->txtInterpretV2->itemText(i);
    EXPECT_EQ(artists, QStringList({"Alpha", "Zeta"}));
    EXPECT_EQ(editor->txtAlbumV2->count(), 0);
    EXPECT_EQ(editor->txtJahrV2->count(), 71);
    EXPECT_EQ(editor->txtJahrV2->itemText(0), "2026"); // the fake clock's year
    EXPECT_EQ(editor->txtJahrV2->itemText(70), "1956");
    // Row 0 holds the value 255 ahead of the genres, which moves genre 0 to row 1: a row number is
    // not a genre number.
    EXPECT_EQ(editor->cmbStilV1->itemData(0).toInt(), 255);
    EXPECT_EQ(editor->cmbStilV1->itemText(1), editor->tags().ID3V1GetGenreItem(0));
    EXPECT_NE(editor->cmbStilV2->findText("Karneval"), -1);
    EXPECT_EQ(editor->cmbStilV2->findText(""), -1);
}

TEST_F(TagEditorTest, DoubleClickAndRightPressSelectTheWholeText)
{
    openEditor({addTitle("a.mp3", "Ein langer Titel", "Band")});
    editor->show();
    QLineEdit* title = editor->txtTitelV2;
    // Cleared first, so that the selection found afterwards can come only from the mouse event.
    title->deselect();
    sendMouse(title, QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_EQ(title->selectedText(), "Ein langer Titel");
    // Two words, because a line edit's own double click selects a single word; the whole text
    // shows the editor's handling.
    editor->txtAlbumV2->setCurrentText("Zwölf Zeichn");
    editor->txtAlbumV2->lineEdit()->deselect();
    sendMouse(editor->txtAlbumV2->lineEdit(), QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_EQ(editor->txtAlbumV2->lineEdit()->selectedText(), "Zwölf Zeichn");
}

// The shown file's volume and whether it may be written are looked at beside the window, with its tags.
TEST_F(TagEditorTest, TheShownFilesVolumeAndPermissionAreLookedAtBesideTheWindow)
{
    const QString a = addTitle("a.mp3", "Abc", "Band");
    fakes.files.readOnly << a;
    test::HeldLooks share;
    fakes.files.before = share.stand();
    share.hold();
    pane->Data1->refresh();
    // Built by hand, as openEditor would wait for a reading that cannot end while the look is
    // held.
    editor = new frmTagBearbeiten(mainWindow.get(), pane->DataGrid2, pane->Data1, &deckSet, settings);
    editor->addEntry(a, a);
    editor->Form_Activate();
    EXPECT_TRUE(editor->readingFiles());
    EXPECT_FALSE(editor->windowTitle().contains("Datei auf")) << "the volume was looked at before the read";
    share.letGo();
    waitForRead();
    EXPECT_FALSE(share.askedOnWindowThread());
    EXPECT_TRUE(share.asked().contains(a));
    EXPECT_TRUE(editor->windowTitle().startsWith("MP3-Tag bearbeiten (Datei auf: "));
    EXPECT_FALSE(editor->Command6->isEnabled()) << "a file that may not be written stays locked";
}

TEST_F(TagEditorTest, ReadingFillsFieldsWithFallbacksFromId3v1)
{
    const QString a = addTitle("a.mp3", "Abc", "Band");
    // The ID3v2 title "Abc" and genre "R" give way to the fuller ID3v1 title and the name of genre
    // 17; the comment, missing in ID3v2, comes from ID3v1 too.
    ASSERT_TRUE(test::appendRawId3v1(a, "Abcdef", "Band", "Album", "2001", "Kommentar", 3, 17));
    ASSERT_TRUE(test::editId3v2(a, [](TagLib::ID3v2::Tag& tag) { tag.setGenre("R"); }));
    openEditor({a});
    EXPECT_EQ(editor->txtTitelV2->text(), "Abcdef");
    EXPECT_EQ(editor->txtInterpretV2->currentText(), "Band");
    EXPECT_EQ(editor->txtKommentarV2->currentText(), "Kommentar");
    EXPECT_EQ(editor->cmbStilV2->currentText(), editor->tags().ID3V1GetGenreItem(17));
    EXPECT_EQ(editor->lblFormat->text(), "MP3");
    // The template MP3 is two seconds long.
    EXPECT_EQ(editor->txtZeit->text(), "00:02");
    ASSERT_EQ(editor->List1->count(), 9);
    EXPECT_TRUE(editor->List1->item(0)->text().startsWith("Zeit: 00:0"));
    EXPECT_EQ(editor->List1->item(7)->text(), "Komponist:");
    EXPECT_TRUE(editor->windowTitle().startsWith("MP3-Tag bearbeiten (Datei auf: "));
    EXPECT_EQ(frmTagBearbeiten::look(editor->txtTitelV2), frmTagBearbeiten::Look::Normal);
    EXPECT_FALSE(editor->txtZeit->isEnabled());
}

} // namespace
