// What a drive holds (no disc, an unreadable one, a readable one), disc images as drives, and the ripper
// window over a disc whose table of contents cannot be read.
#include "ripper_fixture.h"
#include "core/regularfile.h"
#include "support/pipewatch.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sonavi::test {
namespace {

using audio::CdDiscState;

TEST(CdDriveTest, TellsAnEmptyDriveFromAnUnreadableDisc)
{
    QTemporaryDir dir;
    const QString cue = makeCdImage(dir.path(), {{75}, {40, false}});
    QFile iso(dir.filePath("daten.iso"));
    ASSERT_TRUE(iso.open(QIODevice::WriteOnly));
    iso.write(QByteArray(2048 * 300, '\0'));
    iso.close();
    QFile garbage(dir.filePath("kaputt.cue"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("kein CUE-Blatt\n");
    garbage.close();
    // A BIN without a CUE of its name: libcdio reports an error, which must not end the program.
    QFile::copy(dir.filePath("disc.bin"), dir.filePath("einsam.bin"));

    struct Case {
        QString source;
        CdDiscState state;
        int tracks;
    };
    const QList<Case> cases {
        {cue, CdDiscState::Ready, 2},
        {iso.fileName(), CdDiscState::Ready, 1},
        {dir.filePath("fehlt.cue"), CdDiscState::NoDisc, 0},
        {garbage.fileName(), CdDiscState::Unreadable, 0},
        {dir.filePath("disc.bin"), CdDiscState::Ready, 2},
        {dir.filePath("einsam.bin"), CdDiscState::Unreadable, 0},
    };
    for (const Case& c : cases) {
        const audio::CdDisc disc = audio::CdDrive(c.source, {}).readDisc();
        EXPECT_EQ(disc.state, c.state) << c.source.toStdString();
        EXPECT_EQ(disc.toc ? disc.toc->trackCount() : 0, c.tracks) << c.source.toStdString();
    }
    QFile::remove(dir.filePath("disc.bin"));
    EXPECT_EQ(audio::CdDrive(cue, {}).readDisc().state, CdDiscState::Unreadable) << "its sectors are gone";
}

// Sheets name their files relative to their own folder, whatever the current folder is; a TOC's strings that
// are no file names stay as they are.
TEST(CdDriveTest, SheetsFindTheirFilesBesideThem)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("mit Blank"));
    const QString cue = makeCdImage(dir.filePath("mit Blank"), {{75}, {75}});
    QFile toc(dir.filePath("mit Blank/disc.toc"));
    ASSERT_TRUE(toc.open(QIODevice::WriteOnly));
    toc.write("// FILE \"nirgends.bin\"\nCD_DA\n"
              "CD_TEXT {\n  LANGUAGE_MAP { 0 : EN }\n  LANGUAGE 0 { TITLE \"FILE \\\"x.bin\\\"\" PERFORMER \"Band\" }\n}\n"
              "TRACK AUDIO\nFILE \"disc.bin\" 0 00:01:00\nTRACK AUDIO\nAUDIOFILE \"disc.bin\" 00:01:00 00:01:00\n");
    toc.close();

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    for (const QString& sheet : {cue, toc.fileName()}) {
        const audio::CdDrive drive(sheet, {});
        const audio::CdDisc disc = drive.readDisc();
        EXPECT_EQ(disc.state, CdDiscState::Ready) << sheet.toStdString();
        EXPECT_EQ(disc.toc ? disc.toc->trackCount() : 0, 2) << sheet.toStdString();
        ASSERT_TRUE(audio::InitOffline(0));
        const audio::Handle h = audio::StreamCreateCd(drive, 1, audio::kStreamDecode);
        EXPECT_EQ(audio::StreamGetLength(h), 75 * 2352) << sheet.toStdString();
        audio::StreamFree(h);
        audio::Free();
    }
    QDir::setCurrent(before);
}

// A sheet's FILE entry names its BIN, whatever the sheet is called: from the sheet's folder, through "..", or by
// its whole path. A sheet naming a BIN that is not there is a disc that cannot be read.
TEST(CdDriveTest, SheetsReadTheBinTheirFileEntryNames)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("Blätter"));
    makeCdImage(dir.path(), {{75}, {40}});
    ASSERT_TRUE(QFile::rename(dir.filePath("disc.bin"), dir.filePath("a-three.bin")));
    QFile::remove(dir.filePath("disc.cue"));
    const QByteArray tracks = "  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    INDEX 01 00:01:00\r\n";
    const auto sheet = [&](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    const struct {
        QString sheet;
        CdDiscState state;
    } cases[] = {
        {sheet("Album.cue", "FILE \"a-three.bin\" BINARY\r\n" + tracks), CdDiscState::Ready},
        {sheet("Blätter/Album.cue", "REM x\nFILE \"../a-three.bin\" BINARY\n" + tracks), CdDiscState::Ready},
        {sheet("ganz.cue", "FILE \"" + QFile::encodeName(dir.filePath("a-three.bin")) + "\" BINARY\n" + tracks),
         CdDiscState::Ready},
        {sheet("ohne.cue", "FILE a-three.bin BINARY\n" + tracks), CdDiscState::Ready},
        {sheet("tabs.cue", "FILE\ta-three.bin\tBINARY\n" + tracks), CdDiscState::Ready},
        {sheet("fehlt.cue", "FILE \"b-four.bin\" BINARY\n" + tracks), CdDiscState::Unreadable},
        {sheet("Album.toc", "CD_DA\nTRACK AUDIO\nFILE \"a-three.bin\" 0 00:01:00\nTRACK AUDIO\n"
                            "FILE \"a-three.bin\" 00:01:00 00:00:40\n"),
         CdDiscState::Ready},
        {sheet("Blätter/Album.toc", "CD_DA\nTRACK AUDIO\nFILE \"../a-three.bin\" 0 00:01:00\nTRACK AUDIO\n"
                                    "FILE \"../a-three.bin\" 00:01:00 00:00:40\n"),
         CdDiscState::Ready},
    };
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    ASSERT_TRUE(audio::InitOffline(0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet.toStdString());
        const audio::CdDrive drive(c.sheet, {});
        const audio::CdDisc disc = drive.readDisc();
        EXPECT_EQ(disc.state, c.state);
        if (c.state != CdDiscState::Ready || !disc.toc)
            continue;
        EXPECT_EQ(disc.toc->trackLba, QList<int>({0, 75}));
        EXPECT_EQ(disc.toc->leadoutLba, 115);
        const audio::Handle h = audio::StreamCreateCd(drive, 1, audio::kStreamDecode);
        QByteArray pcm(40 * 2352, '\0');
        EXPECT_EQ(audio::ChannelGetData(h, pcm.data(), quint32(pcm.size())), pcm.size());
        EXPECT_EQ(reinterpret_cast<const qint16*>(pcm.constData())[2 * 5], cdSample(1, 5));
        audio::StreamFree(h);
    }
    audio::Free();
    QDir::setCurrent(before);
    EXPECT_TRUE(QFile::exists(dir.filePath("a-three.bin")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 7) << "nothing is written beside the sheets";
}

// A drive over a sheet whose BIN has another name goes with its folder, also where its end comes on the window's
// thread (the program's end): the folder's link to the BIN goes as a link, and nothing looks at the BIN through it
// (a share whose server is gone would hold that look). The BIN stays.
TEST(CdDriveTest, ADrivesEndRemovesItsFolderWithoutALookAtTheBin)
{
    QTemporaryDir dir;
    makeCdImage(dir.path(), {{75}});
    ASSERT_TRUE(QFile::rename(dir.filePath("disc.bin"), dir.filePath("anders.bin")));
    QFile sheet(dir.filePath("disc.cue"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly | QIODevice::Truncate));
    sheet.write("FILE \"anders.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    sheet.close();
    auto drive = std::make_unique<audio::CdDrive>(sheet.fileName(), QString());
    const QString folder = QFileInfo(drive->cdioSource()).absolutePath();
    ASSERT_TRUE(folder.contains("/sonavi-cue-")) << folder.toStdString();
    bool ended = false;
    QTimer::singleShot(0, [&] {
        drive.reset();
        ended = true;
    });
    ASSERT_TRUE(processEventsUntil([&ended] { return ended; }));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFile::exists(dir.filePath("anders.bin")));
}

// A track that starts before the disc or after its lead-out (an INDEX line that cannot be read) makes no disc
// that can be read.
TEST(CdDriveTest, ATrackOutsideTheDiscIsNoReadableDisc)
{
    QTemporaryDir dir;
    makeCdImage(dir.path(), {{75}, {40}});
    const QByteArray head = "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 ";
    const QByteArray second = "\n  TRACK 02 AUDIO\n    INDEX 01 ";
    const struct {
        const char* what;
        QByteArray sheet;
        CdDiscState state;
    } cases[] = {
        {"whole", head + "00:00:00" + second + "00:01:00\n", CdDiscState::Ready},
        {"the second INDEX's time ends in NUL bytes (-1)", head + "00:00:00" + second + "00:01:" + QByteArray(4, '\0'),
         CdDiscState::Unreadable},
        {"the second track's INDEX line is NUL bytes (-150)",
         head + "00:00:00\n  TRACK 02 AUDIO\n    " + QByteArray(8, '\0'), CdDiscState::Unreadable},
        {"a track past the lead-out", head + "00:00:00" + second + "00:09:00\n", CdDiscState::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile cue(dir.filePath("disc.cue"));
        ASSERT_TRUE(cue.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cue.write(c.sheet);
        cue.close();
        const audio::CdDisc disc = audio::CdDrive(cue.fileName(), {}).readDisc();
        EXPECT_EQ(disc.state, c.state);
        if (disc.toc)
            EXPECT_EQ(disc.toc->trackLba, QList<int>({0, 75}));
    }
}

// Sheets that are named pipes, sheets that name one or a device, and a BIN whose sheet is one: no reader waits on
// them, and the drive holds a disc that cannot be read.
TEST(CdDriveTest, PipesAndDevicesAreNoImageFiles)
{
    QTemporaryDir dir;
    makeCdImage(dir.path(), {{75}});
    const auto fifo = [&](const QString& name) {
        EXPECT_EQ(::mkfifo(QFile::encodeName(dir.filePath(name)).constData(), 0600), 0);
        return dir.filePath(name);
    };
    const auto sheet = [&](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    const QByteArray track = "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    const QStringList pipes {fifo("rohr.cue"), fifo("rohr.toc"), fifo("rohr.iso"), fifo("rohr.bin"),
                             fifo("daten.bin"), fifo("gleich.bin"), fifo("einzeln.cue")};
    sheet("einzeln.bin", QByteArray(2352 * 75, '\0'));
    const QStringList sources {
        pipes[0], pipes[1], pipes[2], pipes[3],
        sheet("nennt.cue", "FILE \"daten.bin\" BINARY\n" + track),
        sheet("gleich.cue", "FILE \"gleich.bin\" BINARY\n" + track),
        sheet("nennt.toc", "CD_DA\nTRACK AUDIO\nFILE \"daten.bin\" 0 00:01:00\n"),
        sheet("geraet.cue", "FILE \"/dev/null\" BINARY\n" + track),
        dir.filePath("einzeln.bin"),
    };
    PipeWatch watch(pipes);
    ASSERT_TRUE(audio::InitOffline(0));
    for (const QString& source : sources) {
        SCOPED_TRACE(source.toStdString());
        const audio::CdDrive drive(source, {});
        EXPECT_FALSE(drive.filesReadable());
        EXPECT_EQ(drive.readDisc().state, CdDiscState::Unreadable);
        EXPECT_EQ(audio::StreamCreateCd(drive, 0, audio::kStreamDecode), 0u);
    }
    audio::Free();
    EXPECT_EQ(watch.stop(), QStringList()) << "opened and waited on";
}

// The watch above: a reader that looks at a pipe without waiting, however often, is none that waits; one that
// waits is freed and noted.
TEST(CdDriveTest, ThePipeWatchNotesOnlyAReaderThatWaits)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("rohr.cue");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    {
        PipeWatch watch({pipe});
        for (int look = 0; look < 20000; ++look)
            ASSERT_EQ(core::openRegularFile(QFile::encodeName(pipe).constData()), -1);
        EXPECT_EQ(watch.stop(), QStringList());
    }
    PipeWatch watch({pipe}, std::chrono::milliseconds(100));
    std::thread reader([&] { ::close(::open(QFile::encodeName(pipe).constData(), O_RDONLY)); });
    reader.join();
    EXPECT_EQ(watch.stop(), QStringList {pipe});
}

// Relative entries of SONAVI_CD_IMAGES name files from the folder the program was started in, also after the
// program has moved to its own folder.
TEST(CdDriveTest, RelativeImagesCountFromTheStartFolder)
{
    QTemporaryDir dir;
    const QString cue = makeCdImage(dir.path(), {{75}});
    const QString before = QDir::currentPath();
    const QByteArray images = qgetenv("SONAVI_CD_IMAGES");
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    qputenv("SONAVI_CD_IMAGES", "disc.cue:" + QFile::encodeName(dir.filePath("fehlt.iso")));
    audio::anchorCdImages();
    QDir::setCurrent(QDir::tempPath());
    const audio::CdDriveList drives = audio::cdImageDrives(qEnvironmentVariable("SONAVI_CD_IMAGES"));
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0]->source(), cue);
    EXPECT_EQ(drives[0]->readDisc().state, CdDiscState::Ready);
    EXPECT_EQ(drives[1]->source(), dir.filePath("fehlt.iso"));
    QDir::setCurrent(before);
    qputenv("SONAVI_CD_IMAGES", images);
}

