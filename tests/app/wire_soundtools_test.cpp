#include "mainwindow_fixture.h"

#include "archive/archivecommands.h"
#include "app/MenuControls.h"
#include "soundtools/frmGain.h"
#include "soundtools/frmKonvertieren.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

using namespace sonavi;
using namespace sonavi::test;

// The converter item opens the converter; the ripper waits for its window; the version query is built; the
// archive's loudness command opens the loudness window.
TEST_F(MainWindowTest, SoundToolsAnswerTheProgramMenuAndTheArchive)
{
    load();
    MenuControls& menus = *form->menuControls();
    EXPECT_TRUE(menus.unbuilt().contains(menus.XSONAVI[0]));
    EXPECT_FALSE(menus.unbuilt().contains(menus.XSONAVI[4]));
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
