/*
 * Checks how settings are stored in an INI file and read back. WriteINI and ReadINI move text as
 * it stands, while writeSetting and readSetting work with scrambled text on the same file, so a
 * test can write through one pair and look through the other. Above them readSettingsTable fills
 * the Config and returns volume and crossfade interval as optionals, which the test hands on to
 * writeSettingsAtClosing and writeOptionSettings. Reading comes before closing, because closing
 * stores what the Config holds by then.
 */
#include "core/config.h"
#include "core/settings.h"
#include "app/settingstable.h"
#include "options/optionvalues.h"
#include "support/data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

using namespace sonavi;
using sonavi::test::fileBytes;

// googletest builds a new fixture for each test and runs SetUp before its body, so neither Config
// values nor the file named by settings.IniPath carry over from one test to the next. Tests that
// loop over cases have to do such a reset themselves where they need it.
class SettingsStore : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override { sonavi::test::useFreshDataFolder(settings); }
};

TEST_F(SettingsStore, ScramblesAndUnscramblesByAlternatingShift)
{
    // Counting from one, odd positions move up by one and even positions down by one: a, b, c
    // become b, a, d. Decoding moves each the other way.
    EXPECT_EQ(EncodeIniValue(QStringLiteral("abc")).value(), "bad");
    EXPECT_EQ(DecodeIniValue(QStringLiteral("bad")).value(), "abc");
    // Numbers are scrambled as their decimal digits. The 9 becomes the character after it, a
    // colon; 30 becomes 4 and a slash, the character before 0; 255 becomes 3, 4, 6.
    EXPECT_EQ(EncodeIniValue(9).value(), ":");
    EXPECT_EQ(EncodeIniValue(30).value(), "4/");
    EXPECT_EQ(EncodeIniValue(255).value(), "346");
    EXPECT_EQ(EncodeIniValue(QString()).value(), "");
    EXPECT_EQ(DecodeIniValue(EncodeIniValue(QStringLiteral("groß Überblendung")).value()).value(), "groß Überblendung");
}

TEST_F(SettingsStore, ValuesThatCannotBeStored)
{
    // The zero stands at the second position, where the shift subtracts one, and there is nothing
    // below zero.
    EXPECT_FALSE(EncodeIniValue(QStringLiteral("x") + QChar(0)).has_value()); // leaves the range at an even position
    EXPECT_FALSE(EncodeIniValue(QStringLiteral("\t")).has_value());        // would become a line feed
    EXPECT_FALSE(EncodeIniValue(QStringLiteral("x\x0e")).has_value());     // would become a carriage return
    // Decoding adds one at the second position, and 0xFF has no room for it in a byte. The result
    // is empty, not a partly decoded text.
    EXPECT_FALSE(DecodeIniValue(QStringLiteral("x") + QChar(0xFF)).has_value());
}

// The shift works on the bytes of the value's UTF-8 text, so any folder name is kept, whatever its script;
// values stored one character to a byte (by earlier versions in UTF-8, by the Windows program in its code
// page) read as they always did.
TEST_F(SettingsStore, AnyTextRoundTripsAndEarlierFilesReadAsBefore)
{
    // The values cover two, three and four UTF-8 bytes a character. ÿ is code point 0xFF but two
    // bytes in UTF-8, so it can be stored although a single byte 0xFF cannot be decoded.
    for (const QString& value : {QStringLiteral("/home/dj/Картинки/Обложки"), QStringLiteral("/home/dj/写真"),
                                 QStringLiteral("/home/dj/🎵 Cover"), QStringLiteral("Grüße ÿ €"),
                                 QStringLiteral("ÿÿÿ")}) {
        ASSERT_TRUE(writeSetting(settings, QStringLiteral("TagBearbeitung"), QStringLiteral("BildOrdner"), value))
            << value.toStdString();
        EXPECT_EQ(readSetting(settings, QStringLiteral("TagBearbeitung"), QStringLiteral("BildOrdner"),
                              QString()).value(), value);
    }
    // "äb" stored as "åa": in UTF-8, and raw in Windows-1252; over the file once the program's writes are done.
    ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));
    QFile file(settings.IniPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // ä is 0xE4 and moves up to 0xE5, which is å; b moves down to a. Here the shift was made on
    // the character, not on its UTF-8 bytes. The literals are split before the a because it is a
    // hex digit and would otherwise be taken into the escape.
    file.write("[A]\r\nutf8=\xC3\xA5" "a\r\nansi=\xE5" "a\r\n");
    file.close();
    EXPECT_EQ(readSetting(settings, QStringLiteral("A"), QStringLiteral("utf8"), QString()).value(),
              QStringLiteral("äb"));
    EXPECT_EQ(readSetting(settings, QStringLiteral("A"), QStringLiteral("ansi"), QString()).value(),
              QStringLiteral("äb"));
}