TEST(CdDriveTest, ImagesAreDrivesWithoutDoorOrFigures)
{
    QTemporaryDir dir;
    const QString cue = makeCdImage(dir.path(), {{75}});
    const audio::CdDriveList drives = audio::cdImageDrives(cue + "::" + dir.filePath("fehlt.iso"));
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0]->source(), cue);
    EXPECT_EQ(drives[0]->description(), "disc.cue");
    EXPECT_EQ(drives[1]->description(), "fehlt.iso");
    for (const auto& drive : drives) {
        EXPECT_TRUE(drive->isImage());
        const audio::CdDriveInfo info = drive->info();
        EXPECT_FALSE(info.canOpen || info.canLock || info.maxReadSpeed || info.cacheSize);
        EXPECT_EQ(drive->trayStatus(), -1);
        EXPECT_FALSE(drive->eject());
        EXPECT_FALSE(drive->setDoorLocked(true));
    }

    // The image plays as a disc does.
    ASSERT_TRUE(audio::InitOffline(0));
    const audio::Handle h = audio::StreamCreateCd(*drives[0], 0, audio::kStreamDecode);
    EXPECT_EQ(audio::StreamGetLength(h), 75 * 2352);
    audio::StreamFree(h);
    audio::Free();
}

// The machine's drives with the images named in SONAVI_CD_IMAGES: the window opens as from the menu (an event) and
// lists them, reading the images' sheets, beside itself.
TEST_F(RipperWindowTest, AnImageShowsItsNameAndNoDriveFigures)
{
    const QByteArray images = qgetenv("SONAVI_CD_IMAGES");
    qputenv("SONAVI_CD_IMAGES", makeCdImage(dir.path(), {{75}, {75}}).toUtf8());
    QTimer::singleShot(0, [this] { window = std::make_unique<frmCDRipper>(state, settings, ripFolder); });
    ASSERT_TRUE(processEventsUntil([this] { return window && !window->reading(); }));
    qputenv("SONAVI_CD_IMAGES", images);
    ASSERT_GE(window->cmbCDDrives->count(), 1);
    window->cmbCDDrives->setCurrentIndex(window->cmbCDDrives->count() - 1); // the machine's own drives come first
    window->cmbCDDrives_Click();
    ASSERT_TRUE(ripperRead(*window));
    EXPECT_EQ(window->cmbCDDrives->currentText(), dir.filePath("disc.cue") + ": disc.cue  Mit CDDB-Unterstützung");
    EXPECT_EQ(window->tracks.tracks().size(), 2);
    EXPECT_EQ(window->lblMaxReadSpeed->text(), "");
    EXPECT_EQ(window->lblCacheSize->text(), "");
    EXPECT_FALSE(window->cmdButton[5]->isEnabled());
    EXPECT_FALSE(window->cmdButton[6]->isEnabled());
}

