/*
 * Drives the list window of the twenty scheduled plays and the editor it opens, using their own
 * widgets with fake dialogs and a fake stream, then checks the file that closing leaves behind. An
 * entry goes from the file into the cells of a row, from there into the editor, back into the row
 * when the editor saves, and to the file when the list closes. The list is disabled while the
 * editor is open. The save finishes off the GUI thread, so a test has to process events until the
 * window is hidden before it can expect the result.
 */
#include "automation/frmJingle.h"
#include "automation/frmTerminPlay.h"
#include "automation/terminplayfile.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/fake_seams.h"
#include "support/held_flush.h"
#include "terminplay_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QCloseEvent>
#include <thread>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

class ListWindow : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        test::useFreshDataFolder(settings);
        // Without a file the list opens on twenty empty entries, and the tests that write no file
        // of their own start from that.
        QFile::remove(terminPlayPath(settings.DataFolder));
    }

    frmJingle* open()
    {
        auto s = std::make_unique<test::FakeTerminPlayStream>();
        // Taken before the move, since the window owns the stream afterwards. The pointer must not
        // be used once the window is gone.
        stream = s.get();
        list = new frmJingle(nullptr, settings, std::move(s));
        list->show();
        return list;
    }

    // The editor on row, as the list opens it.
    frmTerminPlay* edit(int row)
    {
        // The editor opens on the selected row, so the selection has to come before the action.
        // Rows count from 0, while the number shown in a row counts from 1.
        list->selectRow(row);
        list->Eigenschaften->trigger();
        return list->editor();
    }

    // The user's "Speichern und schließen": the window goes once its file is written.
    void closeList()
    {
        list->Command2->click();
        // A failed ASSERT leaves only this helper, and the calling test carries on after it.
        ASSERT_TRUE(test::processEventsUntil([this] { return !list || !list->isVisible(); }));
        // Processing events does not carry out a deleteLater by itself, so the deletion is sent
        // explicitly. Without this line list would still point at the hidden window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Only digits carry a text. The codes of Qt::Key_0 to Qt::Key_9 equal the characters '0'
        // to '9', so QChar(k) gives the typed digit.
        QKeyEvent press(QEvent::KeyPress, k, mods, k >= Qt::Key_0 && k <= Qt::Key_9 ? QString(QChar(k)) : QString());
        QApplication::sendEvent(w, &press);
    }

    test::FakeSeams fakes;
    test::FakeTerminPlayStream* stream = nullptr;
    // Turns null when the window is deleted, which is how the tests tell a closed window from a
    // hidden one.
    QPointer<frmJingle> list;
};

TEST_F(ListWindow, OpeningAndClosingWritesTwentyTrimmedRecords)
{
    // A file of one record, its texts padded: the rest read as empty entries.
    TerminPlayRecord r;
    r.Pfad = "/m/a.mp3";
    // The active flag is stored as -1 and shown as "Ja"; an empty entry holds 0 and shows "Nein".
    r.Aktiv = -1;
    r.Modus[0] = kModeDaily;
    r.Uhrzeit[0] = "08:15";
    writeTerminPlayFile(settings.DataFolder, {r});
    open();
    ASSERT_EQ(list->ListView1->topLevelItemCount(), 20);
    EXPECT_EQ(list->rowCells(0).mid(0, 5), (QStringList {"1", "/m/a.mp3", "Ja", "08:15", kModeDaily}));
    EXPECT_EQ(list->rowCells(19).mid(0, 3), (QStringList {"20", "", "Nein"}));
    closeList();
    EXPECT_FALSE(list);
    QList<TerminPlayRecord> expected(20);
    expected[0] = r;
    // Kept before the reference file overwrites the same path below. The size is 20 records of 299
    // bytes each: 2 for the number, 60 for modes, 60 for weekdays, 25 for times, 150 for the path
    // and 2 for the flag.
    const QByteArray written = test::fileBytes(terminPlayPath(settings.DataFolder));
    ASSERT_EQ(written.size(), 5980);
    writeTerminPlayFile(settings.DataFolder, expected);
    EXPECT_EQ(written, test::fileBytes(terminPlayPath(settings.DataFolder)));
}

