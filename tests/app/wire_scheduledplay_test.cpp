/*
 * Drives the scheduled-play runner inside the loaded main window. One test resizes the window and
 * watches whether the runner's timer is active. The others call its timer routine directly, first
 * while a pre-listen fade or a playlist check is under way and then after it, to see the restore
 * held back and carried out.
 */
#include "mainwindow_fixture.h"

#include "app/ShellControls.h"
#include "automation/terminplayrunner.h"
#include "core/appinfo.h"
#include "core/twips.h"
#include "decks/ScanControls.h"

#include <QTimer>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// The scheduled-play runner on the main window: its timer follows the layout, and its restore step leaves
// alone what another routine is changing at that moment.
class ScheduledPlayWiring : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        load();
        runner = form->findChild<TerminPlayRunner*>(QStringLiteral("TerminPlayRunner"));
        ASSERT_TRUE(runner);
        // Stopped so that a restore happens just when a test calls Timer6_Timer() itself.
        runner->Timer6()->stop();
    }
    // Asks the audio channel, not the player object, for the volume that is in force. The result
    // stays -1 if nothing is written to it.
    int volume(int deck)
    {
        int v = -1;
        audio::ChannelGetAttributes(player(deck).Stream(), nullptr, &v, nullptr);
        return v;
    }

    TerminPlayRunner* runner = nullptr;
};

TEST_F(ScheduledPlayWiring, TheTimerRunsInTheWideLayoutOnly)
{
    form->show();
    QCoreApplication::processEvents();
    // The widths go up and down so that both starting and stopping are seen. 14850 twips already
    // counts as wide, 13000 does not.
    const struct {
        double width;
        bool runs;
    } cases[] = {{12000, false}, {16000, true}, {13000, false}, {14850, true}};
    for (const auto& c : cases) {
        form->resize(twipsToPixels(c.width), twipsToPixels(8000));
        QCoreApplication::processEvents();
        EXPECT_EQ(runner->Timer6()->isActive(), c.runs) << c.width;
    }
}

TEST_F(ScheduledPlayWiring, TheRestoreLeavesTheVolumesAloneDuringAPreListenFade)
{
    player(1).load(makeTitle());
    player(2).load(makeTitle());
    mix().setCrossfader(0);
    ScanControls& scan = *form->scanControls();
    // Sets up a running fade by hand. The uneven volumes 40 and 70 would both become 100 if the
    // restore stepped in.
    scan.PreListenTarget = QStringLiteral("player1");
    scan.PreListenFadeStep = 60;
    player(1).setVolume(40);
    player(2).setVolume(70);
    scan.Timer7->start();
    runner->Timer6_Timer();
    EXPECT_EQ(volume(1), 40);
    EXPECT_EQ(volume(2), 70);

    scan.Timer7->stop();
    scan.PreListenFadeStep = 0;
    runner->Timer6_Timer();
    EXPECT_EQ(volume(1), 100);
    EXPECT_EQ(volume(2), 100);
}

TEST_F(ScheduledPlayWiring, TheRestoreLeavesTheCaptionAloneWhileTheCheckShowsItsProgress)
{
    const QString progress = QStringLiteral("Wiedergabeliste prüfen, bitte warten...");
    form->playlistControls()->checkRunning = true;
    form->setWindowTitle(progress);
    runner->Timer6_Timer();
    EXPECT_EQ(form->windowTitle(), progress);

    form->playlistControls()->checkRunning = false;
    runner->Timer6_Timer();
    EXPECT_EQ(form->windowTitle(), programName());
}

} // namespace