TEST_F(RipperWindowTest, AnUnreadableDiscSaysSoOnceAndLeavesTheDriveReady)
{
    open({{75}});
    QFile::remove(dir.filePath("disc.bin"));
    window->RipperCdEinlesen();
    ASSERT_TRUE(ripperRead(*window));
    for (int tick = 0; tick < 3; ++tick)
        window->tmrPlaybackPosition_Timer();
        ASSERT_TRUE(ripperRead(*window));
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"Kann CD nicht auslesen."});
    EXPECT_EQ(status(), "CD-Laufwerk bereit");
    EXPECT_TRUE(window->tracks.tracks().isEmpty());
    EXPECT_TRUE(window->cmdButton[0]->isEnabled());

    // Another disc that cannot be read: the tray was open in between.
    drive->open = true;
    window->tmrPlaybackPosition_Timer();
    ASSERT_TRUE(ripperRead(*window));
    drive->open = false;
    window->tmrPlaybackPosition_Timer();
    ASSERT_TRUE(ripperRead(*window));
    EXPECT_EQ(fakes.dialogs.texts().size(), 2);
}

// The real message box: while it is open the window's 50 ms timer reads the empty drive again.
TEST_F(RipperWindowTest, TheUnreadableMessageIsOneBoxWhileItIsOpen)
{
    open({{75}});
    QFile::remove(dir.filePath("disc.bin"));
    seams().dialogs = fakes.previous().dialogs;
    int most = 0;
    int ticksShown = 0;
    QString text;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QList<QMessageBox*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                boxes << box;
        most = std::max(most, int(boxes.size()));
        if (!boxes.isEmpty())
            text = boxes.first()->text();
        // Open long enough for several of the window's ticks, then closed as the user would.
        if (!boxes.isEmpty() && ++ticksShown >= 8)
            for (QMessageBox* box : boxes)
                box->reject();
    });
    watch.start(50);
    window->RipperCdEinlesen();
    ASSERT_TRUE(ripperRead(*window));
    watch.stop();
    EXPECT_GE(ticksShown, 8);
    EXPECT_EQ(most, 1);
    EXPECT_EQ(text, "Kann CD nicht auslesen.");
    EXPECT_EQ(status(), "CD-Laufwerk bereit");
}

} // namespace
} // namespace sonavi::test