// The user's close hands the file over and waits, answering, while a slow disk holds it; a file that cannot be
// written is said, and the window stays for another try.
TEST_F(ListWindow, TheUsersCloseWaitsForItsFileBesideTheWindowAndStaysOnAFailure)
{
    {
        // Holds back the flush, so the state between the click and the finished file can be looked
        // at. The block ends the hold before the failure case starts.
        test::HeldFlush disk;
        open();
        list->cmdClearAll_Click();
        list->Command2->click();
        ASSERT_TRUE(disk.waitForAFlush());
        // A timer firing while the disk is held shows that the event loop still runs and the GUI
        // is not blocked.
        EXPECT_TRUE(test::aTimerFires());
        EXPECT_TRUE(list && list->isVisible() && !list->isEnabled());
        disk.open();
        ASSERT_TRUE(test::processEventsUntil([this] { return !list || !list->isVisible(); }));
        // The flush must have happened on another thread than this one, the GUI thread.
        EXPECT_FALSE(disk.flushedOn(std::this_thread::get_id()));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(list);
    EXPECT_EQ(test::fileBytes(terminPlayPath(settings.DataFolder)).size(), 5980);

    // A folder where the file should be: nothing can replace it.
    open();
    // The file written by the first half has to go first, since mkdir cannot create a folder where
    // a file exists.
    QFile::remove(terminPlayPath(settings.DataFolder));
    ASSERT_TRUE(QDir().mkdir(terminPlayPath(settings.DataFolder)));
    // Discards failures recorded so far, so that the count at the end covers this case alone.
    takeFailedWrites();
    list->Command2->click();
    ASSERT_TRUE(test::processEventsUntil([this] { return !fakes.dialogs.texts().isEmpty(); }));
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"Die Termin-Play-Einträge konnten nicht gespeichert werden."});
    EXPECT_TRUE(list && list->isVisible() && list->isEnabled());
    // The program's end closes it all the same; the end names the file.
    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(list);
    ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));
    const QList<FailedWrite> failed = takeFailedWrites();
    // A single entry is expected although the save behind the button failed earlier as well.
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0].path, terminPlayPath(settings.DataFolder));
    QDir().rmdir(terminPlayPath(settings.DataFolder));
}

TEST_F(ListWindow, ClearingAllSavesBlankInactiveEntries)
{
    TerminPlayRecord r;
    r.Pfad = "/m/a.mp3";
    r.Aktiv = -1;
    // All twenty entries start out filled and active, so a row that the clearing missed would show
    // up in the file.
    writeTerminPlayFile(settings.DataFolder, QList<TerminPlayRecord>(20, r));
    open();
    list->Command1->click();
    EXPECT_EQ(list->selectedRow(), 0);
    closeList();
    const auto read = readTerminPlayFile(settings.DataFolder);
    ASSERT_TRUE(read);
    for (const TerminPlayRecord& e : *read) {
        EXPECT_TRUE(e.Pfad.isEmpty());
        EXPECT_EQ(e.Aktiv, 0);
    }
}

TEST_F(ListWindow, PopupItemsFollowTheRowAndThePreListen)
{
    open();
    QStringList cells = list->rowCells(2);
    // Only row 2 gets a path, directly in its cells, so row 0 stays the example of a row with
    // nothing to play.
    cells[1] = "/m/b.mp3";
    list->setRowCells(2, cells);
    list->selectRow(0);
    // The popup items are brought up to date here, not on selection, so each change of row or
    // stream is followed by this call before the items are checked.
    list->ListView1_MouseUp(Qt::LeftButton, {});
    EXPECT_FALSE(list->Play->isEnabled());
    EXPECT_FALSE(list->Stopp->isEnabled());
    list->selectRow(2);
    list->ListView1_MouseUp(Qt::LeftButton, {});
    EXPECT_TRUE(list->Play->isEnabled());
    list->Play->trigger();
    EXPECT_EQ(stream->started, QStringList {"/m/b.mp3"});
    list->ListView1_MouseUp(Qt::LeftButton, {});
    EXPECT_TRUE(list->Stopp->isEnabled());
    // Ended by itself: Stop is off again.
    stream->sounding = false;
    list->ListView1_MouseUp(Qt::LeftButton, {});
    EXPECT_FALSE(list->Stopp->isEnabled());

    stream->playable = false;
    list->Play->trigger();
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"Kann diese Datei nicht wiedergeben!"});
    closeList();
}

