/*
 * Takes the values of the options dialog through three separate steps: a check of which texts the
 * settings file can hold, the copy into the program's settings, and the write of those settings to
 * the file. The steps share no state besides the Config handed in. The write reads only that
 * Config and its two number arguments, so dialog values reach the file only if the copy ran first.
 * The check changes nothing and merely returns names.
 */
#include "options/optionvalues.h"

#include "core/config.h"
#include "core/settings.h"

namespace sonavi {

QStringList unstorableOptionTexts(const OptionValues& v)
{
    // The table holds pointers into v, so no text is copied and the table is of use only during
    // this call.
    const std::pair<const char*, const QString*> texts[] = {
        {"Alternativtext", &v.MetaAlternativ}, {"Text bei Wiedergabestop", &v.MetaStop},
        {"Umschaltzeitpunkt", &v.SwitchTime},  {"Zeitintervall Scan", &v.ScanInterval},
        {"Skin", &v.SkinName},                 {"Zeilen-Sprung pro Radbewegung", &v.WheelRows},
        {"Überblend Modus", &v.CrossfadeMode}, {"Schriftgröße", &v.FontSizeName},
    };
    QStringList names;
    for (const auto& [name, text] : texts)
        if (!EncodeIniValue(*text))
            names << QString::fromUtf8(name);
    // A column has no fixed label to be named by, so its own caption goes into the list, after the
    // fixed names and in column order.
    for (const EditorColumn& column : v.columns)
        if (!EncodeIniValue(column.caption))
            names << column.caption;
    return names;
}

void takeOptionValues(Config& c, const OptionValues& v)
{
    c.MetaStatus = v.MetaStatus;
    c.MetaAlternativ = v.MetaAlternativ;
    c.MetaStop = v.MetaStop;
    c.RemovePlayed = v.RemovePlayed;
    c.SwitchTime = v.SwitchTime;
    c.ScanInterval = v.ScanInterval;
    c.bigButtons = v.bigButtons;
    c.ScreensaverLocked = v.ScreensaverLocked;
    c.KeyHelpEnabled = v.KeyHelpEnabled;
    c.SkinName = v.SkinName;
    // An empty optional keeps the device already in c. With 2 stored and no value given, 2 stays
    // and is written to the file again later.
    if (v.HeadphoneDevice)
        c.HeadphoneDevice = *v.HeadphoneDevice;
    if (v.PlaybackDevice)
        c.PlaybackDevice = *v.PlaybackDevice;
    c.WheelRows = v.WheelRows;
    c.CrossfadeMode = v.CrossfadeMode;
    c.FontSizeName = v.FontSizeName;
    c.RefillFromArchive = v.RefillFromArchive;
    c.TagTooltips = v.TagTooltips;
}

bool writeOptionSettings(const Config& c, int masterVolume, int crossfadeIntervalMs)
{
    const auto flagText = KeptFlag::flagText;
    // Some entries, such as the ducking level, the microphone level, the VU values and the device
    // index, are not set by takeOptionValues; they go out as c holds them.
    const std::pair<std::pair<const char*, const char*>, QString> entries[] = {
        {{"Metadata", "Status"}, c.MetaStatus},
        {{"Metadata", "Alternativ"}, c.MetaAlternativ},
        {{"Metadata", "Stop"}, c.MetaStop},
        {{"Mixer", "Nachladen"}, flagText(c.RefillFromArchive)},
        {{"Mixer", "ID3WL"}, flagText(c.TagTooltips)},
        {{"Style", "Schriftgrad"}, c.FontSizeName},
        {{"Style", "Buttongroesse"}, buttonSizeText(c.bigButtons)},
        {{"Musikarchiv", "Wheel"}, c.WheelRows},
        {{"Equalizer", "Lautstärke"}, QString::number(masterVolume)},
        {{"Equalizer", "Pegelabsenkung"}, c.DuckingLevel},
        {{"Equalizer", "Mikrofonpegel"}, c.MicLevel},
        {{"VU Meter", "Style"}, c.VuStyle},
        {{"VU Meter", "Farbe"}, c.VuColor},
        {{"Bildschirmschoner", "Passwort"}, flagText(c.ScreensaverLocked)},
        {{"Bildschirmschoner", "Tastaturfunktion"}, flagText(c.KeyHelpEnabled)},
        {{"Mixer", "WlLoeschen"}, c.RemovePlayed.text()},
        {{"Mixer", "Überblendgeschwindigkeit"}, QString::number(crossfadeIntervalMs)},
        {{"Mixer", "Umschaltzeitpunkt"}, c.SwitchTime},
        {{"Mixer", "ScanIntervall"}, c.ScanInterval},
        {{"Mixer", "Überblendmodus"}, c.CrossfadeMode},
        {{"Style", "Skin"}, c.SkinName},
        {{"Soundkarte", "Device"}, QString::number(c.HeadphoneDevice)},
        {{"Soundkarte", "Index"}, QString::number(c.DeviceIndex)},
        {{"Soundkarte", "DeviceW"}, QString::number(c.PlaybackDevice)},
    };
    bool all = true;
    // writeSetting stands left of && so that it runs even after a failure. If the second entry
    // fails, all turns false, yet the third is still written, and the result stays false.
    for (const auto& [key, value] : entries)
        all = writeSetting(c, QString::fromUtf8(key.first), QString::fromUtf8(key.second), value) && all;
    return all;
}

} // namespace sonavi