TEST_F(SettingsStore, StoredValuesAreScrambledOnDiskAndReadBack)
{
    ASSERT_TRUE(writeSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Umschaltzeitpunkt"),
                             QStringLiteral("9")));
    ASSERT_TRUE(writeSetting(settings, QStringLiteral("Equalizer"), QStringLiteral("Lautstärke"),
                             QStringLiteral("30")));
    ASSERT_TRUE(writeSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Leer"), QString()));
    // The exact bytes fix the layout: CR LF after each line, names unscrambled in UTF-8, sections
    // in the order they were first written. Leer was written after Equalizer existed and still
    // lands at the end of its own section.
    EXPECT_EQ(fileBytes(settings.IniPath),
              QByteArray("[Mixer]\r\nUmschaltzeitpunkt=:\r\nLeer=\r\n[Equalizer]\r\nLautst\xc3\xa4rke=4/\r\n"));
    // Section and key are found whatever their case; the stored 9 wins over the default 7.
    EXPECT_EQ(readSetting(settings, QStringLiteral("mixer"), QStringLiteral("UMSCHALTZEITPUNKT"),
                          QStringLiteral("7")).value(), "9");
    // A key that is present with nothing after its equals sign counts as stored, so the default x
    // is not used. The default is for a key that is not there, as with Fehlt below.
    EXPECT_EQ(readSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Leer"), QStringLiteral("x")).value(), "");
    EXPECT_EQ(readSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Fehlt"),
                          QStringLiteral("Fade-CrossOver")).value(),
              "Fade-CrossOver");
    EXPECT_EQ(readIntSetting(settings, QStringLiteral("Equalizer"), QStringLiteral("Lautstärke"), 35).value(), 30);
}

TEST_F(SettingsStore, WholeNumbersThatAreNotFiniteOrDoNotFitCountAsMissing)
{
    // 2147483648 is one more than the largest 32-bit int, and the accepted 2147483647 below is
    // that limit itself. The others are no number, not finite or far too large.
    for (const char* stored : {"nan", "-nan", "inf", "-inf", "1e300", "2147483648", "abc"}) {
        SCOPED_TRACE(stored);
        ASSERT_TRUE(writeSetting(settings, QStringLiteral("Equalizer"), QStringLiteral("Lautstärke"),
                                 QString::fromLatin1(stored)));
        // The result is empty and not the default 35, so a caller can tell an unusable value from
        // a usable one and decide for itself what stays in force.
        EXPECT_FALSE(readIntSetting(settings, QStringLiteral("Equalizer"), QStringLiteral("Lautstärke"),
                                    35).has_value());
    }
    ASSERT_TRUE(writeSetting(settings, QStringLiteral("Equalizer"), QStringLiteral("Lautstärke"),
                             QStringLiteral("2147483647")));
    EXPECT_EQ(readIntSetting(settings, QStringLiteral("Equalizer"), QStringLiteral("Lautstärke"), 35).value(),
              2147483647);
}

TEST_F(SettingsStore, LongValuesReadBackAsTheirFirst254Characters)
{
    const QString longValue = QString(300, u'a');
    ASSERT_TRUE(writeSetting(settings, QStringLiteral("S"), QStringLiteral("K"), longValue));
    // The limit already shows in the raw text from ReadINI. For plain ASCII one character is one
    // byte, so this test cannot tell a limit in characters from one in bytes; the next test does.
    EXPECT_EQ(ReadINI(QStringLiteral("S"), QStringLiteral("K"), QString(), settings.IniPath).size(), 254);
    EXPECT_EQ(readSetting(settings, QStringLiteral("S"), QStringLiteral("K"), QString()).value(), QString(254, u'a'));
}

