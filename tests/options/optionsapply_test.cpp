// The options' apply over the settings and a bare mix, without the main window.
#include "archive/archivegrid.h"
#include "automation/chartslist.h"
#include "core/config.h"
#include "core/settings.h"
#include "decks/Mix.h"
#include "options/optionrules.h"
#include "options/optionsapply.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/fake_seams.h"

#include <QDir>
#include <gtest/gtest.h>

namespace sonavi::test {
namespace {

class OptionsApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useFreshDataFolder(settings);
        mix.setMasterVolume(57);
        // Each signal as a line, in the order they come.
        QObject::connect(&apply, &OptionsApply::gridColumnsChanged, [this](const QList<ArchiveGridColumn>& columns) {
            QStringList texts;
            for (const ArchiveGridColumn& c : columns)
                texts << QStringLiteral("%1/%2/%3/%4")
                             .arg(c.caption, c.field ? fieldName(*c.field) : QStringLiteral("-"))
                             .arg(c.width)
                             .arg(c.visible);
            log << "columns " + texts.join(' ');
        });
        QObject::connect(&apply, &OptionsApply::switchesChanged,
                         [this](bool c, bool m) { log << QStringLiteral("switches %1 %2").arg(c).arg(m); });
        QObject::connect(&apply, &OptionsApply::buttonSizeChanged, [this] { log << "buttons"; });
        QObject::connect(&apply, &OptionsApply::fadeIntervalChanged,
                         [this](int ms) { log << QStringLiteral("fade %1").arg(ms); });
        QObject::connect(&apply, &OptionsApply::skinChanged, [this](const QString& name) { log << "skin " + name; });
        QObject::connect(&apply, &OptionsApply::soundDevicesChanged,
                         [this](int previous) { log << QStringLiteral("devices after %1").arg(previous); });
        QObject::connect(&apply, &OptionsApply::crossfadeModeChanged,
                         [this](const QString& mode) { log << "mode " + mode; });
        QObject::connect(&apply, &OptionsApply::fontSizeChanged,
                         [this](int points) { log << QStringLiteral("font %1").arg(points); });
    }
    QString setting(const char* section, const char* key) const
    {
        return readSetting(settings, QString::fromUtf8(section), QString::fromUtf8(key), QStringLiteral("<none>"))
            .value_or("?");
    }

    Config settings;
    FakeSeams fakes;
    Mix mix;
    OptionsApply apply {settings, {&mix, nullptr, nullptr}, nullptr};
    QStringList log;
};

TEST_F(OptionsApplyTest, TheSettingsTakeTheValuesAndEachPartIsToldInOrder)
{
    settings.PlaybackDevice = 3;
    settings.CrossfadeIntervalSetting = 30;
    OptionValues v;
    v.Titelbegrenzung = "150";
    v.continuousPlay = true;
    v.crossfadeSpeed = "sehr schnell";
    v.SkinName = "Nacht";
    v.PlaybackDevice = 0;
    v.CrossfadeMode = "No Fading";
    v.FontSizeName = "groß";
    v.columns = {{"Titel", "Titel", 900, true}, {"Alt", "Gibtsnicht", std::nullopt, false}};
    apply.apply(v);
    // The limit is in force once its file is written, beside the window.
    ASSERT_TRUE(test::processEventsUntil([this] { return settings.Titelbegrenzung.toString() == "150"; }));

    EXPECT_EQ(log, QStringList({"columns Titel/Titel/900/1 Alt/-/500/0", "switches 1 0", "buttons", "fade 5",
                                "skin Nacht", "devices after 3", "mode No Fading", "font 12"}));
    EXPECT_EQ(settings.SkinName, "Nacht");
    EXPECT_EQ(settings.PlaybackDevice, 0);
    EXPECT_EQ(settings.Titelbegrenzung.toString(), "150");
    EXPECT_EQ(fileBytes(optionsPath(settings.DataFolder)), chartLimitBytes("150"));
    EXPECT_EQ(setting("Equalizer", "Lautstärke"), "57");
    EXPECT_EQ(setting("Mixer", "Überblendgeschwindigkeit"), "30") << "no fade timer: the interval setting counts";
    EXPECT_EQ(setting("Style", "Skin"), "Nacht");
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
}

// A chart limit file and a settings file that cannot be written are named in one message; the old limit
// stays in force. Parts whose value is unknown or not given hear nothing.
TEST_F(OptionsApplyTest, WhatCouldNotBeStoredIsNamedAndTheOldLimitStays)
{
    settings.Titelbegrenzung = "200";
    ASSERT_TRUE(QDir().mkpath(optionsPath(settings.DataFolder))); // a folder where the file should be
    settings.IniPath = settings.DataFolder + "/ini";
    ASSERT_TRUE(QDir().mkpath(settings.IniPath));
    OptionValues v;
    v.Titelbegrenzung = "150";
    v.crossfadeSpeed = "Mittel";
    v.FontSizeName = "riesig";
    v.CrossfadeMode = "Fade-CrossOver";
    apply.apply(v);
    // Said once the writes beside the window are done.
    ASSERT_TRUE(test::processEventsUntil([this] { return !fakes.dialogs.asked.isEmpty(); }));

    EXPECT_EQ(log, QStringList({"columns ", "switches 0 0", "buttons", "skin ", "mode Fade-CrossOver"}));
    EXPECT_EQ(settings.Titelbegrenzung.toString(), "200");
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    EXPECT_EQ(fakes.dialogs.asked[0].text, "Die Optionen konnten nicht vollständig gespeichert werden:\n"
                                               + optionsPath(settings.DataFolder) + "\n" + settings.IniPath);
}

// The grid's columns go to the column editor and come back alike, but for a field Daten does not have.
TEST(OptionsColumns, GridAndEditorColumnsBothWays)
{
    const QList<ArchiveGridColumn> grid {{"Titel", Field::Titel, 900, true}, {"Leer", std::nullopt, 500, false}};
    const QList<EditorColumn> editor = editorColumnsFor(grid);
    ASSERT_EQ(editor.size(), 2);
    EXPECT_EQ(editor[0].dataField, "Titel");
    EXPECT_EQ(editor[0].width, 900);
    EXPECT_EQ(editor[1].dataField, "");
    EXPECT_FALSE(editor[1].visible);
    const QList<ArchiveGridColumn> back = gridColumnsFor(editor);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].field, Field::Titel);
    EXPECT_EQ(back[0].width, 900);
    EXPECT_EQ(back[1].caption, "Leer");
    EXPECT_EQ(back[1].field, std::nullopt);
}

} // namespace
} // namespace sonavi::test
