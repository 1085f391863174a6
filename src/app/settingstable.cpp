/*
 * Moves settings between the stored sections and keys and the program's Config. Loading goes
 * through small helpers that look up one key with its default and assign only when a value comes
 * back; two numbers meant for controls are returned to the caller instead. Closing collects the
 * texts of eight keys, leaves out those that cannot be encoded and passes the rest on in one call.
 * Section and key names must be spelled the same in both directions, or a saved value is not found
 * at the next start.
 */
#include "app/settingstable.h"

#include "core/config.h"
#include "core/settings.h"

namespace sonavi {

namespace {

// Keeps the value as text, so a number such as ScanInterval stays the string "7" here.
void readInto(const Config& settings, QString& target, const char* section, const char* key,
              const QString& plainDefault)
{
    // The names are decoded as UTF-8 because keys such as "Überblendmodus" hold letters of more
    // than one byte.
    if (const auto v = readSetting(settings, QString::fromUtf8(section), QString::fromUtf8(key), plainDefault))
        target = *v;
}

// A setting whose text is parsed once here; a text that cannot be decoded leaves the target as it was.
template <typename T, typename Parse>
void readInto(const Config& settings, T& target, const char* section, const char* key, const QString& plainDefault,
              Parse parse)
{
    if (const auto v = readSetting(settings, QString::fromUtf8(section), QString::fromUtf8(key), plainDefault))
        target = parse(*v);
}

// Chosen by an int target and an int default; the number is parsed by readIntSetting, so no parser
// is passed.
void readInto(const Config& settings, int& target, const char* section, const char* key, int plainDefault)
{
    if (const auto v = readIntSetting(settings, QString::fromUtf8(section), QString::fromUtf8(key), plainDefault))
        target = *v;
}

// The default is handed on in its scrambled form. Latin-1 turns each byte into exactly one
// character, so no bytes are joined on the way.
void readScrambled(const Config& settings, QString& target, const char* key, const char* scrambledDefault)
{
    if (const auto v = readSettingScrambledDefault(settings, QStringLiteral("Metadata"), QString::fromUtf8(key),
                                                   QString::fromLatin1(scrambledDefault)))
        target = *v;
}

} // namespace

// The same object is the source that the helpers read with and the owner of the fields they fill.
ControlSettings readSettingsTable(Config& settings)
{
    ControlSettings controls;
    readScrambled(settings, settings.MetaStatus, "Status", kMetaStatusDefault);
    readScrambled(settings, settings.MetaAlternativ, "Alternativ", kMetaAlternativDefault);
    readScrambled(settings, settings.MetaStop, "Stop", kMetaStopDefault);
    readInto(settings, settings.ScanInterval, "Mixer", "ScanIntervall", QStringLiteral("7"));
    readInto(settings, settings.SwitchTime, "Mixer", "Umschaltzeitpunkt", QStringLiteral("9"));
    // Each flag comes with its own parser, and these are not interchangeable: the tests for "1"
    // differ from key to key. RemovePlayed is also written back at closing, through its text().
    readInto(settings, settings.RemovePlayed, "Mixer", "WlLoeschen", QStringLiteral("0"), KeptFlag::read);
    readInto(settings, settings.RefillFromArchive, "Mixer", "Nachladen", QStringLiteral("1"), isOneTrimmed);
    readInto(settings, settings.TagTooltips, "Mixer", "ID3WL", QStringLiteral("0"), isWholeNumberOne);
    readInto(settings, settings.ScreensaverLocked, "Bildschirmschoner", "Passwort", QStringLiteral("0"), isExactlyOne);
    readInto(settings, settings.KeyHelpEnabled, "Bildschirmschoner", "Tastaturfunktion", QStringLiteral("0"),
             isExactlyOne);
    readInto(settings, settings.VuStyle, "VU Meter", "Style", QStringLiteral("Analyzer"));
    readInto(settings, settings.VuColor, "VU Meter", "Farbe", QStringLiteral("255"));
    readInto(settings, settings.SkinName, "Style", "Skin", QStringLiteral("Light Green"));
    // Key and field names do not match here: "DeviceW" fills PlaybackDevice with default 1, and
    // "Device" fills HeadphoneDevice with default 0.
    readInto(settings, settings.PlaybackDevice, "Soundkarte", "DeviceW", 1);
    readInto(settings, settings.HeadphoneDevice, "Soundkarte", "Device", 0);
    readInto(settings, settings.DeviceIndex, "Soundkarte", "Index", 0);
    readInto(settings, settings.EqStatus, "Equalizer", "EQStatus", QStringLiteral("0"), equalizerSwitch);
    // The optional is passed on as it comes, because the caller has to tell a missing result from
    // a volume.
    controls.masterVolume = readIntSetting(settings, QStringLiteral("Equalizer"), QStringLiteral("Lautstärke"), 35);
    readInto(settings, settings.DuckingLevel, "Equalizer", "Pegelabsenkung", QStringLiteral("50"));
    readInto(settings, settings.MicLevel, "Equalizer", "Mikrofonpegel", QStringLiteral("80"));
    controls.crossfadeInterval =
        readIntSetting(settings, QStringLiteral("Mixer"), QStringLiteral("Überblendgeschwindigkeit"), 30);
    readInto(settings, settings.CrossfadeMode, "Mixer", "Überblendmodus", QStringLiteral("Fade-CrossOver"));
    // The archive grid reads its column layout [MA0] to [MA11] itself.
    readInto(settings, settings.FontSizeName, "Style", "Schriftgrad", QStringLiteral("klein"));
    readInto(settings, settings.bigButtons, "Style", "Buttongroesse", QStringLiteral("klein"), isBigButtons);
    readInto(settings, settings.WheelRows, "Musikarchiv", "Wheel", QStringLiteral("3"));
    return controls;
}

bool writeSettingsAtClosing(const Config& settings, int masterVolume, int crossfadeInterval)
{
    // Entry i here belongs to entry i of texts below: index 3, the style of the VU meter, goes
    // with settings.VuStyle. Adding, removing or moving a key in one list needs the same change in
    // the other, or values are stored under the wrong keys.
    const std::pair<QString, QString> values[] {
        {QStringLiteral("Equalizer"), QStringLiteral("Lautstärke")},
        {QStringLiteral("Equalizer"), QStringLiteral("Pegelabsenkung")},
        {QStringLiteral("Equalizer"), QStringLiteral("Mikrofonpegel")},
        {QStringLiteral("VU Meter"), QStringLiteral("Style")},
        {QStringLiteral("VU Meter"), QStringLiteral("Farbe")},
        {QStringLiteral("Mixer"), QStringLiteral("WlLoeschen")},
        {QStringLiteral("Mixer"), QStringLiteral("Überblendgeschwindigkeit")},
        {QStringLiteral("Mixer"), QStringLiteral("Umschaltzeitpunkt")},
    };
    const QString texts[] {QString::number(masterVolume), settings.DuckingLevel, settings.MicLevel, settings.VuStyle,
                           settings.VuColor, settings.RemovePlayed.text(), QString::number(crossfadeInterval),
                           settings.SwitchTime};
    // One rewrite of the file for all of them, beside the window; a value that cannot be stored leaves the others.
    QList<SettingEntry> entries;
    for (size_t i = 0; i < std::size(values); ++i)
        if (EncodeIniValue(texts[i]))
            entries.append({values[i].first, values[i].second, texts[i]});
    // The write comes first, so the good entries are stored even when the count then makes the
    // result false. With one text of the eight not encodable, seven are handed over and 7 == 8
    // gives false.
    return writeSettings(settings, entries) && entries.size() == qsizetype(std::size(values));
}

} // namespace sonavi