// The first n characters (code points) of text.
static QString firstCharacters(const QString& text, int n)
{
    // end counts UTF-16 units while k counts characters. A high surrogate opens a pair, so it
    // moves end by two and the cut never falls inside the pair: of 🎵a the first character is two
    // units. A text shorter than n comes back whole.
    qsizetype end = 0;
    for (int k = 0; k < n && end < text.size(); ++k)
        end += text.at(end).isHighSurrogate() ? 2 : 1;
    return text.left(end);
}

// Values in scripts of two to four UTF-8 bytes a character read back whole up to 254 characters, and longer
// ones as their first 254, never cut inside a character.
TEST_F(SettingsStore, LongValuesInAnyScriptReadBackAsTheirFirst254Characters)
{
    // The length includes the six characters of /home/. So п with 159 is 153 letters and 312
    // bytes: too long for a limit of 254 bytes, yet to be read back whole. The pair 254 and 255 of
    // 写 sits on either side of the limit in characters.
    struct Case { QString unit; int characters; };
    const Case cases[] = {
        {QStringLiteral("п"), 159}, {QStringLiteral("п"), 300}, {QStringLiteral("写"), 84},
        {QStringLiteral("写"), 254}, {QStringLiteral("写"), 255}, {QStringLiteral("🎵"), 100},
        {QStringLiteral("🎵"), 300}, {QStringLiteral("aп写🎵"), 70},
    };
    for (const Case& c : cases) {
        QString value = QStringLiteral("/home/");
        // toUcs4 counts code points, where size() would count each 🎵 twice. Whole units are added,
        // so a unit of several characters could overshoot; firstCharacters then trims to the exact
        // length.
        while (value.toUcs4().size() < c.characters)
            value += c.unit;
        value = firstCharacters(value, c.characters);
        SCOPED_TRACE(value.toStdString());
        ASSERT_TRUE(writeSetting(settings, QStringLiteral("TagBearbeitung"), QStringLiteral("BildOrdner"), value));
        EXPECT_EQ(readSetting(settings, QStringLiteral("TagBearbeitung"), QStringLiteral("BildOrdner"),
                              QString()).value().toStdString(),
                  firstCharacters(value, 254).toStdString());
    }
}

