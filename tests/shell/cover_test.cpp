// The cover picture: from the tag or the program's own, the enlargement window, copying and saving.

#include "shell/coverpicture.h"
#include "shell/frmBild.h"
#include "look/pictures.h"
#include "support/data_folder.h"
#include "support/fake_seams.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/held_flush.h"
#include "support/tag_fixtures.h"
#include "tags/TagAccess.h"
#include "tags/clsAudioGenie.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>

namespace sonavi::test {

namespace {

// Stores the bytes as an ID3v2 front cover, labelled image/jpeg even when they are no picture,
// which the broken-cover case relies on. A failed ASSERT inside leaves only this helper; the
// calling function carries on.
void addCover(const QString& path, const QByteArray& picture)
{
    ASSERT_TRUE(editId3v2(path, [&](TagLib::ID3v2::Tag& t) {
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType("image/jpeg");
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        frame->setPicture(TagLib::ByteVector(picture.constData(), unsigned(picture.size())));
        // The tag takes ownership of the frame, so it must not be deleted here.
        t.addFrame(frame);
    }));
}

// Delivers the event synchronously, so its effects can be checked right after the call. The
// default is a release, which opens and closes the enlargement; the popup test passes a press
// instead.
void click(QWidget* w, Qt::MouseButton button, QEvent::Type type = QEvent::MouseButtonRelease)
{
    const QPointF at(2, 2);
    QMouseEvent event(type, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Order of the members matters: cover is given settings, the label and the main window, so it is
// declared last and destroyed first. The label belongs to main as its child.
class CoverTest : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        useFreshDataFolder(settings);
        main.resize(800, 600);
        imgV2 = new QLabel(&main);
        // The label stretches what it shows, so its pixmap keeps the natural 40x30 although the
        // control measures 97x97.
        imgV2->setScaledContents(true);
        imgV2->setGeometry(10, 10, 97, 97);
        cover = std::make_unique<CoverPicture>(settings, imgV2, &main);
    }
    void TearDown() override
    {
        cover->closeBildWindow();
        // No event loop runs between tests, so deferred deletions are carried out here, while main
        // and cover still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // An MP3 analysed by the shared tag access, with the given picture bytes in its tag (none when empty).
    void analyse(const QString& name, const QByteArray& picture)
    {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(makeMp3(path, 44100, 1, {}, 0.2));
        if (!picture.isEmpty())
            addCover(path, picture);
        // The result stays in the shared tag access; nothing is handed to cover. Tests therefore
        // call updatePictures() or ID3V2SetPictureWithArray() afterwards to fetch it. The picture
        // has to be in the file before this call.
        ASSERT_EQ(NewTagAccess()->AUDIOAnalyzeFile(path), 1);
    }

    QTemporaryDir dir;
    QWidget main;
    QLabel* imgV2 = nullptr;
    std::unique_ptr<CoverPicture> cover;
};

// The three files run in this order on one cover object, so a picture left over from the file
// before would show up.
TEST_F(CoverTest, TagPictureOrTheProgramsOwnAfterEachStart)
{
    const QImage standard = defaultCoverPicture().toImage();
    analyse("mit.mp3", makeJpeg(40, 30));
    cover->updatePictures();
    EXPECT_EQ(cover->picture().size(), QSize(40, 30));
    EXPECT_EQ(imgV2->pixmap().size(), QSize(40, 30)); // stretched by the control, not by the picture
    ASSERT_NE(cover->bildWindow(), nullptr);
    EXPECT_FALSE(cover->bildWindow()->isVisible()); // loaded by the refresh, not shown
    EXPECT_EQ(cover->bildWindow()->Image1->size(), QSize(40, 30));

    // Without a picture right after one with: the default, not the previous cover.
    analyse("ohne.mp3", {});
    cover->updatePictures();
    EXPECT_EQ(cover->picture().toImage(), standard);
    EXPECT_EQ(cover->bildWindow()->Image1->pixmap().toImage(), standard);

    // Data that is no picture counts as none.
    analyse("kaputt.mp3", QByteArray("\xff\xd8 not really a jpeg", 20));
    // Bytes that cannot be decoded give false, and the default picture is still the one in place
    // afterwards.
    EXPECT_FALSE(cover->ID3V2SetPictureWithArray(1));
    EXPECT_EQ(cover->picture().toImage(), standard);
}

TEST_F(CoverTest, ClickEnlargesClickOnWindowClosesRightButtonAsksForThePopup)
{
    QList<QPoint> popups;
    QObject::connect(cover.get(), &CoverPicture::popupAsked, [&](const QPoint& at) { popups << at; });
    cover->setCaption(QStringLiteral("Künstler"));

    click(imgV2, Qt::RightButton, QEvent::MouseButtonPress);
    EXPECT_EQ(popups.size(), 1);
    // The right button only emits the signal; no enlargement window is created for it.
    EXPECT_EQ(cover->bildWindow(), nullptr);

    main.show();
    click(imgV2, Qt::LeftButton);
    // QPointer turns null when the window is destroyed, which lets the check after the closing
    // click tell deletion from mere hiding.
    QPointer<frmBild> bild = cover->bildWindow();
    ASSERT_TRUE(bild);
    EXPECT_TRUE(bild->isVisible());
    EXPECT_EQ(bild->windowTitle(), QStringLiteral("Künstler"));
    EXPECT_EQ(bild->size(), cover->picture().size());
    // At 15 twips to the pixel (1440 per inch, 96 pixels per inch) 500 twips are 33.3, cut to 33.
    EXPECT_EQ(bild->pos().y(), main.frameGeometry().top() + 33); // 500 twips below the main window's top

    click(bild->Image1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(bild);
    // With the first window gone, another click has to build a new one.
    click(imgV2, Qt::LeftButton);
    EXPECT_TRUE(cover->bildWindow() && cover->bildWindow()->isVisible());
}

// One factor serves both sides, the smaller of the two ratios and never above 1. 1000x3000 in
// 1000x800 gives 800/3000, so the width 266.7 is cut to 266. 5000x1 in 100x100 would leave a
// height of 0.02, which is raised to 1 so that the picture does not vanish.
TEST(CoverEnlargement, ScaledDownOnlyWhereTheScreenIsSmaller)
{
    struct Case {
        QSize natural, available, expected;
    } cases[] = {
        {{200, 100}, {1000, 800}, {200, 100}},
        {{2000, 1000}, {1000, 800}, {1000, 500}},
        {{1000, 3000}, {1000, 800}, {266, 800}},
        {{5000, 1}, {100, 100}, {100, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittedPictureSize(c.natural, c.available), c.expected) << c.natural.width();
}

// In "../../x" each ".." and each slash ends up as one underscore, hence four before the x. A
// leading dot, control characters and characters such as colon or asterisk are replaced too. A
// blank artist gives an empty name, without even the extension.
TEST(CoverFileName, ArtistIsMadeSafeInsideTheFolder)
{
    struct Case {
        const char* artist;
        const char* expected;
    } cases[] = {
        {"Die Ärzte", "Die Ärzte.jpg"},
        {"../../x", "____x.jpg"},
        {"AC/DC", "AC_DC.jpg"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.jpg"},
        {"line\nbreak\t", "line_break_.jpg"},
        {".hidden", "_hidden.jpg"},
        {"  ", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proposedCoverFileName(QString::fromUtf8(c.artist)), QString::fromUtf8(c.expected)) << c.artist;

    Config settings;
    useFreshDataFolder(settings);
    const QString folder = coverSaveFolder(settings.DataFolder);
    const QFileInfo proposed(folder + proposedCoverFileName(QStringLiteral("../../x")));
    // cleanPath resolves any ".." that survived, so a name climbing out of the folder would make
    // the two paths differ.
    EXPECT_EQ(QDir::cleanPath(proposed.absolutePath()) + QLatin1Char('/'), QDir::cleanPath(folder) + QLatin1Char('/'));
}

TEST_F(CoverTest, SavedCoverIsARealJpegAndReplacesAFileOnlyWhenTheUserSaysSo)
{
    // Stands in for the dialogs: it answers from the queues fileNames and buttons and records each
    // request in asked. With no file name queued, the save dialog counts as cancelled.
    FakeSeams seams;
    analyse("mit.mp3", makeJpeg(40, 30));
    cover->updatePictures();
    cover->setCaption(QStringLiteral("../../x"));

    // Cancelled: nothing written, but the folder is there.
    cover->BildSpeichern_Click();
    ASSERT_EQ(seams.dialogs.asked.size(), 1);
    EXPECT_EQ(seams.dialogs.asked[0].title, QStringLiteral("Bild speichern"));
    EXPECT_TRUE(QDir(coverSaveFolder(settings.DataFolder)).exists());
    EXPECT_TRUE(QDir(coverSaveFolder(settings.DataFolder)).isEmpty());

    // Written beside the window: a disk that holds the flush holds no window.
    const QString target = coverSaveFolder(settings.DataFolder) + QStringLiteral("cover.jpg");
    seams.dialogs.fileNames = {target};
    {
        HeldFlush disk;
        cover->BildSpeichern_Click();
        ASSERT_TRUE(disk.waitForAFlush());
        // The click has already returned while the flush is held, and the target does not appear
        // until the data is flushed. The block must end before the file can be read below.
        EXPECT_FALSE(QFile::exists(target));
    }
    QImageReader reader(target);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.read().size(), QSize(40, 30));

    // An existing file: the dialog asks; "Nein" goes back to it and keeps the file, "Ja" replaces it.
    QFile::resize(target, 0);
    // Cleared so that the counts and indexes below cover this save only.
    seams.dialogs.asked.clear();
    seams.dialogs.fileNames = {target};
    seams.dialogs.buttons = {QMessageBox::No};
    cover->BildSpeichern_Click();
    // Waiting even after "Nein" gives a mistaken write time to land before the size is checked;
    // the file was cut to 0 bytes, so any replacement would show.
    ASSERT_TRUE(waitForWritesBeside(kGenerousWait));
    EXPECT_EQ(QFileInfo(target).size(), 0);
    // Dialog, question, dialog again: the only queued name is used up by then, so the second
    // dialog is cancelled and ends the loop.
    ASSERT_EQ(seams.dialogs.asked.size(), 3);
    EXPECT_EQ(seams.dialogs.asked[1].kind, QStringLiteral("overwriteQuestion"));
    EXPECT_EQ(seams.dialogs.asked[2].kind, QStringLiteral("saveFileName"));
    seams.dialogs.fileNames = {target};
    seams.dialogs.buttons = {QMessageBox::Yes};
    cover->BildSpeichern_Click();
    ASSERT_TRUE(waitForWritesBeside(kGenerousWait));
    EXPECT_EQ(QImageReader(target).read().size(), QSize(40, 30));
}

TEST(CoverFile, FormatFollowsTheName)
{
    QTemporaryDir dir;
    QImage picture(8, 6, QImage::Format_ARGB32);
    // JPEG has no alpha channel, so a fully transparent picture shows which background the writer
    // puts underneath.
    picture.fill(Qt::transparent);
    // True here means the write was accepted, not finished; the file may be read only after
    // waitForWritesBeside().
    ASSERT_TRUE(writeCoverFile(picture, dir.filePath("a.jpg")));
    ASSERT_TRUE(waitForWritesBeside(kGenerousWait));
    EXPECT_EQ(QImageReader(dir.filePath("a.jpg")).format(), QByteArray("jpeg"));
    // Transparent parts come out white rather than black.
    EXPECT_EQ(QImage(dir.filePath("a.jpg")).pixelColor(3, 3).lightness(), 255);
    ASSERT_TRUE(writeCoverFile(picture, dir.filePath("b.png")));
    ASSERT_TRUE(waitForWritesBeside(kGenerousWait));
    EXPECT_EQ(QImageReader(dir.filePath("b.png")).format(), QByteArray("png"));
    ASSERT_TRUE(writeCoverFile(picture, dir.filePath("c.txt")));
    ASSERT_TRUE(waitForWritesBeside(kGenerousWait));
    // An extension that is no picture format is kept and .jpg added behind it, so c.txt becomes
    // c.txt.jpg.
    EXPECT_EQ(QImageReader(dir.filePath("c.txt.jpg")).format(), QByteArray("jpeg"));
    EXPECT_FALSE(QFile::exists(dir.filePath("c.txt")));
}

// A picture that does not fit keeps the earlier file of its name byte for byte, and nothing beside it; the failure
// is named.
TEST(CoverFile, AFullDiskKeepsTheEarlierFile)
{
    FullDisk disk({}, 512);
    FULL_DISK_OR_SKIP(disk);
    QImage noise(128, 128, QImage::Format_RGB32); // no encoding makes it small
    // The fixed seed gives the same noise, and so the same file size, in each run.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate());
    const QString path = disk.path() + "/cover.png";
    const QByteArray earlier("an earlier picture");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    for (const SpaceLeft left : {SpaceLeft::Nothing, SpaceLeft::ALittle}) {
        SCOPED_TRACE(spaceLeftName(left));
        disk.fill(bytesLeft(left));
        // Empties the list of failures first, so that the single entry expected below belongs to
        // this round.
        takeFailedWrites();
        // Still true on a full disk: the failure comes up later, in the background write, and is
        // reported through takeFailedWrites().
        ASSERT_TRUE(writeCoverFile(noise, path));
        ASSERT_TRUE(waitForWritesBeside(kGenerousWait));
        const QList<FailedWrite> failed = takeFailedWrites();
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0].path, path);
        disk.release();
        EXPECT_EQ(readAll(path), earlier);
        // Hidden files are listed as well, so a leftover temporary file with a leading dot would
        // be noticed.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"cover.png"});
    }
    // With the space released the same picture goes through, which shows that the lack of room
    // caused the failures.
    ASSERT_TRUE(writeCoverFile(noise, path));
    ASSERT_TRUE(waitForWritesBeside(kGenerousWait));
    EXPECT_EQ(QImage(path).size(), noise.size());
}

TEST_F(CoverTest, CopyPutsThePictureOnTheClipboard)
{
    analyse("mit.mp3", makeJpeg(40, 30));
    cover->updatePictures();
    cover->BildKopieren_Click();
    // The clipboard gets the picture in its natural size, not as stretched by the 97x97 label.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(40, 30));
}

} // namespace
} // namespace sonavi::test
