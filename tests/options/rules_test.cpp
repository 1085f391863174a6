/*
 * Checks the rules that turn option fields into stored values and back, without any window. Most
 * are tables of an input and its expected result; only the chart count needs a file, in a fresh
 * data folder.
 */
#include "automation/charts.h"
#include "options/nowplayingline.h"
#include "options/optionrules.h"
#include "options/optionvalues.h"
#include "support/data_folder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace sonavi;
using namespace sonavi::test;

TEST(OptionsRules, ScanIntervalField)
{
    // Leading digits count, so "12x" gives 12. Text without a number and numbers above 60 fall
    // back to 6, but an empty field stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"75", "6"}, {"abc", "6"}, {"07", "7"}, {"60", "60"}, {"", ""}, {"90", "6"}, {"12x", "12"}, {"61", "6"},
    };
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(scanIntervalRule(QString::fromUtf8(typed)), QString::fromUtf8(shown)) << typed;
}

TEST(OptionsRules, ChartLimitFileBytesAndCount)
{
    EXPECT_EQ(chartLimitBytes(QStringLiteral("200")), QByteArray::fromHex("22323030220D0A"));
    EXPECT_EQ(chartLimitBytes(QString()), QByteArray::fromHex("22220D0A"));

    Config settings;
    useFreshDataFolder(settings);
    // Removed first, so that the count has to cope with a missing file.
    QFile::remove(chartsPath(settings.DataFolder));
    EXPECT_EQ(chartTitleCount(chartsPath(settings.DataFolder)), 0);
    EXPECT_TRUE(QFile::exists(chartsPath(settings.DataFolder))); // made empty when missing
    QFile charts(chartsPath(settings.DataFolder));
    ASSERT_TRUE(charts.open(QIODevice::WriteOnly));
    // Records are 392 bytes long: these 1567 bytes hold three whole ones, and the 391 left over,
    // one byte short, don't count.
    charts.write(QByteArray(392 * 3 + 391, 'x'));
    charts.close();
    EXPECT_EQ(chartTitleCount(chartsPath(settings.DataFolder)), 3);
}

TEST(OptionsRules, CrossfadeSpeedsBothWays)
{
    EXPECT_EQ(crossfadeIntervalFor(QStringLiteral("sehr schnell")), 5);
    EXPECT_EQ(crossfadeIntervalFor(QStringLiteral("sehr langsam")), 60);
    EXPECT_EQ(crossfadeIntervalFor(QStringLiteral("Mittel")), std::nullopt); // compared exactly
    EXPECT_EQ(crossfadeSpeedFor(45), QStringLiteral("langsam"));
}

TEST(OptionsRules, FontSizeNamesGivePointSizes)
{
    // Names are compared with their case, and an unknown one gives no size rather than a default.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"klein", 8}, {"mittel", 10}, {"groß", 12}, {"Groß", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [name, points] : cases)
        EXPECT_EQ(fontPointSize(QString::fromUtf8(name)), points) << name;
}

// The boxes chosen by the status digits and the preview they give.
TEST(OptionsNowPlaying, StatusDigitsGiveBoxesAndPreview)
{
    struct Case {
        const char* status;
        const char* alternative;
        NowPlayingChoices boxes;
        const char* preview;
    };
    // In "0250" the first box's 0 is "Interpret", the second's 2 "Titel" and the third's 5 the
    // alternative text, while 0 in the last box adds nothing. In "0500" the alternative text is
    // empty, yet its separator stays. In "5x6" 5 is too high for the first box, though the second
    // accepts it.
    const Case cases[] = {
        {"1000", "", {1, 0, 0, 0}, "Titel"},
        {"0250", "Live", {0, 2, 5, 0}, "Interpret - Titel - Live"},
        {"4000", "", {4, 0, 0, 0}, ""},
        {"0500", "", {0, 5, 0, 0}, "Interpret - "},
        {"5x6", "", {-1, -1, -1, -1}, ""}, // no index of its box, or missing
        {"-10", "", {-1, 1, 0, -1}, " - Interpret"},
    };
    for (const Case& c : cases) {
        const NowPlayingChoices boxes = nowPlayingChoices(QString::fromUtf8(c.status));
        EXPECT_EQ(boxes, c.boxes) << c.status;
        EXPECT_EQ(nowPlayingPreview(boxes, QString::fromUtf8(c.alternative)), QString::fromUtf8(c.preview)) << c.status;
    }
    // "Jahr", "Album", empty, "Alternativtext"; a box without a choice keeps its one digit.
    EXPECT_EQ(nowPlayingStatus({3, 3, 0, 5}), QStringLiteral("3305"));
    // A box without a choice is written as 0, so reading the status back gives 0 and not -1.
    EXPECT_EQ(nowPlayingStatus({-1, 2, -1, 1}), QStringLiteral("0201"));
}

TEST(OptionsValues, TextsTheSettingsFileCannotHoldAreNamed)
{
    OptionValues values;
    // An umlaut can be stored, so no name is returned.
    values.MetaAlternativ = QStringLiteral("Radio Ä");
    EXPECT_TRUE(unstorableOptionTexts(values).isEmpty());
    // A tab first would be shifted into a line end.
    values.MetaStop = QStringLiteral("\tStop");
    const QStringList names = unstorableOptionTexts(values);
    EXPECT_TRUE(names.contains(QStringLiteral("Text bei Wiedergabestop"))) << names.join(',').toStdString();
}