TEST_F(SettingsStore, ReplacesAValueInPlaceAndKeepsOtherSections)
{
    WriteINI(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"), settings.IniPath);
    WriteINI(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2"), settings.IniPath);
    WriteINI(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"), settings.IniPath);
    WriteINI(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("4"), settings.IniPath);
    // x keeps its place with the new value 4, and z goes to the end of [A] although [B] already
    // follows. The digits stand unscrambled because WriteINI stores its text as given.
    EXPECT_EQ(fileBytes(settings.IniPath), QByteArray("[A]\r\nx=4\r\nz=3\r\n[B]\r\ny=2\r\n"));
}

TEST_F(SettingsStore, FirstStartGivesTheDefaults)
{
    // The data folder is fresh, so no key is found and each value is the default. Volume and
    // crossfade interval come back in the returned ControlSettings, the others in the Config.
    const ControlSettings controls = readSettingsTable(settings);
    EXPECT_EQ(settings.SwitchTime, "9");
    EXPECT_EQ(settings.CrossfadeMode, "Fade-CrossOver");
    EXPECT_EQ(settings.PlaybackDevice, 1);
    EXPECT_EQ(controls.masterVolume.value(), 35);
    EXPECT_EQ(controls.crossfadeInterval.value(), 30);
    EXPECT_EQ(settings.VuColor, "255");
    EXPECT_EQ(settings.MetaStatus, "0002");
    EXPECT_EQ(settings.MetaStop, "Sonavi");
}

TEST_F(SettingsStore, AValueThatCannotBeStoredLeavesTheOtherKeysWritten)
{
    // Fills the Config with the defaults first; the switch time 9 expected below comes from here.
    readSettingsTable(settings);
    settings.VuStyle = QStringLiteral("\t"); // cannot be scrambled
    settings.DuckingLevel = QStringLiteral("40");
    writeSettingsAtClosing(settings, 60, 15);
    // The key was not written at all, not even empty: ReadINI falls back to the text passed as
    // default. The checks after it show that the failure did not stop the writing of the other
    // keys.
    EXPECT_EQ(ReadINI(QStringLiteral("VU Meter"), QStringLiteral("Style"), QStringLiteral("fehlt"), settings.IniPath),
              "fehlt");
    EXPECT_EQ(readSetting(settings, QStringLiteral("Equalizer"), QStringLiteral("Pegelabsenkung"), QString()).value(),
              "40");
    EXPECT_EQ(readSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Umschaltzeitpunkt"), QString()).value(),
              "9");
    EXPECT_EQ(readSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Überblendgeschwindigkeit"),
                          QString()).value(), "15");
}

TEST_F(SettingsStore, ANonNumberLeavesAnIntegerSettingAsItWas)
{
    writeSetting(settings, QStringLiteral("Soundkarte"), QStringLiteral("DeviceW"), QStringLiteral("zwei"));
    // 7 is neither the stored text nor the default 1, so the check can tell a field left alone
    // from one reset to its default. A missing key does give the default, as on a first start.
    settings.PlaybackDevice = 7;
    readSettingsTable(settings);
    EXPECT_EQ(settings.PlaybackDevice, 7);
}

TEST_F(SettingsStore, DefaultPathIsNamedAfterTheExecutable)
{
    // The expected name is that of the test executable, so renaming the test program means
    // changing it here and in the next test.
    EXPECT_TRUE(DefaultIniPath(settings.DataFolder).endsWith(QStringLiteral("/Sonavi/test_app.ini"))) << DefaultIniPath(settings.DataFolder).toStdString();
    EXPECT_FALSE(DefaultIniPath(settings.DataFolder).contains(QStringLiteral("//")));
}

// An empty file name is the file named after the executable in the data folder, for reading and writing.
TEST_F(SettingsStore, EmptyFileNameMeansTheDefaultFile)
{
    // Fixed at its first call in this process, perhaps under an earlier test's home.
    const QString file = DefaultIniPath();
    EXPECT_TRUE(file.endsWith(QStringLiteral("/Sonavi/test_app.ini"))) << file.toStdString();
    QDir().mkpath(QFileInfo(file).path());
    // Removed first because the comparison below is of the whole file; a line left from before
    // would make it fail.
    QFile::remove(file);
    // The colon is already the scrambled 9. WriteINI and ReadINI pass it through unchanged, so
    // both calls and the file show the same character.
    EXPECT_TRUE(WriteINI(QStringLiteral("Mixer"), QStringLiteral("Umschaltzeitpunkt"), QStringLiteral(":"), QString()));
    EXPECT_EQ(fileBytes(file), "[Mixer]\r\nUmschaltzeitpunkt=:\r\n");
    EXPECT_EQ(ReadINI(QStringLiteral("Mixer"), QStringLiteral("Umschaltzeitpunkt"), QStringLiteral("-"), QString()), ":");
    EXPECT_EQ(ReadINI(QStringLiteral("Mixer"), QStringLiteral("Fehlt"), QStringLiteral("-"), QString()), "-");
    QFile::remove(file);
}

namespace {

struct StoredKey {
    // Both names are UTF-8, since some keys hold umlauts. The value is plain text that
    // storeEveryKey scrambles, so it must be one that EncodeIniValue accepts.
    const char* section;
    const char* key;
    const char* value;
};

// Every key of the table and of the options' OK, in values other than the defaults.
const StoredKey kEveryKey[] = {
    {"Metadata", "Status", "1230"},        {"Metadata", "Alternativ", "Radio"},
    {"Metadata", "Stop", "Pause"},         {"Mixer", "ScanIntervall", "12"},
    {"Mixer", "Umschaltzeitpunkt", "11"},  {"Mixer", "WlLoeschen", "1"},
    {"Mixer", "Nachladen", "0"},           {"Mixer", "ID3WL", "1"},
    {"Bildschirmschoner", "Passwort", "1"}, {"Bildschirmschoner", "Tastaturfunktion", "1"},
    {"VU Meter", "Style", "Blinker"},      {"VU Meter", "Farbe", "rot"},
    {"Style", "Skin", "Dark Blue"},        {"Soundkarte", "DeviceW", "2"},
    {"Soundkarte", "Device", "3"},         {"Soundkarte", "Index", "4"},
    {"Equalizer", "EQStatus", "1"},        {"Equalizer", "Lautstärke", "60"},
    {"Equalizer", "Pegelabsenkung", "40"}, {"Equalizer", "Mikrofonpegel", "70"},
    {"Mixer", "Überblendgeschwindigkeit", "45"}, {"Mixer", "Überblendmodus", "No Fading"},
    {"Style", "Schriftgrad", "groß"},      {"Style", "Buttongroesse", "gross"},
    {"Musikarchiv", "Wheel", "Ganze Seite"},
};

// Writes the file with every key at once; the one named gets the stored text given (as it stands in the
// file), or is left out.
void storeEveryKey(const Config& settings, const char* section = "", const char* key = "",
                   std::optional<QString> stored = {})
{
    // The list keeps the sections in order of first appearance, which the map would lose by
    // sorting its keys. Collecting lines per section also joins keys that stand apart in the
    // table, such as those of Mixer, under one header.
    QStringList sections;
    QMap<QString, QString> lines;
    for (const StoredKey& k : kEveryKey) {
        // With the default arguments no entry matches, so each key gets its table value. A
        // matching entry without stored text is skipped before its section is noted, so a section
        // with no other key would get no header either.
        const bool chosen = qstrcmp(section, k.section) == 0 && qstrcmp(key, k.key) == 0;
        if (chosen && !stored)
            continue;
        const QString name = QString::fromUtf8(k.section);
        if (!sections.contains(name))
            sections << name;
        lines[name] += QString::fromUtf8(k.key) + u'=' +
                       (chosen ? *stored : *EncodeIniValue(QString::fromUtf8(k.value))) + QStringLiteral("\r\n");
    }
    QString text;
    for (const QString& name : sections)
        text += u'[' + name + QStringLiteral("]\r\n") + lines[name];
    // Over the file once the program's writes beside the window are done.
    ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));
    QFile file(settings.IniPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

} // namespace

TEST_F(SettingsStore, EveryKeyReadAndWrittenBackGivesTheSameBytes)
{
    storeEveryKey(settings);
    // Equal bytes at the end mean that no key was added, lost, moved or changed. Values other than
    // the defaults make a key that is written but not read show up: volume 60 stands as 7 and a
    // slash, while the default 35 would be written as 44.
    const QByteArray before = fileBytes(settings.IniPath);
    const ControlSettings controls = readSettingsTable(settings);
    // The optionals are dereferenced without a check, which holds because the table stores whole
    // numbers for both.
    writeSettingsAtClosing(settings, *controls.masterVolume, *controls.crossfadeInterval);
    writeOptionSettings(settings, *controls.masterVolume, *controls.crossfadeInterval);
    EXPECT_EQ(fileBytes(settings.IniPath), before);
}

// Closing writes back what it read, also where the program cannot make sense of it; a value it could not
// read is written as the value in force. The keys closing does not write stay as they are.
TEST_F(SettingsStore, OddValuesAreWrittenBackAtClosingAsTheProgramReadThem)
{
    struct Case {
        const char* section;
        const char* key;
        const char* stored; // plain; nullptr: missing
        const char* written;
        bool raw = false;   // stored as it stands, not scrambled
    };
    // Settings kept as text come back unchanged even when they make no sense, such as abc for the
    // switch time. Volume and crossfade interval are kept as numbers, so abc or 2147483648 cannot
    // survive and the fallback is written.
    const Case cases[] = {
        {"Mixer", "WlLoeschen", "2", "2"},
        {"Mixer", "WlLoeschen", " 1", " 1"},
        {"Mixer", "WlLoeschen", "abc", "abc"},
        {"Mixer", "WlLoeschen", nullptr, "0"},
        {"Mixer", "WlLoeschen", "x\xff", "", true}, // cannot be unscrambled
        {"Mixer", "Umschaltzeitpunkt", "abc", "abc"},
        {"Mixer", "Umschaltzeitpunkt", nullptr, "9"},
        {"Equalizer", "Pegelabsenkung", "abc", "abc"},
        {"Equalizer", "Mikrofonpegel", "", ""},
        {"Equalizer", "Lautstärke", "abc", "35"},
        {"Equalizer", "Lautstärke", "2147483648", "35"},
        {"Mixer", "Überblendgeschwindigkeit", "abc", "30"},
        {"Mixer", "Überblendgeschwindigkeit", nullptr, "30"},
        {"VU Meter", "Farbe", "12.5", "12.5"},
        {"VU Meter", "Style", nullptr, "Analyzer"},
        {"Mixer", "ID3WL", "2", "2"},
        {"Mixer", "Nachladen", "abc", "abc"},
        {"Bildschirmschoner", "Passwort", " 1", " 1"},
        {"Equalizer", "EQStatus", "2", "2"},
        {"Style", "Buttongroesse", "GROSS", "GROSS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + (c.stored ? c.stored : "(missing)"));
        // Reading can leave a field as it was when the stored value is unusable, so a value from
        // the case before could pass for a result of this one. The new data folder then sets the
        // paths again in the emptied Config.
        settings = Config{};
        sonavi::test::useFreshDataFolder(settings);
        std::optional<QString> stored;
        // Scrambling keeps the leading blank of the value 1 with a space before it: the file holds
        // an exclamation mark and 0. A raw value skips this step and reaches the file as given.
        if (c.stored)
            stored = c.raw ? QString::fromLatin1(c.stored) : *EncodeIniValue(QString::fromLatin1(c.stored));
        storeEveryKey(settings, c.section, c.key, stored);
        const ControlSettings controls = readSettingsTable(settings);
        // 35 and 30 stand in for the volume and interval in force, used when reading gave no
        // number. This is where the 35 and 30 expected in the cases come from.
        writeSettingsAtClosing(settings, controls.masterVolume.value_or(35), controls.crossfadeInterval.value_or(30));
        // ReadINI returns the text still scrambled, so the expected text is scrambled too: 35 is
        // compared as 44.
        EXPECT_EQ(ReadINI(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("-"),
                          settings.IniPath),
                  *EncodeIniValue(QString::fromLatin1(c.written)));
    }
}

// Each flag is read once, the way the program has always read it.
TEST_F(SettingsStore, FlagsAreReadOnceAsTheProgramTakesThem)
{
    struct Case {
        const char* stored; // nullptr: missing
        bool removePlayed, refill, tagTooltips, screensaver;
        EqualizerSwitch equalizer;
        bool bigButtons;
    };
    // The flags do not share one rule. Of these texts, 01 turns on the tooltips and the equalizer
    // but not removing or refilling, and a blank before the 1 is refused only by the screensaver
    // lock. A missing key leaves refilling on and the equalizer Off, while an unusable text gives
    // Neither.
    const Case cases[] = {
        {nullptr, false, true, false, false, EqualizerSwitch::Off, false},
        {"1", true, true, true, true, EqualizerSwitch::On, false},
        {"2", false, false, false, false, EqualizerSwitch::Neither, false},
        {" 1", true, true, true, false, EqualizerSwitch::On, false},
        {"01", false, false, true, false, EqualizerSwitch::On, false},
        {"abc", false, false, false, false, EqualizerSwitch::Neither, false},
        {"", false, false, false, false, EqualizerSwitch::Neither, false},
        {"gross", false, false, false, false, EqualizerSwitch::Neither, true},
    };
    // The keys stand in the order of the expected fields in Case. Each case stores its one text
    // under all six, so gross also reaches flags that do not know it.
    const std::pair<const char*, const char*> keys[] = {{"Mixer", "WlLoeschen"}, {"Mixer", "Nachladen"},
                                                        {"Mixer", "ID3WL"}, {"Bildschirmschoner", "Passwort"},
                                                        {"Equalizer", "EQStatus"}, {"Style", "Buttongroesse"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        // Leaves only this case's keys in the file. The Config is not reset, so reading must set
        // each flag anew: after the case 1 turned removing on, the case 2 has to turn it off.
        QFile::remove(settings.IniPath);
        if (c.stored)
            for (const auto& [section, key] : keys)
                writeSetting(settings, QString::fromUtf8(section), QString::fromUtf8(key),
                             QString::fromLatin1(c.stored));
        readSettingsTable(settings);
        EXPECT_EQ(settings.RemovePlayed.on(), c.removePlayed);
        EXPECT_EQ(settings.RefillFromArchive, c.refill);
        EXPECT_EQ(settings.TagTooltips, c.tagTooltips);
        EXPECT_EQ(settings.ScreensaverLocked, c.screensaver);
        EXPECT_EQ(settings.EqStatus, c.equalizer);
        EXPECT_EQ(settings.bigButtons, c.bigButtons);
    }
}
