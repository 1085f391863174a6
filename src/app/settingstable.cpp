#include "app/settingstable.h"

#include "core/config.h"
#include "core/settings.h"

namespace sonavi {

namespace {

void readInto(QString& target, const char* section, const char* key, const QString& plainDefault)
{
    if (const auto v = readSetting(QString::fromUtf8(section), QString::fromUtf8(key), plainDefault))
        target = *v;
}

// A setting whose text is parsed once here; a text that cannot be decoded leaves the target as it was.
template <typename T, typename Parse>
void readInto(T& target, const char* section, const char* key, const QString& plainDefault, Parse parse)
{
    if (const auto v = readSetting(QString::fromUtf8(section), QString::fromUtf8(key), plainDefault))
        target = parse(*v);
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
    readScrambled(config().MetaStatus, "Status", kMetaStatusDefault);
    readScrambled(config().MetaAlternativ, "Alternativ", kMetaAlternativDefault);
    readScrambled(config().MetaStop, "Stop", kMetaStopDefault);
    readInto(config().ScanInterval, "Mixer", "ScanIntervall", QStringLiteral("7"));
    readInto(config().SwitchTime, "Mixer", "Umschaltzeitpunkt", QStringLiteral("9"));
    readInto(config().RemovePlayed, "Mixer", "WlLoeschen", QStringLiteral("0"), KeptFlag::read);
    readInto(config().RefillFromArchive, "Mixer", "Nachladen", QStringLiteral("1"), isOneTrimmed);
    readInto(config().TagTooltips, "Mixer", "ID3WL", QStringLiteral("0"), isWholeNumberOne);
    readInto(config().ScreensaverLocked, "Bildschirmschoner", "Passwort", QStringLiteral("0"), isExactlyOne);
    readInto(config().KeyHelpEnabled, "Bildschirmschoner", "Tastaturfunktion", QStringLiteral("0"), isExactlyOne);
    readInto(config().VuStyle, "VU Meter", "Style", QStringLiteral("Analyzer"));
    readInto(config().VuColor, "VU Meter", "Farbe", QStringLiteral("255"));
    readInto(config().SkinName, "Style", "Skin", QStringLiteral("Light Green"));
    readInto(config().PlaybackDevice, "Soundkarte", "DeviceW", 1);
    readInto(config().HeadphoneDevice, "Soundkarte", "Device", 0);
    readInto(config().DeviceIndex, "Soundkarte", "Index", 0);
    readInto(config().EqStatus, "Equalizer", "EQStatus", QStringLiteral("0"), equalizerSwitch);
    controls.masterVolume = readIntSetting(QStringLiteral("Equalizer"), QStringLiteral("Lautstärke"), 35);
    readInto(config().DuckingLevel, "Equalizer", "Pegelabsenkung", QStringLiteral("50"));
    readInto(config().MicLevel, "Equalizer", "Mikrofonpegel", QStringLiteral("80"));
    controls.crossfadeInterval = readIntSetting(QStringLiteral("Mixer"), QStringLiteral("Überblendgeschwindigkeit"), 30);
    readInto(config().CrossfadeMode, "Mixer", "Überblendmodus", QStringLiteral("Fade-CrossOver"));
    // The archive grid reads its column layout [MA0] to [MA11] itself.
    readInto(config().FontSizeName, "Style", "Schriftgrad", QStringLiteral("klein"));
    readInto(config().bigButtons, "Style", "Buttongroesse", QStringLiteral("klein"), isBigButtons);
    readInto(config().WheelRows, "Musikarchiv", "Wheel", QStringLiteral("3"));
    return controls;
}

void writeSettingsAtClosing(int masterVolume, int crossfadeInterval)
{
    writeSetting(QStringLiteral("Equalizer"), QStringLiteral("Lautstärke"), QString::number(masterVolume));
    writeSetting(QStringLiteral("Equalizer"), QStringLiteral("Pegelabsenkung"), config().DuckingLevel);
    writeSetting(QStringLiteral("Equalizer"), QStringLiteral("Mikrofonpegel"), config().MicLevel);
    writeSetting(QStringLiteral("VU Meter"), QStringLiteral("Style"), config().VuStyle);
    writeSetting(QStringLiteral("VU Meter"), QStringLiteral("Farbe"), config().VuColor);
    writeSetting(QStringLiteral("Mixer"), QStringLiteral("WlLoeschen"), config().RemovePlayed.text());
    writeSetting(QStringLiteral("Mixer"), QStringLiteral("Überblendgeschwindigkeit"), QString::number(crossfadeInterval));
    writeSetting(QStringLiteral("Mixer"), QStringLiteral("Umschaltzeitpunkt"), config().SwitchTime);
}

} // namespace sonavi
