#pragma once
// The window-state file "sonavi.dll" and the grid-layout file "mp3tabelle.dll" in the data folder: one
// value-list line each, despite their names plain text.

#include "core/config.h"

#include <QString>
#include <QVariant>

namespace sonavi {

// The files lie in the data folder of the settings handed in; the window-state values of this run live in
// the settings (Config::windowState).
QString windowStatePath(const Config& settings);
// The file's values with the defaults of the first start for values 1 to 5 (missing file: all defaults).
WindowState readWindowState(const Config& settings);
bool writeWindowState(const Config& settings, const WindowState& state);
// Sets values 4 to 7 from a window geometry in pixels (15 twips a pixel), as they are taken before a write.
void takeWindowGeometry(WindowState& state, int left, int top, int width, int height);
bool isContinuousPlayOn(const WindowState& state);
bool isMixerAutomaticOn(const WindowState& state);

struct GridLayout {
    QVariant Value1;         // the number 4
    QVariant ColumnWidth[8]; // twips
    QVariant RowHeight;      // twips
    QVariant ArchivPfad;
    QVariant WiedergabelistePfad;
};

// "Zeit" is wider than the 500 twips of old: "mm:ss" needs 600 in the grid's font with its cell margins.
inline constexpr int kDefaultColumnWidths[8] {3000, 2500, 800, 1000, 1000, 1000, 500, 600};

QString gridLayoutPath(const Config& settings);
QString defaultArchivePath(const Config& settings);
QString defaultPlaylistDatabasePath(const Config& settings);
// The file's values; empty paths become the default database paths, and with value 1 empty the widths
// and row height take their defaults (a row height of 0 or empty is 220).
GridLayout readGridLayout(const Config& settings);
// Writes the layout; the playlist database path is always stored as the default one.
bool writeGridLayout(const Config& settings, GridLayout layout);

} // namespace sonavi
