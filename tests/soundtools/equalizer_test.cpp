// The equalizer's values, their settings, the value display, the presets, and the window's switch.
#include "core/settings.h"
#include "soundtools/equalizer.h"
#include "soundtools/frmFXtest.h"
#include "support/data_folder.h"
#include "support/fake_seams.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace sonavi {
namespace {

// Checks the equalizer from its stored settings up to its window. An EqualizerState keeps ten
// bands (0 to 9) and the reverb as slider positions and exchanges them with the "Equalizer"
// settings; eqValueText and applyEqPreset translate those positions, and frmFXtest shows and
// changes the same state. Positions count downwards: a smaller number means more gain or more
// reverb, with 10 neutral for a band and 20 for the reverb. The fixture points the settings at a
// fresh data folder, so a key no test has written is missing.
class EqStateTest : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override { test::useFreshDataFolder(settings); }
    test::FakeSeams fakes;
};

TEST_F(EqStateTest, SettingsRoundTripAndBadValuesKeepTheDesignValue)
{
    EqualizerState stored {settings};
    stored.setValue(0, 3);
    stored.setValue(9, 17);
    stored.setValue(EqualizerState::kReverb, 5);
    stored.setOn(true);
    stored.store();
    // A second object has to get its values from the settings, so what it reports went through
    // store() and load(). Band 4 was not touched and comes back as 10.
    EqualizerState read {settings};
    read.load();
    EXPECT_EQ(read.value(0), 3);
    EXPECT_EQ(read.value(4), 10);
    EXPECT_EQ(read.value(9), 17);
    EXPECT_EQ(read.value(EqualizerState::kReverb), 5);
    EXPECT_TRUE(read.on());

    // Three kinds of bad value: above the range, not a number, and below the range. They replace
    // the good values stored above, so 10, 10 and 20 show a fall back to the design value and not
    // to an earlier one.
    writeSetting(settings, "Equalizer", "80", "25");
    writeSetting(settings, "Equalizer", "125", "laut");
    writeSetting(settings, "Equalizer", "Hall", "-1");
    writeSetting(settings, "Equalizer", "EQStatus", "0");
    EqualizerState fresh {settings};
    fresh.load();
    EXPECT_EQ(fresh.value(0), 10);
    EXPECT_EQ(fresh.value(1), 10);
    EXPECT_EQ(fresh.value(EqualizerState::kReverb), 20);
    EXPECT_FALSE(fresh.on());
}

// The values are read at the first need only, and the closing stores nothing that was never read.
TEST_F(EqStateTest, StoredValuesAreReadOnceAndStoredOnlyOnceRead)
{
    writeSetting(settings, "Equalizer", "80", "4");
    EqualizerState state {settings};
    int loads = 0;
    QObject::connect(&state, &EqualizerState::loaded, [&loads] { ++loads; });
    // Changing a value does not count as having read the settings, so the storeIfLoaded() that
    // follows must leave key 125 unwritten.
    state.setValue(1, 7);
    state.storeIfLoaded();
    EXPECT_EQ(readSetting(settings, "Equalizer", "125", "none").value_or("?"), "none") << "nothing read, nothing stored";

    state.loadOnce();
    EXPECT_EQ(state.value(0), 4);
    // Changed behind the state's back: a second loadOnce() that read again would turn band 0 from
    // 4 into 6 and emit loaded twice.
    writeSetting(settings, "Equalizer", "80", "6");
    state.loadOnce();
    EXPECT_EQ(state.value(0), 4) << "read once";
    EXPECT_EQ(loads, 1);
    state.setValue(0, 2);
    state.storeIfLoaded();
    EXPECT_EQ(readSetting(settings, "Equalizer", "80", "none").value_or("?"), "2");
}