TEST_F(ListWindow, TheEditorStoresItsEntryInTheRowOnlyWhenSaved)
{
    open();
    frmTerminPlay* editor = edit(3);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(list->isEnabled());
    // Row 3 is entry 4. The slot controls below also count from 1, whereas the arrays of a record
    // count from 0.
    EXPECT_EQ(editor->Text2->text(), "4");
    for (int k = 1; k <= 5; ++k) {
        // The entry has blank modes, and the editor shows a blank mode as switched off. The
        // weekday box is enabled only for a weekly slot.
        EXPECT_EQ(editor->Combo2[k]->currentText(), kModeOff);
        EXPECT_FALSE(editor->Combo4[k]->isEnabled());
        EXPECT_EQ(editor->Combo4[k]->currentIndex(), -1);
    }
    // Queued as the answer to the file dialog that the next click opens.
    fakes.dialogs.fileNames.push_back("/m/jingle.ogg");
    editor->Command3->click();
    EXPECT_EQ(editor->Text1->text(), "/m/jingle.ogg");
    EXPECT_EQ(editor->Text1->toolTip(), "/m/jingle.ogg");
    editor->Check1->setChecked(true);
    editor->Combo2[2]->setCurrentText(kModeWeekly);
    EXPECT_TRUE(editor->Combo4[2]->isEnabled());
    editor->combo3[2]->setText("18:30");

    // Checks in order: the weekday of the weekly slot is missing.
    editor->Command1->click();
    EXPECT_EQ(fakes.dialogs.texts().last(), "Es ist kein Wochentag im 2.Termin ausgewählt");
    EXPECT_TRUE(editor->isVisible());
    editor->Combo4[2]->setCurrentText("Freitag");
    // Täglich keeps the weekday, which is stored with the row.
    editor->Combo2[2]->setCurrentText(kModeDaily);
    EXPECT_FALSE(editor->Combo4[2]->isEnabled());
    editor->Command1->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(list->isEnabled());
    const QStringList row = list->rowCells(3);
    EXPECT_EQ(row.mid(0, 3), (QStringList {"4", "/m/jingle.ogg", "Ja"}));
    // Cells 6 to 8 hold time, mode and weekday of slot 2: three leading cells, then three for each
    // slot, so slot 2 starts at 3 + 3.
    EXPECT_EQ(row.mid(6, 3), (QStringList {"18:30", kModeDaily, "Freitag"}));
    EXPECT_EQ(row[modeCell(1)], kModeOff);

    // Löschen then Abbrechen leaves the row; Löschen then save stores the cleared entry.
    editor = edit(3);
    editor->Command2->click();
    editor->Command5->click();
    EXPECT_EQ(list->rowCells(3), row);
    editor = edit(3);
    editor->Command2->click();
    editor->Command1->click();
    const QStringList cleared = list->rowCells(3);
    EXPECT_EQ(cleared.mid(0, 3), (QStringList {"4", "", "Nein"}));
    // A cleared weekday is a single space, not an empty text. The entry checks treat both as
    // missing.
    EXPECT_EQ(cleared.mid(6, 3), (QStringList {"", kModeOff, " "}));
    closeList();
    EXPECT_EQ(readTerminPlayFile(settings.DataFolder)->at(3).Modus[1], kModeOff);
}

TEST_F(ListWindow, EntryChecksOfAnActiveEntry)
{
    QStringList cells = emptyTerminPlayCells(1);
    cells[2] = "Nein";
    // No value means that there is no objection and the entry may be stored. Otherwise the result
    // holds the message and, for times and weekdays, the control and slot concerned.
    EXPECT_FALSE(checkTerminPlayEntry(cells)); // inactive: stored unchecked
    cells[2] = "Ja";
    EXPECT_EQ(checkTerminPlayEntry(cells)->message, "Es ist kein Sampler ausgewählt");
    cells[1] = "/m/a.mp3";
    cells[modeCell(1)] = kModeOff;
    EXPECT_EQ(checkTerminPlayEntry(cells)->message, "Es ist kein Modus ausgewählt");
    // All time checks come before the first weekday check.
    cells[modeCell(1)] = kModeWeekly;
    cells[timeCell(1)] = "10:00";
    // Slot 1 now lacks a weekday and slot 4 a time. Checking slot by slot would report slot 1
    // first; the time of slot 4 is expected instead.
    cells[modeCell(4)] = kModeDaily;
    EXPECT_EQ(*checkTerminPlayEntry(cells),
              (TerminPlayProblem {"Es ist keine Uhrzeit im 4.Termin ausgewählt", TerminPlayProblem::Time, 4}));
    cells[timeCell(4)] = "11:00";
    EXPECT_EQ(*checkTerminPlayEntry(cells),
              (TerminPlayProblem {"Es ist kein Wochentag im 1.Termin ausgewählt", TerminPlayProblem::Weekday, 1}));
    cells[weekdayCell(1)] = " ";
    EXPECT_EQ(checkTerminPlayEntry(cells)->slot, 1);
    cells[weekdayCell(1)] = "Montag";
    EXPECT_FALSE(checkTerminPlayEntry(cells));
}

