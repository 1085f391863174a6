#pragma once
// What "OK" of the options dialog takes from its controls, and storing it: into the program-wide
// settings, the settings file and the chart limit file. Applying it to the main window is the composition
// root's.

#include "options/columneditor.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace sonavi {

struct Config;

struct OptionValues {
    QString MetaStatus;
    QString MetaAlternativ;
    QString MetaStop;
    bool RemovePlayed = false;
    QString Titelbegrenzung;
    QString SwitchTime;
    QString ScanInterval;
    bool continuousPlay = false;
    bool mixerAutomatic = false;
    bool bigButtons = false;
    bool ScreensaverLocked = false;
    bool KeyHelpEnabled = false;
    QString crossfadeSpeed; // a caption of crossfadeSpeedTexts(), or any other text
    QString SkinName;
    // Only while the sound-card tab is open, and only for a text that names a device number.
    std::optional<int> HeadphoneDevice;
    std::optional<int> PlaybackDevice;
    QString WheelRows;
    QString CrossfadeMode;
    QString FontSizeName;
    bool RefillFromArchive = false;
    bool TagTooltips = false;
    QList<EditorColumn> columns; // the archive grid's columns, left to right
};

// The texts of the values that the settings file cannot store, as the dialog names them; empty when all
// can be stored.
QStringList unstorableOptionTexts(const OptionValues& values);

// The settings of the values become the program's, in settings (ButtonSize, MetaStatus, ... ; the devices only when
// given). The switches and the crossfade speed belong to the main window, the chart limit to its file.
void takeOptionValues(Config& settings, const OptionValues& values);

// Writes the settings of the dialog from the program's settings, with the master volume and the
// crossfade interval in force; false when a value could not be written (the others are still written).
bool writeOptionSettings(const Config& settings, int masterVolume, int crossfadeIntervalMs);

} // namespace sonavi