TEST(EqValueText, BandsInDecibelsAndTheReverbInPercent)
{
    // A band shows 10 minus its position, so 8 gives 2 db and 12 gives -2 db. The reverb shows
    // five percent for each step below 20, so 7 gives (20 - 7) * 5 = 65 %.
    const struct {
        int band;
        int value;
        const char* text;
    } cases[] = {{0, 8, "80hz: 2 db"},   {4, 12, "1khz: -2 db"}, {9, 10, "16khz: 0 db"}, {3, 0, "500hz: 10 db"},
                 {10, 15, "Hall: 25 %"}, {10, 20, "Hall: 0 %"},  {10, 0, "Hall: 100 %"}, {10, 7, "Hall: 65 %"}};
    for (const auto& c : cases)
        EXPECT_EQ(eqValueText(c.band, c.value), QString::fromLatin1(c.text)) << c.band << " " << c.value;
}

TEST_F(EqStateTest, PresetsSetTheBandsAndOnlyTheZeroPresetTheReverb)
{
    EqualizerState state {settings};
    // A reverb away from its neutral 20 shows whether a preset touches it: Dance leaves the 4
    // alone, preset 0 puts it back to 20.
    state.setValue(EqualizerState::kReverb, 4);
    applyEqPreset(state, 4); // Dance
    EXPECT_EQ(eqPresetName(4), "Dance");
    const int dance[10] = {4, 6, 8, 10, 12, 10, 8, 7, 6, 4};
    for (int band = 0; band < 10; ++band)
        EXPECT_EQ(state.value(band), dance[band]) << band;
    EXPECT_EQ(state.value(EqualizerState::kReverb), 4);
    applyEqPreset(state, 0);
    EXPECT_EQ(eqPresetName(0), "Auf Null setzen");
    for (int band = 0; band < 10; ++band)
        EXPECT_EQ(state.value(band), 10) << band;
    EXPECT_EQ(state.value(EqualizerState::kReverb), 20);
}

TEST_F(EqStateTest, WindowSlidersSetTheValuesAndTheSwitchLocksThem)
{
    EqualizerState state {settings};
    frmFXtest window(state);
    EXPECT_FALSE(window.vsEQR[0]->isEnabled());
    EXPECT_FALSE(window.Combo1->isEnabled());
    EXPECT_EQ(window.Command2->text(), "Aktivieren");
    EXPECT_EQ(window.Label7->text(), "deaktiviert");

    QList<std::pair<int, QString>> reloads;
    QObject::connect(&window, &frmFXtest::reloadRequested,
                     [&reloads](int deck, const QString& path) { reloads.append({deck, path}); });
    window.Command2->click(); // no title has started: only the state changes
    EXPECT_TRUE(state.on());
    EXPECT_TRUE(window.vsEQR[10]->isEnabled());
    EXPECT_EQ(window.Command2->text(), "Deaktivieren");
    EXPECT_EQ(window.Label7->text(), "aktiviert");
    EXPECT_EQ(reloads.count(), 0);

    int changes = 0;
    QObject::connect(&state, &EqualizerState::valueChanged, [&changes] { ++changes; });
    window.vsEQR[0]->setValue(8);
    EXPECT_EQ(state.value(0), 8);
    EXPECT_EQ(window.Label8->text(), "80hz: 2 db");
    // Bands 1 to 9 start at 10 here. The preset's 10 for band 3 changes nothing, so eight bands
    // signal, and the slider move before it makes the one in 1 + 8.
    window.Combo1_Click(1); // Verlustausgleich: 8 9 9 10 9 8 9 8 8 7, band 0 already at 8
    EXPECT_EQ(window.vsEQR[9]->value(), 7);
    EXPECT_EQ(changes, 1 + 8);

    // Once the state knows a deck and its title, the switch asks for that title to be loaded
    // again; the first click had none to name.
    state.titleStarted(2, "/music/a.mp3");
    window.Command2->click();
    EXPECT_FALSE(state.on());
    ASSERT_EQ(reloads.count(), 1);
    EXPECT_EQ(reloads[0].first, 2);
    EXPECT_EQ(reloads[0].second, "/music/a.mp3");

    window.show();
    window.close(); // stores and only hides
    EXPECT_FALSE(window.isVisible());
    // The default given here differs from the expected value, so a close that stored nothing would
    // fail; the same holds for EQStatus below.
    EXPECT_EQ(readSetting(settings, "Equalizer", "2000", "10"), "8");
    EXPECT_EQ(readSetting(settings, "Equalizer", "EQStatus", "1"), "0");
}

} // namespace
} // namespace sonavi
