#pragma once
// The settings that the main window reads while it loads and writes back when it closes.

#include <optional>

namespace sonavi {

struct Config;

// Settings that go into controls rather than into the Config; nullopt leaves the control at its design value.
struct ControlSettings {
    std::optional<int> masterVolume;      // hscroll1
    std::optional<int> crossfadeInterval; // TimeDJ, ms
};

// Scrambled defaults of the now-playing settings: status "0002" (artist - title), alternative and stop
// text "Sonavi".
inline constexpr const char* kMetaStatusDefault = "1/11";
inline constexpr const char* kMetaAlternativDefault = "Tno`wh";
inline constexpr const char* kMetaStopDefault = "Tno`wh";

// Reads the table into the settings in the order of loading; a value that cannot be decoded
// leaves its target as it was.
ControlSettings readSettingsTable(Config& settings);

// Writes the eight keys of closing in one rewrite of the file, beside the window; a value that cannot be stored is
// skipped. False when any was.
bool writeSettingsAtClosing(const Config& settings, int masterVolume, int crossfadeInterval);

} // namespace sonavi
