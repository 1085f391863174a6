#include "mainwindow_fixture.h"

#include "app/MenuControls.h"
#include "app/openwindows.h"
#include "app/keyboardcontrol.h"
#include "automation/terminplayrunner.h"
#include "platform/audio/capture.h"
#include "soundtools/frmRecTest.h"
#include "soundtools/frmSample.h"
#include "soundtools/frmSampleEinstellungen.h"
#include "soundtools/samplepads.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

using namespace sonavi;
using namespace sonavi::test;

// The menu opens the sampler, "E" its editor and closing the editor brings the sampler back; the number keys
// play the pads through the same table, duck the audible deck and hold off scheduled play's restore.
TEST_F(MainWindowTest, PadsAnswerTheMenuTheKeysAndScheduledPlay)
{
    load();
    const QString title = makeTitle();
    writePadFile(testSettings().DataFolder + QStringLiteral("/sample.dll"), {{QStringLiteral("Ton"), title}});
    ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));
    MenuControls& menus = *form->menuControls();
    EXPECT_FALSE(menus.unbuilt().contains(menus.SampleAnzeigen));
    EXPECT_FALSE(menus.unbuilt().contains(menus.RekorderAnzeigen));

    menus.SampleAnzeigen->trigger();
    auto* sampler = form->findChild<frmSample*>();
    ASSERT_NE(sampler, nullptr);
    EXPECT_TRUE(sampler->isVisible());
    EXPECT_TRUE(menus.SampleAnzeigen->isChecked());
    EXPECT_TRUE(sampler->cmdSample[1]->isEnabled());
    sampler->Command2->click();
    EXPECT_FALSE(sampler->isVisible());
    auto* editor = form->findChild<frmSampleEinstellungen*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    editor->close();
    EXPECT_TRUE(sampler->isVisible());

    // Key 1 with the crossfader at -40: deck 1 is pulled down to 50, the caption names the pad.
    ASSERT_NE(player(1).load(title), 0u);
    mix().setCrossfader(-40);
    auto* runner = form->findChild<TerminPlayRunner*>();
    ASSERT_NE(runner, nullptr);
    int restores = 0;
    QObject::connect(runner, &TerminPlayRunner::decksRestored, [&restores] { ++restores; });
    auto* keys = form->findChild<KeyboardControl*>();
    ASSERT_NE(keys, nullptr);
    keys->playPad(1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Name des Sampler: Ton"));
    int volume = -1;
    audio::ChannelGetAttributes(player(1).Stream(), nullptr, &volume, nullptr);
    EXPECT_EQ(volume, 50);
    runner->Timer6_Timer();
    EXPECT_EQ(restores, 0) << "a sounding pad holds the restore off";
    keys->stopPadSample();
    audio::ChannelGetAttributes(player(1).Stream(), nullptr, &volume, nullptr);
    EXPECT_EQ(volume, 100);
    runner->Timer6_Timer();
    EXPECT_EQ(restores, 1);

    // "X" closes the sampler and clears the menu's mark.
    sampler->Command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->findChild<frmSample*>(), nullptr);
    EXPECT_FALSE(menus.SampleAnzeigen->isChecked());
}

namespace {
class PadsWiringSilentInput final : public audio::CaptureDevice {
public:
    bool open(int, Sink) override { return true; }
    bool start() override { return true; }
    void stop() override {}
};
} // namespace

// "Rekorder anzeigen" opens the recorder once; without a recording device it says so and the program goes on.
TEST_F(MainWindowTest, RecorderOpensFromTheMenuOrReportsAMissingDevice)
{
    load();
    MenuControls& menus = *form->menuControls();
    {
        form->windows().recorderDevices.capture = [] { return std::unique_ptr<audio::CaptureDevice>(); };
        fakes.dialogs.asked.clear(); // the loading's own messages
        menus.RekorderAnzeigen->trigger();
        EXPECT_EQ(form->findChild<frmRecTest*>(), nullptr);
        EXPECT_EQ(fakes.dialogs.texts(), QStringList {QStringLiteral("Can't initialize device\n\nError Code : ")});
    }
    form->windows().recorderDevices.capture = [] { return std::make_unique<PadsWiringSilentInput>(); };
    menus.RekorderAnzeigen->trigger();
    menus.RekorderAnzeigen->trigger();
    ASSERT_EQ(form->findChildren<frmRecTest*>().size(), 1);
    frmRecTest* recorder = form->findChild<frmRecTest*>();
    EXPECT_TRUE(recorder->isVisible());
    EXPECT_EQ(recorder->y(), 317) << "4750 twips from the top of the screen";
    recorder->close();
}
