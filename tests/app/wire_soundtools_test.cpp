#include "mainwindow_fixture.h"

#include "archive/archivecommands.h"
#include "app/MenuControls.h"
#include "cd/AudioCdPlayer.h"
#include "cd/CdState.h"
#include "cd/frmCDRipper.h"
#include "soundtools/frmGain.h"
#include "soundtools/frmKonvertieren.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

using namespace sonavi;
using namespace sonavi::test;

// The converter item opens the converter; the ripper item opens the ripper over the main window; the version
// query is built; the archive's loudness command opens the loudness window.
TEST_F(MainWindowTest, SoundToolsAnswerTheProgramMenuAndTheArchive)
{
    load();
    MenuControls& menus = *form->menuControls();
    EXPECT_FALSE(menus.unbuilt().contains(menus.XSONAVI[0]));
    EXPECT_FALSE(menus.unbuilt().contains(menus.XSONAVI[4]));
    form->audioCdPlayer()->state.setDriveSource([] { return audio::CdDriveList {}; });
    menus.XSONAVI[0]->trigger();
    auto* ripper = form->findChild<frmCDRipper*>();
    ASSERT_NE(ripper, nullptr);
    EXPECT_TRUE(ripper->isVisible());
    EXPECT_EQ(ripper->windowModality(), Qt::WindowModal);
    EXPECT_EQ(fakes.dialogs.texts().last(), QStringLiteral("Kein CD-Laufwerk gefunden"));
    ripper->close();

    ASSERT_TRUE(menus.XSONAVI[2]->isEnabled());
    menus.XSONAVI[2]->trigger();
    auto* converter = form->findChild<frmKonvertieren*>();
    ASSERT_NE(converter, nullptr);
    EXPECT_TRUE(converter->isVisible());

    auto* archive = form->findChild<ArchiveCommands*>();
    ASSERT_NE(archive, nullptr);
    emit archive->loudnessWindowRequested(QStringLiteral("/music/a.mp3"), QStringLiteral("/usr/bin/mp3gain"));
    auto* gain = form->findChild<frmGain*>();
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->lblQuellPfad->text(), QStringLiteral("/music/a.mp3"));
}
