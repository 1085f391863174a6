/*
 * Follows cover pictures from a file, the clipboard or another title through the tag editor into
 * the ID3v2 tags of MP3 files. Each test builds titles with known pictures, opens the editor,
 * changes or copies the shown picture, saves, and then reads the files anew to compare the stored
 * bytes. Pictures differ in size, so the size of the shown pixmap tells which one it is. Pasted
 * pictures and those for several files pass through an exchange file in the data folder, which has
 * to be complete before the titles are written. Dialog answers are queued before the action that
 * asks for them.
 */
#include "core/config.h"
#include "tageditor/tagcover.h"
#include "tageditor_fixture.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/held_flush.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <thread>
#include <QLabel>
#include <QPushButton>
#include <taglib/attachedpictureframe.h>

using namespace sonavi;

namespace {

using test::TagEditorTest;

// The same arguments give the same bytes, so a test can call this again to get the expected value
// instead of keeping the first result.
QByteArray pngBytes(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct StoredPicture {
    QByteArray bytes;
    QString mime;
    QString description;
    int type = -1;
};

// Reads the file afresh through its own tag object, so the result shows what is on disk and not
// what the editor holds in memory.
QList<StoredPicture> storedPictures(const QString& path)
{
    clsAudioGenie tags;
    EXPECT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    QList<StoredPicture> pictures;
    // Pictures are numbered from 1, so the last index equals the count and a file without pictures
    // skips the loop.
    for (qint16 k = 1; k <= tags.ID3V2GetPictureCount(); ++k)
        pictures.append({tags.ID3V2GetPictureArray(k), tags.ID3V2GetPictureMime(k), tags.ID3V2GetPictureDescription(k),
                         tags.ID3V2GetPictureType(k)});
    return pictures;
}

void addPicture(TagLib::ID3v2::Tag& tag, const QByteArray& bytes, const char* mime, const char* description)
{
    // Not deleted here: addFrame() hands the frame over to the tag, which frees it.
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
    frame->setMimeType(mime);
    frame->setDescription(description);
    // Differs on purpose from type 3, the front cover, which the editor writes; a stored 3
    // therefore proves that the editor wrote the picture.
    frame->setType(TagLib::ID3v2::AttachedPictureFrame::Other);
    // The length is passed along because picture data contains zero bytes, at which a plain C
    // string would end.
    frame->setPicture(TagLib::ByteVector(bytes.constData(), unsigned(bytes.size())));
    tag.addFrame(frame);
}

// Returns the path so that the call can stand directly in the list of dialog answers. The file is
// closed when the function ends, before anyone reads it.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

class TagEditorCover : public TagEditorTest {
protected:
    void SetUp() override
    {
        TagEditorTest::SetUp();
        // The clipboard belongs to the whole process, so a picture copied in one test would
        // otherwise still be there in the next.
        QGuiApplication::clipboard()->clear();
    }
    // A title whose tag holds the pictures given.
    QString titleWithPictures(const QString& name, const QList<QByteArray>& pictures)
    {
        const QString path = addTitle(name, QStringLiteral("Titel"), QStringLiteral("Band"));
        EXPECT_TRUE(test::editId3v2(path, [&](TagLib::ID3v2::Tag& tag) {
            // Gives each picture its own description, "1", "2" and so on, since ID3v2 allows only
            // one picture frame per description in a tag.
            int k = 0;
            for (const QByteArray& bytes : pictures)
                addPicture(tag, bytes, "image/png", QByteArray::number(++k).constData());
        }));
        return path;
    }
};

TEST_F(TagEditorCover, APictureFileReplacesEveryPictureAndReachesTheFileAsItsOwnBytes)
{
    const QString a = titleWithPictures("a.mp3", {pngBytes(4, 4, Qt::red), pngBytes(5, 5, Qt::green),
                                                  pngBytes(6, 6, Qt::blue)});
    openEditor({a});
    EXPECT_EQ(editor->imgV2->pixmap().size(), QSize(4, 4)); // picture 1 of the file
    const QByteArray jpeg = test::makeJpeg(20, 10);
    // Queued first, because the click takes its file name from the faked dialog straight away.
    fakes.dialogs.fileNames.push_back(writeFile(settings.DataFolder + "/Umschlag.jpg", jpeg));
    editor->Command2_Click();
    EXPECT_EQ(editor->imgV2->pixmap().size(), QSize(20, 10));
    EXPECT_EQ(editor->pictureDialogFile, settings.DataFolder + "/Umschlag.jpg");
    writeTags();

    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    const auto pictures = storedPictures(a);
    // One picture is left of three: the new one replaces the whole set, not just the one that was
    // shown.
    ASSERT_EQ(pictures.size(), 1);
    // Byte equality shows that the JPEG is stored as it was read; encoding it again would change
    // the bytes.
    EXPECT_EQ(pictures[0].bytes, jpeg);
    EXPECT_EQ(pictures[0].mime, "image/jpeg");
    EXPECT_EQ(pictures[0].description, "Sonavi");
    EXPECT_EQ(pictures[0].type, 3);
}

TEST_F(TagEditorCover, AFileThatIsNoPictureIsRefusedAndTheOldPicturesStay)
{
    const QByteArray red = pngBytes(4, 4, Qt::red);
    const QString a = titleWithPictures("a.mp3", {red, pngBytes(5, 5, Qt::green)});
    openEditor({a});
    // The name promises a JPEG but the content is 500 times the letter x, so the refusal must come
    // from the content.
    fakes.dialogs.fileNames.push_back(writeFile(settings.DataFolder + "/kaputt.jpg", QByteArray(500, 'x')));
    editor->Command2_Click();
    ASSERT_EQ(fakes.dialogs.texts().size(), 1);
    EXPECT_TRUE(fakes.dialogs.texts()[0].contains("kein lesbares Bild"));
    EXPECT_EQ(editor->imgV2->pixmap().size(), QSize(4, 4));

    fakes.dialogs.fileNames.push_back({}); // cancelled
    editor->Command2_Click();
    EXPECT_EQ(editor->imgV2->pixmap().size(), QSize(4, 4));
    // The save still runs after the refusal and the cancelled dialog, and must leave both old
    // pictures in place.
    writeTags();
    const auto pictures = storedPictures(a);
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0].bytes, red);
}

