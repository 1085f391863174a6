// What a drive holds (no disc, an unreadable one, a readable one), disc images as drives, and the ripper
// window over a disc whose table of contents cannot be read.
#include "ripper_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>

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
    };
    for (const Case& c : cases) {
        const audio::CdDisc disc = audio::CdDrive(c.source, {}).readDisc();
        EXPECT_EQ(disc.state, c.state) << c.source.toStdString();
        EXPECT_EQ(disc.toc ? disc.toc->trackCount() : 0, c.tracks) << c.source.toStdString();
    }
    QFile::remove(dir.filePath("disc.bin"));
    EXPECT_EQ(audio::CdDrive(cue, {}).readDisc().state, CdDiscState::Unreadable) << "its sectors are gone";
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

TEST_F(RipperWindowTest, AnImageShowsItsNameAndNoDriveFigures)
{
    drives_.emplace(audio::cdImageDrives(makeCdImage(dir.path(), {{75}, {75}})));
    window = std::make_unique<frmCDRipper>(state, settings);
    EXPECT_EQ(window->cmbCDDrives->itemText(0), dir.filePath("disc.cue") + ": disc.cue  Mit CDDB-Unterstützung");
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
    for (int tick = 0; tick < 3; ++tick)
        window->tmrPlaybackPosition_Timer();
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"Kann CD nicht auslesen."});
    EXPECT_EQ(status(), "CD-Laufwerk bereit");
    EXPECT_TRUE(window->tracks.tracks().isEmpty());
    EXPECT_TRUE(window->cmdButton[0]->isEnabled());

    // Another disc that cannot be read: the tray was open in between.
    drive->open = true;
    window->tmrPlaybackPosition_Timer();
    drive->open = false;
    window->tmrPlaybackPosition_Timer();
    EXPECT_EQ(fakes.dialogs.texts().size(), 2);
}

} // namespace
} // namespace sonavi::test
