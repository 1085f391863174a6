// The equalizer, microphone and headphone windows as the main window reaches them.
#include "mainwindow_fixture.h"

#include "app/MenuControls.h"
#include "decks/deckengine.h"
#include "core/settings.h"
#include "archive/archivecommands.h"
#include "decks/ScanControls.h"
#include "soundtools/frmFXtest.h"
#include "soundtools/frmKopfhoerer.h"
#include "soundtools/frmMikro.h"

#include <QLocale>
#include <QAction>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

namespace sonavi::test {

namespace {

// Loads the window for each test. The titles it writes last 100 s, so a seek to 37 percent lands
// on second 37 and positions can be compared directly.
class SoundFxWiringTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        load();
    }
    // A mono title of 100 s at a low rate.
    QString longTitle(const QString& name)
    {
        const QString path = files.path() + "/" + name + ".wav";
        EXPECT_TRUE(writeWav(path, sine(100, 440, 0.3, 8000, 1)));
        return path;
    }
    // Goes through the menu action as a user would. The window is found as a child of the main
    // window, and the result is null if none was opened.
    frmFXtest* openEqualizer()
    {
        form->menuControls()->Equalizer->trigger();
        return form->findChild<frmFXtest*>();
    }
};

TEST_F(SoundFxWiringTest, EqualizerSlidersReachTheEffectsOfTheTitleLoadedLast)
{
    MenuControls& menus = *form->menuControls();
    ASSERT_TRUE(menus.Equalizer->isEnabled());
    // Stored before the window is opened, because its sliders take their values from the settings.
    // This one appears on slider 9.
    writeSetting(testSettings(), "Equalizer", "16000", "13");
    frmFXtest* window = openEqualizer();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->vsEQR[9]->value(), 13) << "the stored values, read once the settings file is known";
    // Switches the equalizer on; the menu mark and the mixer's picture have to follow.
    window->Command2->click();
    EXPECT_TRUE(menus.Equalizer->isChecked());
    EXPECT_FALSE(form->mixerControls()->Image7->isHidden());
    EXPECT_EQ(form->mixerControls()->Image8->toolTip(), "Equalizer aktiv");

    DeckSet& decks = form->deckSet();
    // The title is loaded after switching on, so the effect handles read below belong to its
    // stream.
    ASSERT_NE(player(1).load(longTitle("a")), 0u);
    window->vsEQR[2]->setValue(4);
    audio::ParamEqParameters band;
    ASSERT_TRUE(audio::FXGetParameters(decks.EqFxHandles[2], band));
    EXPECT_FLOAT_EQ(band.gainDb, 6);
    EXPECT_FLOAT_EQ(band.centerHz, 250);
    EXPECT_FLOAT_EQ(band.bandwidthSemitones, 18);
    // Slider 10 drives a reverb instead of a band. Moving it from 10 to 20 takes the mix from -12
    // to -96 dB, so a higher position means less reverb.
    for (const auto& [value, mix] : {std::pair {10, -12.0f}, std::pair {20, -96.0f}}) {
        window->vsEQR[10]->setValue(value);
        audio::ReverbParameters reverb;
        ASSERT_TRUE(audio::FXGetParameters(decks.EqFxHandles[10], reverb));
        EXPECT_FLOAT_EQ(reverb.mixDb, mix) << value;
    }
    // Slider 9 was not touched, so the deck set still has the stored value.
    EXPECT_EQ(decks.eqSliderValue(9), 13);
    window->close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SoundFxWiringTest, SwitchingReloadsTheNamedDeckWhereItStoodUnlessBothDecksStop)
{
    DeckSet& decks = form->deckSet();
    const QString path = longTitle("a");
    player(1).load(path);
    for (int deck : {1, 2})
        player(deck).setState(PlayState::Stopped);
    EXPECT_FALSE(reloadForEqualizer(decks, 1, path)) << "both decks at stop";

    // A running deck 2 is enough to allow the reload of deck 1, which itself stands at stop and
    // plays afterwards.
    player(2).load(longTitle("b"));
    player(2).start();
    // The handle is kept from before the reload: a different one afterwards proves that a new
    // stream was made, and the position that it carried on from second 37.
    const audio::Handle old = player(1).Stream();
    player(1).seekPercent(37);
    ASSERT_TRUE(reloadForEqualizer(decks, 1, path));
    // The load finishes later than the call, so stream and position are read after the wait.
    EXPECT_TRUE(waitForTitleLoads(decks));
    EXPECT_NE(player(1).Stream(), old);
    EXPECT_EQ(player(1).positionSeconds(), 37);
    EXPECT_EQ(player(1).status(), "play");
    EXPECT_EQ(audio::ChannelIsActive(player(1).Stream()), audio::kActivePlaying);
}