TEST_F(TagEditorCover, PastingWithNoPictureOnTheClipboardChangesNothing)
{
    const QByteArray red = pngBytes(4, 4, Qt::red);
    const QString a = titleWithPictures("a.mp3", {red});
    // The picture of an earlier paste still lies in the exchange file; it must not come back.
    const QByteArray stale = test::makeJpeg(9, 9);
    writeFile(exchangeFilePath(settings.DataFolder), stale);
    openEditor({a});
    // Text rather than an empty clipboard: there is something to paste, only no picture.
    QGuiApplication::clipboard()->setText(QStringLiteral("nur Text"));
    editor->Command10_Click();
    QFile exchange(exchangeFilePath(settings.DataFolder));
    ASSERT_TRUE(exchange.open(QIODevice::ReadOnly));
    // The old content must still be there, which shows that the paste did not write the exchange
    // file at all.
    EXPECT_EQ(exchange.readAll(), stale);
    EXPECT_EQ(editor->imgV2->pixmap().size(), QSize(4, 4));
    writeTags();
    const auto pictures = storedPictures(a);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].bytes, red);
}

TEST_F(TagEditorCover, APastedPictureIsStoredAsARealJpegThroughTheExchangeFile)
{
    const QString a = titleWithPictures("a.mp3", {pngBytes(4, 4, Qt::red), pngBytes(5, 5, Qt::green)});
    openEditor({a});
    QImage pasted(30, 16, QImage::Format_ARGB32);
    // Half transparent, which JPEG cannot store, so the paste has to cope with an alpha channel.
    pasted.fill(QColor(0, 0, 255, 128));
    QGuiApplication::clipboard()->setImage(pasted);
    editor->Command10_Click();
    EXPECT_EQ(editor->imgV2->pixmap().size(), QSize(30, 16));
    writeTags();

    QFile exchange(exchangeFilePath(settings.DataFolder));
    ASSERT_TRUE(exchange.open(QIODevice::ReadOnly));
    const QByteArray written = exchange.readAll();
    // Each JPEG file begins with these three bytes; the .jpg name alone would not show that the
    // format is right.
    EXPECT_TRUE(written.startsWith("\xFF\xD8\xFF")) << "not a JPEG";
    const auto pictures = storedPictures(a);
    ASSERT_EQ(pictures.size(), 1);
    // The tag holds exactly the bytes of the exchange file, so the picture is encoded once and not
    // again for the tag.
    EXPECT_EQ(pictures[0].bytes, written);
    EXPECT_EQ(pictures[0].mime, "image/jpeg");
    EXPECT_EQ(pictures[0].type, 3);
}

