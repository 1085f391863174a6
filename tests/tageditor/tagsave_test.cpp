// The editor's save as one save beside the window: old or new after a kill, nothing changed on a full disk,
// the window greyed but answering while it runs, and files with more than one name.
#include "core/leftovernote.h"
#include "support/bytes_read.h"
#include "support/child_process.h"
#include "support/events_until.h"
#include "support/file_bytes.h"
#include "support/filesizelimit.h"
#include "core/utilities.h"
#include "tageditor/tagwrite.h"
#include "tageditor_fixture.h"
#include "support/held_looks.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <random>
#include <sys/wait.h>
#include <taglib/attachedpictureframe.h>
#include <unistd.h>

using namespace sonavi;

namespace {

using test::TagEditorTest;

bool putBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A picture large enough that the save takes a while: the kills land all over it.
void addLargePicture(TagLib::ID3v2::Tag& tag, int bytes)
{
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
    frame->setMimeType("image/jpeg");
    frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    QByteArray picture = test::makeJpeg(64, 48);
    picture.append(QByteArray(bytes, '\x5a'));
    frame->setPicture(TagLib::ByteVector(picture.constData(), unsigned(picture.size())));
    tag.addFrame(frame);
}

TagEditorValues newValues()
{
    TagEditorValues v;
    v.title = QStringLiteral("Neuer Titel");
    v.artist = QStringLiteral("Neue Band");
    v.album = QStringLiteral("Neues Album");
    v.year = QStringLiteral("1999");
    v.genre = QStringLiteral("Party");
    v.comment = QStringLiteral("Kommentar");
    v.track = QStringLiteral("7");
    v.lyrics = QString(3000, QLatin1Char('l')); // more than the tag's padding: the tag grows
    return v;
}

// The editor's single-file save of the file named first, in a child: it writes "r" when it is about to save and
// ends with 0 when it saved.
SONAVI_CHILD_WORK(saveNewTags)
{
    const QString path = arguments.value(0);
    clsAudioGenie tags;
    const bool read = tags.AUDIOAnalyzeFile(path) == 1;
    [[maybe_unused]] const auto sent = ::write(STDOUT_FILENO, "r", 1);
    const FileWrite written = writeAllTags(tags, path, newValues());
    return read && written.failures.isEmpty() ? 0 : 1;
}

// How a save in a child ended: killed, or ended of itself after the given microseconds.
struct SaveEnd {
    bool killed = false;
    qint64 endedUs = 0;
    int status = 0;
};

// Kills the save at the given moment after its ready mark, unless it has ended of itself before: then it is not
// killed, and the moment it ended is known to about a millisecond.
SaveEnd killAt(test::Child& save, qint64 momentUs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 elapsedUs = clock.nsecsElapsed() / 1000;
        if (const auto status = save.ended())
            return {false, elapsedUs, *status};
        if (elapsedUs >= momentUs)
            break;
        ::usleep(useconds_t(std::min<qint64>(momentUs - elapsedUs, 1000)));
    }
    const int status = save.kill();
    return {WIFSIGNALED(status), momentUs, status};
}