// Titles that continuous play or the automatic mix start are the ones the switch reloads, not the one
// started by hand before them.
TEST_F(SoundFxWiringTest, SwitchingReloadsTheTitleThatPlaysWhoeverStartedIt)
{
    const QList<FollowingStart> cases = fillForFollowingStarts(100);
    frmFXtest* window = openEqualizer();
    ASSERT_NE(window, nullptr);
    for (const FollowingStart& t : cases) {
        SCOPED_TRACE(t.how);
        // Gives every case an earlier title started by hand, the one a wrong reload would pick.
        startFirstRowByHand();
        t.press();
        ASSERT_EQ(player(t.deck).Path(), t.path);
        player(t.deck).seekPercent(37);
        const audio::Handle old = player(t.deck).Stream();

        // The window stays open over all cases, so Command2 is clicked once in each, and every
        // click has to reload the playing title.
        window->Command2->click();
        EXPECT_TRUE(waitForTitleLoads(form->deckSet()));

        EXPECT_NE(player(t.deck).Stream(), old) << "reloaded";
        EXPECT_EQ(player(t.deck).Path(), t.path);
        EXPECT_EQ(player(t.deck).positionSeconds(), 37);
        EXPECT_EQ(audio::ChannelIsActive(player(t.deck).Stream()), audio::kActivePlaying);
    }
}

TEST_F(SoundFxWiringTest, MicrophoneWindowSetsTheTalkOverLevels)
{
    // The mixer's signal is emitted directly, as the window is requested through it.
    emit form->mixerControls()->showMicrophoneWindow();
    auto* window = form->findChild<frmMikro*>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Slider1->value(), 80);
    EXPECT_EQ(window->Label4->text(), "50 %");
    window->Slider1->setValue(65);
    window->Slider2->setValue(20);
    // The slider values reach the settings as text right away, without closing the window.
    EXPECT_EQ(testSettings().MicLevel, "65");
    EXPECT_EQ(testSettings().DuckingLevel, "20");
    EXPECT_EQ(window->Label3->text(), "65 %");
}

TEST_F(SoundFxWiringTest, ArchiveAndPlaylistOpenTheHeadphoneWindowAndAStartingDeckClosesIt)
{
    emit form->archiveCommands()->headphoneWindowRequested();
    // A guarded pointer, so that the deletion of the window can be seen as null further down.
    QPointer<frmKopfhoerer> window = form->findChild<frmKopfhoerer*>();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->source(), 0);
    EXPECT_TRUE(fakes.dialogs.texts().last().startsWith("Es ist keine 2.Soundkarte")) << "no device chosen";
    emit player(1).titleStarting(1);
    // Deferred deletions wait for the event loop, so they are carried out here before the pointer
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);

    playlist(2)->append({"Titel", "Interpret", "03:00", "", "12,5", makeTitle()});
    ASSERT_TRUE(list(2)->selectRow(1));
    // Chooses the playlist the action works on; the window then reports 2 as its source, where the
    // archive gave 0.
    form->playlistControls()->AktiveListe = 2;
    form->playlistControls()->TitelVorhoerenWL->trigger();
    window = form->findChild<frmKopfhoerer*>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->source(), 2);
    EXPECT_EQ(window->Label2->text(), "Titel");
    // The list being listened to is locked while the window is open, and closing it releases the
    // list again.
    EXPECT_FALSE(list(2)->isEnabled());
    EXPECT_TRUE(list(1)->isEnabled());
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German)); // the position shows as the program's users write it
    window->showPosition(4.5f);
    // Writes the shown position into the row's cue: 4.5 becomes "4,5" under the German locale. The
    // default locale holds for the whole process, so the saved one is put back at once.
    window->Command3_Click();
    QLocale::setDefault(saved);
    EXPECT_EQ(playlist(2)->subItem(1, SubCue), "4,5");
    // The counterpart empties the cue of the same row.
    window->Command9_Click();
    EXPECT_EQ(playlist(2)->subItem(1, SubCue), "");
    window->close();
    EXPECT_TRUE(list(2)->isEnabled());
    EXPECT_EQ(form->scanControls()->HeadphoneSource, 0);
}

} // namespace
} // namespace sonavi::test