TEST_F(TagEditorCover, CopyPutsTheShownPictureOnTheClipboardAndAnEmptyBoxLeavesItEmpty)
{
    const QString bare = addTitle("bare.mp3", "Ohne", "Band");
    openEditor({bare});
    EXPECT_TRUE(editor->imgV2->pixmap().isNull()); // no default picture
    // Something old has to be on the clipboard, or the test could not tell clearing it from doing
    // nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("alt"));
    editor->Command9_Click();
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    delete editor.data();

    openEditor({titleWithPictures("a.mp3", {pngBytes(7, 3, Qt::red)})});
    editor->Command9_Click();
    // Width and height differ, so swapped sides would be noticed.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(7, 3));
}

TEST_F(TagEditorCover, SeveralFilesGetTheShownPictureWithItsOwnBytesAndType)
{
    const QByteArray green = pngBytes(5, 5, Qt::green);
    const QString plain = addTitle("1.mp3", "Eins", "Band");
    const QString other = titleWithPictures("2.mp3", {pngBytes(3, 3, Qt::red)});
    const QString covered = titleWithPictures("3.mp3", {green});
    // The order matters: the green picture is in the last file, and that is the one shown for the
    // group.
    openEditor({plain, other, covered});
    ASSERT_TRUE(editor->multiFileMode());
    // With several files the picture buttons stay off until the picture's check box is ticked.
    EXPECT_FALSE(editor->Command2->isEnabled());
    editor->chkBild->click();
    EXPECT_TRUE(editor->Command2->isEnabled());
    EXPECT_TRUE(editor->Command10->isEnabled());
    EXPECT_EQ(editor->imgV2->pixmap().size(), QSize(5, 5)); // picture 1 of the last file read
    writeTags();

    EXPECT_TRUE(fakes.dialogs.texts().isEmpty()) << fakes.dialogs.texts().join('|').toStdString();
    // Covers the three starting points: no picture, a different one that must go, and the same one
    // that must not be doubled.
    for (const QString& path : {plain, other, covered}) {
        const auto pictures = storedPictures(path);
        ASSERT_EQ(pictures.size(), 1) << path.toStdString();
        EXPECT_EQ(pictures[0].bytes, green);
        EXPECT_EQ(pictures[0].mime, "image/png");
        EXPECT_EQ(pictures[0].description, "Sonavi");
    }
}