// A save killed at any moment leaves the file as it was or as the save makes it, never one tag new and the
// other old. The kills are drawn over the saves as long as they take now: a save that ends before its kill tells
// its length and is drawn again, a kill inside a save stretches the span to it, so that the kills land within the
// saves on a machine whose load comes and goes.
TEST(TagSaveKill, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gross.mp3"));
    ASSERT_TRUE(test::makeMp3(path, 44100, 2, {}, 2.0));
    ASSERT_TRUE(test::editId3v2(path, [](TagLib::ID3v2::Tag& tag) {
        tag.setTitle("Alter Titel");
        addLargePicture(tag, 1 << 20);
    }));
    ASSERT_TRUE(test::appendRawId3v1(path, "Alter Titel", "Alte Band", "", "2001", "", 3, 17));
    const QByteArray before = test::readAll(path);

    // The new file, and how long the save takes, from one save that runs to its end.
    test::Child whole("saveNewTags", {path});
    ASSERT_EQ(whole.read(1), "r") << "the save did not start";
    const qint64 generousUs = std::chrono::microseconds(test::kGenerousWait).count();
    const SaveEnd ran = killAt(whole, generousUs);
    ASSERT_FALSE(ran.killed) << "the save did not end";
    ASSERT_TRUE(WIFEXITED(ran.status) && WEXITSTATUS(ran.status) == 0);
    const QByteArray after = test::readAll(path);
    ASSERT_NE(after, before);
    ASSERT_EQ(test::id3v1TagBytes(path).mid(3, 11), QByteArray("Neuer Titel"));

    std::mt19937 random(20260115);
    qint64 saveUs = ran.endedUs;
    int kills = 0, oldFiles = 0, newFiles = 0;
    QElapsedTimer wall;
    wall.start();
    for (int round = 0; (kills < 60 || oldFiles == 0 || newFiles == 0) && !wall.hasExpired(test::kGenerousWait.count());
         ++round) {
        ASSERT_TRUE(putBytes(path, before));
        test::Child save("saveNewTags", {path});
        ASSERT_EQ(save.read(1), "r") << "round " << round << ": the save did not start";
        const SaveEnd end = killAt(save, std::uniform_int_distribution<qint64>(0, saveUs + saveUs / 10)(random));
        if (end.killed) {
            ++kills;
            saveUs = std::max(saveUs, end.endedUs);
        } else {
            saveUs = end.endedUs;
        }
        const QByteArray now = test::readAll(path);
        ASSERT_TRUE(now == before || now == after)
            << "round " << round << ": the file is neither the old nor the new one (" << now.size() << " bytes)";
        ++(now == before ? oldFiles : newFiles);
    }
    EXPECT_GE(kills, 60);
    EXPECT_GT(oldFiles, 0);
    EXPECT_GT(newFiles, 0);
}

void typeLongValues(frmTagBearbeiten& e)
{
    const TagEditorValues v = newValues();
    e.txtTitelV2->setText(v.title);
    e.txtInterpretV2->setCurrentText(v.artist);
    e.txtJahrV2->setCurrentText(v.year);
    e.Text1->setPlainText(v.lyrics);
}

// A preallocated or half-downloaded file: audio without a Xing/Info frame, zeros behind it. The stream's
// length is found by a search from the end through the zeros; a save needs no length and reads the file once,
// for its copy. The tags object reads the saved file again when it is next asked, with its length.
TEST(TagSaveReading, ASaveReadsItsFileOnceWhateverLiesBehindTheLastFrame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vorab.mp3"));
    ASSERT_TRUE(test::makeMp3(path, 44100, 2, {QStringLiteral("-t")}, 2.0));
    ASSERT_TRUE(QFile::resize(path, 16 << 20));
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    const qint32 length = tags.AUDIOGetDurationMillis();
    const qint64 before = test::bytesRead();
    const FileWrite written = writeAllTags(tags, path, newValues());
    const qint64 read = test::bytesRead() - before;
    EXPECT_TRUE(written.failures.isEmpty());
    EXPECT_LT(read, QFileInfo(path).size() * 3 / 2);
    EXPECT_EQ(tags.ID3V2Title(), QStringLiteral("Neuer Titel"));
    EXPECT_EQ(tags.AUDIOGetDurationMillis(), length);
}

// A disk that takes the ID3v1 tag but not the grown ID3v2 tag: nothing is written, and the messages say so.
TEST_F(TagEditorTest, ASaveThatRunsOutOfDiskChangesNothingAndSaysSo)
{
    const QString path = addTitle("voll.mp3", "Alt", "Band");
    ASSERT_TRUE(test::appendRawId3v1(path, "Alt", "Band", "", "2001", "", 1, 17));
    const QByteArray before = test::readAll(path);
    openEditor({path});
    typeLongValues(*editor);
    {
        const test::FileSizeLimit limit(rlim_t(before.size() + 200));
        writeTags();
    }

    EXPECT_EQ(test::readAll(path), before);
    ASSERT_FALSE(fakes.dialogs.asked.isEmpty());
    for (const test::AskedDialog& asked : fakes.dialogs.asked)
        EXPECT_TRUE(asked.text.contains("die Datei wurde nicht verändert")) << asked.text.toStdString();
    EXPECT_EQ(recordOf(path).value(Field::Titel), "Alt");
}

