// The editor reads its files beside the window: the window answers, greyed but for its file list, until the
// tags are shown, and a file that will not read is reported and leaves the list as before.
#include "tageditor_fixture.h"

#include "support/hostiletagfiles.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <atomic>

using namespace sonavi;

namespace {

using test::TagEditorTest;

TEST_F(TagEditorTest, TheWindowAnswersWhileAFileIsReadAndShowsItsTagsAfter)
{
    const QString a = addTitle("a.mp3", "Erster", "Band A");
    const QString b = addTitle("b.mp3", "Zweiter", "Band B");
    openEditor({a, b});
    QSemaphore mayAnswer;
    std::atomic<bool> readOnWindowThread = false;
    std::atomic<int> readsDone = 0;
    const Qt::HANDLE windowThread = QThread::currentThreadId();
    editor->readFiles = [&](const QStringList& paths) {
        readOnWindowThread = readOnWindowThread || QThread::currentThreadId() == windowThread;
        mayAnswer.tryAcquire(1, 30000);
        auto read = readEditorFiles(paths);
        ++readsDone;
        return read;
    };

    editor->List2->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(editor->readingFiles()) << "the window's thread came back before the file was read";
    EXPECT_FALSE(editor->fraV2->isEnabled());
    EXPECT_FALSE(editor->Command6->isEnabled());
    EXPECT_TRUE(editor->List2->isEnabled());
    EXPECT_TRUE(editor->Command8->isEnabled());
    // "Tag schreiben" given while the tags are read writes nothing.
    editor->WriteTags();
    EXPECT_FALSE(editor->writing());

    // A newer choice supersedes the reading still held.
    editor->List2->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    mayAnswer.release(2);
    waitForRead();
    EXPECT_FALSE(readOnWindowThread);
    EXPECT_EQ(editor->txtTitelV2->text(), "Erster");
    EXPECT_EQ(editor->txtInterpretV2->currentText(), "Band A");
    EXPECT_EQ(editor->datei, a);
    EXPECT_EQ(editor->lblDateiname->text(), a);
    EXPECT_TRUE(editor->fraV2->isEnabled());
    EXPECT_TRUE(editor->Command6->isEnabled());

    // "Abbrechen" during a reading drops it: the window goes, and the reading ends with nothing to show.
    editor->show();
    editor->List2->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    ASSERT_TRUE(editor->readingFiles());
    EXPECT_TRUE(editor->Command5->isEnabled());
    editor->Command5->click();
    EXPECT_TRUE(mainWindow->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(editor.isNull());
    mayAnswer.release();
    // The dropped reading (the third) has come back from its worker.
    ASSERT_TRUE(test::processEventsUntil([&readsDone] { return readsDone == 3; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
}

// A FLAC of two million empty padding blocks, which held a tag reader for seconds: the activation comes
// back before it is read, and the file is then reported as no compatible MP3 file and leaves the list.
TEST_F(TagEditorTest, AFlacOfMillionsOfPaddingBlocksIsReadBesideTheWindow)
{
    const QString good = addTitle("gut.mp3", "Gut", "Band");
    const QString padded = settings.DataFolder + "/Musik/gepolstert.mp3";
    ASSERT_TRUE(test::writeFlacWithEmptyPadding(padded, 2000000));
    pane->Data1->refresh();
    editor = new frmTagBearbeiten(mainWindow.get(), pane->DataGrid2, pane->Data1, &deckSet, settings);
    editor->addEntry(padded, padded);
    editor->addEntry(good, good);
    editor->Form_Activate();
    EXPECT_TRUE(editor->readingFiles());
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());

    waitForRead();
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].text, padded + "\n\nist keine kompatible MP3-Datei!");
    ASSERT_EQ(editor->List2->count(), 1);
    EXPECT_EQ(editor->List2->item(0)->text(), good);
    EXPECT_EQ(editor->txtTitelV2->text(), "Gut");
}

} // namespace