TEST_F(ListWindow, TheEditorRefusesToCloseButNotAtTheProgramsEnd)
{
    open();
    frmTerminPlay* editor = edit(0);
    ASSERT_TRUE(editor);
    editor->close();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(list->isEnabled());

    // The program's end closes the list window, which cancels the editor and still saves.
    QPointer<frmTerminPlay> guard(editor);
    // An unsaved change in the editor. It must not reach the file, so the flag read back at the
    // end is 0.
    editor->Check1->setChecked(true);
    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
    EXPECT_FALSE(list);
    EXPECT_EQ(readTerminPlayFile(settings.DataFolder)->at(0).Aktiv, 0);
}

TEST_F(ListWindow, ALongPathIsRefusedAndThePreListenFollowsTheButton)
{
    open();
    frmTerminPlay* editor = edit(0);
    // Each of the 148 characters takes two bytes in UTF-8, so the path needs 3 + 296 bytes while
    // the record has room for 150.
    fakes.dialogs.fileNames.push_back("/m/" + QString(148, QChar(0xE4))); // 299 bytes
    editor->Command3->click();
    EXPECT_TRUE(editor->Text1->text().isEmpty());
    EXPECT_EQ(fakes.dialogs.asked.size(), 2);
    // Nothing to play without a file.
    editor->Command4->click();
    EXPECT_EQ(editor->Command4->text(), ">");
    // Exactly fills the path field, so the limit itself is still accepted.
    fakes.dialogs.fileNames.push_back("/m/" + QString(147, 'x')); // 150 bytes
    editor->Command3->click();
    EXPECT_EQ(editor->Text1->text().size(), 150);
    editor->Command4->click();
    EXPECT_EQ(editor->Command4->text(), "||");
    EXPECT_TRUE(stream->sounding);
    editor->Command4->click();
    EXPECT_EQ(editor->Command4->text(), ">");
    EXPECT_FALSE(stream->sounding);
    // A file that cannot play keeps "||" until the next press.
    stream->playable = false;
    editor->Command4->click();
    EXPECT_EQ(editor->Command4->text(), "||");
    EXPECT_EQ(fakes.dialogs.texts().last(), "Kann diese Datei nicht wiedergeben!");
    editor->Command5->click();
    closeList();
}

TEST_F(ListWindow, TheTimeBoxTakesDigitsByItsRules)
{
    open();
    frmTerminPlay* editor = edit(0);
    TerminPlayTimeBox* box = editor->combo3[1];
    editor->activateWindow();
    // A widget has the focus only inside the active window, and it is gaining the focus that fills
    // the empty box with 00:00 and selects the hours.
    QApplication::setActiveWindow(editor);
    box->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), "00:00");
    EXPECT_EQ(box->selectedText(), "00");
    // 1 and 7 give 17:00, A is ignored, Right selects the minutes, and 4 and 5 complete 17:45.
    for (int k : {Qt::Key_1, Qt::Key_7, Qt::Key_A, Qt::Key_Right, Qt::Key_4, Qt::Key_5})
        key(box, k);
    EXPECT_EQ(box->text(), "17:45");
    // With Shift held, neither a digit nor Backspace may change the time.
    key(box, Qt::Key_9, Qt::ShiftModifier);
    key(box, Qt::Key_Backspace, Qt::ShiftModifier);
    EXPECT_EQ(box->text(), "17:45");
    // The caret is behind the minutes, so only they are cleared, and they stay selected for
    // retyping.
    key(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), "17:00");
    EXPECT_EQ(box->selectedText(), "00");
    key(box, Qt::Key_Left);
    // A 2 in front of the 7 would make hour 27, so the hours become 23. The 8 typed next is held
    // down to 3 as well, which leaves 23:00.
    key(box, Qt::Key_2, Qt::KeypadModifier);
    key(box, Qt::Key_8);
    EXPECT_EQ(box->text(), "23:00");
    // Not in the form hh:mm, so moving the focus to the next box resets it.
    box->setText("7:5");
    editor->combo3[2]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(box->text(), "00:00");
    editor->Command5->click();
    closeList();
}

} // namespace