// While the save runs beside it, the window is greyed, still takes events, and a close waits for the save,
// which closes the window when it is done.
TEST_F(TagEditorTest, TheWindowIsGreyedWhileTheSaveRunsAndItsCloseWaitsForTheSave)
{
    const QString path = addTitle("neben.mp3", "Alt", "Band");
    openEditor({path});
    editor->txtTitelV2->setText("Neu");
    editor->WriteTags();
    ASSERT_TRUE(test::processEventsUntil([this] { return !editor->lookingBeforeWrite(); }));

    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->writing());
    EXPECT_FALSE(editor->txtTitelV2->isEnabled());
    EXPECT_FALSE(editor->Command6->isEnabled());
    EXPECT_FALSE(editor->close());
    EXPECT_EQ(editor->lblStatus->text(), "Die Tags werden gespeichert; das Fenster schließt sich danach.");
    waitForWrite();

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(readTags(path).title, "Neu");
    EXPECT_EQ(recordOf(path).value(Field::Titel), "Neu");
}

// The file's names and owner are looked at beside the window before the save: the window answers while a share
// holds the look, and a close meanwhile waits for the write, which closes the window when it is done.
TEST_F(TagEditorTest, TheLookBeforeTheSaveIsBesideTheWindow)
{
    const QString path = addTitle("geteilt.mp3", "Alt", "Band");
    openEditor({path});
    test::HeldLooks share;
    editor->questionsBeforeSave = [look = share.stand()](const QString& file) {
        look(file);
        return saveQuestions(file);
    };
    share.hold();
    editor->txtTitelV2->setText("Neu");
    editor->WriteTags();
    ASSERT_TRUE(test::processEventsUntil([&] { return !share.asked().isEmpty(); }));
    EXPECT_TRUE(editor->lookingBeforeWrite());
    EXPECT_EQ(readTags(path).title, "Alt") << "saved before its file answered";
    EXPECT_FALSE(editor->close());
    EXPECT_EQ(editor->lblStatus->text(), "Die Tags werden gespeichert; das Fenster schließt sich danach.");

    share.letGo();
    waitForWrite();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_FALSE(share.askedOnWindowThread());
    EXPECT_EQ(readTags(path).title, "Neu");
    EXPECT_EQ(recordOf(path).value(Field::Titel), "Neu");
}

// A file that another of the program's players holds (not a deck, which would let go of it) is not saved: the
// messages say that it is playing, and whether it is held is looked at beside the window, in the user's folder.
TEST_F(TagEditorTest, AFileAnotherPlayerHoldsIsNotSaved)
{
    QTemporaryDir folder;
    const QString path = addTitle("gespielt.mp3", "Alt", "Band", folder.path());
    const QByteArray before = test::readAll(path);
    openEditor({path});
    const FileHold playing(path);
    editor->txtTitelV2->setText("Neu");
    writeTags();

    EXPECT_EQ(test::readAll(path), before);
    ASSERT_EQ(fakes.dialogs.asked.size(), 2);
    for (const test::AskedDialog& asked : fakes.dialogs.asked)
        EXPECT_TRUE(asked.text.contains("Die Datei wird gerade wiedergegeben.")) << asked.text.toStdString();
    EXPECT_EQ(recordOf(path).value(Field::Titel), "Alt");
}

// A file with a second name (a hard link) is saved without a question: both names have the new tags.
TEST_F(TagEditorTest, AFileWithAnotherNameHasTheNewTagsUnderBoth)
{
    const QString path = addTitle("eins.mp3", "Alt", "Band");
    const QString other = settings.DataFolder + QStringLiteral("/zweiter_name.mp3");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    setWorkingFilesNoteFolder(settings.DataFolder); // as the program's start does
    openEditor({path});
    editor->txtTitelV2->setText("Neu");
    writeTags();
    setWorkingFilesNoteFolder({});

    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(readTags(path).title, "Neu");
    EXPECT_EQ(readTags(other).title, "Neu");
    EXPECT_EQ(recordOf(path).value(Field::Titel), "Neu");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &info), 0);
    EXPECT_EQ(info.st_nlink, 2u);
}

// A symbolic link is no second name: the save goes into the file it points to and the link stays a link,
// without a question.
TEST_F(TagEditorTest, ASymbolicLinkIsSavedThroughWithoutAQuestion)
{
    const QString target = addTitle("ziel.mp3", "Alt", "Band");
    const QString link = settings.DataFolder + QStringLiteral("/verweis.mp3");
    ASSERT_TRUE(QFile::link(target, link));
    addRecord("Alt", "Band", link);
    openEditor({link});
    editor->txtTitelV2->setText("Neu");
    writeTags();

    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_EQ(readTags(target).title, "Neu");
}

} // namespace
