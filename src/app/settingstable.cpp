#include "app/settingstable.h"

#include "app/globals.h"
#include "app/settings.h"

namespace sonavi {

namespace {

void readInto(QString& target, const char* section, const char* key, const QString& plainDefault)
{
    if (const auto v = readSetting(QString::fromUtf8(section), QString::fromUtf8(key), plainDefault))
        target = *v;
}

void readInto(int& target, const char* section, const char* key, int plainDefault)
{
    if (const auto v = readIntSetting(QString::fromUtf8(section), QString::fromUtf8(key), plainDefault))
        target = *v;
}

void readScrambled(QString& target, const char* key, const char* scrambledDefault)
{
    if (const auto v = readSettingScrambledDefault(QStringLiteral("Metadata"), QString::fromUtf8(key),
                                                   QString::fromLatin1(scrambledDefault)))
        target = *v;
}

} // namespace

ControlSettings readSettingsTable()
{
    ControlSettings controls;
    readScrambled(MetaStatus, "Status", kMetaStatusDefault);
    readScrambled(MetaAlternativ, "Alternativ", kMetaAlternativDefault);
    readScrambled(MetaStop, "Stop", kMetaStopDefault);
    readInto(ScanInterval, "Mixer", "ScanIntervall", QStringLiteral("7"));
    readInto(SwitchTime, "Mixer", "Umschaltzeitpunkt", QStringLiteral("9"));
    readInto(RemovePlayed, "Mixer", "WlLoeschen", QStringLiteral("0"));
    readInto(RefillFromArchive, "Mixer", "Nachladen", QStringLiteral("1"));
    readInto(TagTooltips, "Mixer", "ID3WL", QStringLiteral("0"));
    readInto(ScreensaverLocked, "Bildschirmschoner", "Passwort", QStringLiteral("0"));
    readInto(KeyHelpEnabled, "Bildschirmschoner", "Tastaturfunktion", QStringLiteral("0"));
    readInto(VuStyle, "VU Meter", "Style", QStringLiteral("Analyzer"));
    readInto(VuColor, "VU Meter", "Farbe", QStringLiteral("255"));
    readInto(SkinName, "Style", "Skin", QStringLiteral("Light Green"));
    readInto(PlaybackDevice, "Soundkarte", "DeviceW", 1);
    readInto(HeadphoneDevice, "Soundkarte", "Device", 0);
    readInto(DeviceIndex, "Soundkarte", "Index", 0);
    readInto(EqStatus, "Equalizer", "EQStatus", QStringLiteral("0"));
    controls.masterVolume = readIntSetting(QStringLiteral("Equalizer"), QStringLiteral("Lautstärke"), 35);
    readInto(DuckingLevel, "Equalizer", "Pegelabsenkung", QStringLiteral("50"));
    readInto(MicLevel, "Equalizer", "Mikrofonpegel", QStringLiteral("80"));
    controls.crossfadeInterval = readIntSetting(QStringLiteral("Mixer"), QStringLiteral("Überblendgeschwindigkeit"), 30);
    readInto(CrossfadeMode, "Mixer", "Überblendmodus", QStringLiteral("Fade-CrossOver"));
    // The archive grid reads its column layout [MA0] to [MA11] itself.
    readInto(FontSizeName, "Style", "Schriftgrad", QStringLiteral("klein"));
    readInto(ButtonSize, "Style", "Buttongroesse", QStringLiteral("klein"));
    readInto(WheelRows, "Musikarchiv", "Wheel", QStringLiteral("3"));
    return controls;
}

void writeSettingsAtClosing(int masterVolume, int crossfadeInterval)
{
    writeSetting(QStringLiteral("Equalizer"), QStringLiteral("Lautstärke"), QString::number(masterVolume));
    writeSetting(QStringLiteral("Equalizer"), QStringLiteral("Pegelabsenkung"), DuckingLevel);
    writeSetting(QStringLiteral("Equalizer"), QStringLiteral("Mikrofonpegel"), MicLevel);
    writeSetting(QStringLiteral("VU Meter"), QStringLiteral("Style"), VuStyle);
    writeSetting(QStringLiteral("VU Meter"), QStringLiteral("Farbe"), VuColor);
    writeSetting(QStringLiteral("Mixer"), QStringLiteral("WlLoeschen"), RemovePlayed);
    writeSetting(QStringLiteral("Mixer"), QStringLiteral("Überblendgeschwindigkeit"), QString::number(crossfadeInterval));
    writeSetting(QStringLiteral("Mixer"), QStringLiteral("Umschaltzeitpunkt"), SwitchTime);
}

} // namespace sonavi