// The shown picture reaches the files through the exchange file in the data folder: where that folder is full,
// the write stops before any file is changed and says which folder and why, instead of leaving the pictures out.
TEST_F(TagEditorCover, APictureThatCannotReachTheDataFolderStopsTheWriteAndSaysWhy)
{
    // The titles lie outside the data folder, so that filling its disk affects the exchange file
    // and not the music files.
    QTemporaryDir music;
    const QString plain = addTitle("1.mp3", "Eins", "Band", music.path());
    const QString covered = addTitle("2.mp3", "Zwei", "Band", music.path());
    ASSERT_TRUE(test::editId3v2(covered, [](TagLib::ID3v2::Tag& tag) {
        addPicture(tag, pngBytes(5, 5, Qt::green), "image/png", "1");
    }));
    const QByteArray before = test::readAll(plain);
    openEditor({plain, covered});
    ASSERT_TRUE(editor->multiFileMode());
    editor->chkBild->click();
    ASSERT_EQ(editor->imgV2->pixmap().size(), QSize(5, 5));
    test::FullDisk disk(settings.DataFolder, 512);
    FULL_DISK_OR_SKIP(disk);
    // Filled only once the editor is open and the picture is shown, so that the save is the first
    // step to meet the full disk.
    disk.fill();
    writeTags();

    EXPECT_EQ(fakes.dialogs.texts().join('|').toStdString(),
              QStringLiteral("Das Bild konnte nicht im Datenordner \"%1\" vorbereitet werden: Der Datenträger ist voll. "
                             "Es wurde keine Datei geändert.")
                  .arg(settings.DataFolder)
                  .toStdString());
    // This title had no picture and would have received one, so unchanged bytes show that the
    // write stopped before it.
    EXPECT_EQ(test::readAll(plain), before);
}

// The exchange file is written beside the window: a disk that holds its flush holds no window, and the save follows
// once the file is whole.
TEST_F(TagEditorCover, TheExchangeFileIsWrittenBesideTheWindowBeforeTheSave)
{
    const QString plain = addTitle("1.mp3", "Eins", "Band");
    const QString covered = titleWithPictures("2.mp3", {pngBytes(5, 5, Qt::green)});
    openEditor({plain, covered});
    editor->chkBild->click();
    {
        test::HeldFlush disk;
        editor->WriteTags();
        // From here on a flush is known to be held, so the checks that follow really look at the
        // moment in between.
        ASSERT_TRUE(disk.waitForAFlush());
        EXPECT_TRUE(test::aTimerFires());
        EXPECT_TRUE(editor->writing());
        // The title has no picture yet: the save must not begin while the exchange file is
        // unfinished.
        EXPECT_TRUE(storedPictures(plain).isEmpty());
        disk.open();
        waitForWrite();
        // The test's own thread is the window's thread, and not one flush may have happened on it.
        EXPECT_FALSE(disk.flushedOn(std::this_thread::get_id()));
    }
    const auto pictures = storedPictures(plain);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].bytes, pngBytes(5, 5, Qt::green));
}

TEST_F(TagEditorCover, BytesThatAreNoPictureShowNothingAndAreNeverCopied)
{
    const QString plain = addTitle("1.mp3", "Eins", "Band");
    // The frame claims to be image/png but holds plain text, so the declared type must not be
    // enough to show or copy it.
    const QString broken = titleWithPictures("2.mp3", {QByteArray("kein Bild, nur Text")});
    openEditor({plain, broken});
    ASSERT_TRUE(editor->multiFileMode());
    EXPECT_TRUE(editor->imgV2->pixmap().isNull());
    EXPECT_TRUE(editor->cover().isNull());
    editor->chkBild->click();
    writeTags();
    EXPECT_TRUE(storedPictures(plain).isEmpty());
    // The unreadable picture is not copied, but it is not removed from its own file either.
    EXPECT_EQ(storedPictures(broken).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(exchangeFilePath(settings.DataFolder)));
}

TEST(TagCover, TheDialogOffersTheArtistsFilesAndAllPictures)
{
    // The first pattern uses the first two letters of the artist: ABBA gives AB*.
    EXPECT_EQ(pictureDialogFilter("ABBA"),
              "ABBA (AB*.jpg AB*.bmp AB*.gif);;Alle Bilddateien (*.jpg *.bmp *.gif)");
    // Without an artist the first entry has a blank name and its patterns match every file of the
    // three types.
    EXPECT_EQ(pictureDialogFilter(""), " (*.jpg *.bmp *.gif);;Alle Bilddateien (*.jpg *.bmp *.gif)");
    // A blank or a separator of the dialog's own would split a pattern or a file type.
    EXPECT_EQ(pictureDialogFilter("A ;;B"),
              "A B (A?*.jpg A?*.bmp A?*.gif);;Alle Bilddateien (*.jpg *.bmp *.gif)");
}

} // namespace
