/*
 * Loads and saves two value-list files in which a value's place in the list is its only name, so
 * each reader and its writer must keep the same order. A missing file is read as an empty list,
 * and the readers then fill gaps with defaults. Unusable geometry is emptied before the defaults
 * run, so bad and missing numbers take the same path.
 */
#include "core/statefiles.h"

#include "core/config.h"
#include "core/filenumber.h"
#include "core/valuelist.h"


namespace sonavi {

namespace {
void defaultIfEmpty(QVariant& value, const QVariant& fallback)
{
    if (isEmptyValue(value))
        value = fallback;
}

// Geometry that is no number, not finite or beyond the int range counts as missing.
void dropUnlessTwips(QVariant& value)
{
    if (!isEmptyValue(value) && !fileNumber(value, kTwipLow, kTwipHigh))
        value = QVariant();
}
} // namespace

QString windowStatePath(const Config& settings) { return settings.DataFolder + QStringLiteral("/sonavi.dll"); }
QString gridLayoutPath(const Config& settings) { return settings.DataFolder + QStringLiteral("/mp3tabelle.dll"); }
QString defaultArchivePath(const Config& settings)
{
    return settings.DataFolder + QStringLiteral("/Musikarchiv/default.mav");
}
QString defaultPlaylistDatabasePath(const Config& settings)
{
    return settings.DataFolder + QStringLiteral("/Wiedergabeliste/default.mav");
}

WindowState readWindowState(const Config& settings)
{
    const QVariantList v = readValueListFile(windowStatePath(settings)).value_or(QVariantList());
    WindowState s {valueAt(v, 0), valueAt(v, 1), valueAt(v, 2), valueAt(v, 3), valueAt(v, 4),
                   valueAt(v, 5), valueAt(v, 6), valueAt(v, 7), valueAt(v, 8)};
    // A width of "abc" becomes empty here and 11000 below. Top and left have no default and reach
    // the caller empty.
    for (QVariant* twips : {&s.WindowWidth, &s.WindowHeight, &s.WindowTop, &s.WindowLeft})
        dropUnlessTwips(*twips);
    defaultIfEmpty(s.StateValue1, 40);
    defaultIfEmpty(s.StateValue2, 40);
    defaultIfEmpty(s.ImportFolder, settings.DataFolder);
    defaultIfEmpty(s.WindowWidth, 11000);
    defaultIfEmpty(s.WindowHeight, 8000);
    // Anything but the text "kontinuierlich" becomes the number 0, and the next write stores it in
    // that form.
    if (!isContinuousPlayOn(s))
        s.ContinuousPlay = 0;
    return s;
}

bool writeWindowState(const Config& settings, const WindowState& s)
{
    return writeValueListFile(windowStatePath(settings), {s.StateValue1, s.StateValue2, s.ImportFolder, s.WindowWidth,
                                                  s.WindowHeight, s.WindowTop, s.WindowLeft, s.ContinuousPlay,
                                                  s.MixerAutomatic});
}

// The arguments come in another order than the fields. 1024 by 600 pixels at left 100 gives width
// 15360, height 9000 and left 1500.
void takeWindowGeometry(WindowState& s, int left, int top, int width, int height)
{
    s.WindowWidth = static_cast<float>(width * 15);
    s.WindowHeight = static_cast<float>(height * 15);
    s.WindowTop = static_cast<float>(top * 15);
    s.WindowLeft = static_cast<float>(left * 15);
}

bool isContinuousPlayOn(const WindowState& s)
{
    return s.ContinuousPlay.typeId() == QMetaType::QString && s.ContinuousPlay.toString() == QLatin1String("kontinuierlich");
}

bool isMixerAutomaticOn(const WindowState& s)
{
    // Text that is no number converts to 0 and so counts as off.
    return !isEmptyValue(s.MixerAutomatic) && s.MixerAutomatic.toDouble() == 1;
}

GridLayout readGridLayout(const Config& settings)
{
    const QVariantList v = readValueListFile(gridLayoutPath(settings)).value_or(QVariantList());
    GridLayout g;
    g.Value1 = valueAt(v, 0);
    for (int i = 0; i < 8; ++i)
        g.ColumnWidth[i] = valueAt(v, 1 + i);
    g.RowHeight = valueAt(v, 9);
    g.ArchivPfad = valueAt(v, 10);
    g.WiedergabelistePfad = valueAt(v, 11);
    defaultIfEmpty(g.ArchivPfad, defaultArchivePath(settings));
    defaultIfEmpty(g.WiedergabelistePfad, defaultPlaylistDatabasePath(settings));
    // An empty first value discards all eight widths, even those the file holds. The row height
    // and the paths are judged by themselves.
    if (isEmptyValue(g.Value1)) {
        g.Value1 = 300;
        for (int i = 0; i < 8; ++i)
            g.ColumnWidth[i] = kDefaultColumnWidths[i];
    }
    // With a first value present, only the bad widths are replaced: an unusable third one becomes
    // 800 and its neighbours stay.
    for (int i = 0; i < 8; ++i) {
        dropUnlessTwips(g.ColumnWidth[i]);
        defaultIfEmpty(g.ColumnWidth[i], kDefaultColumnWidths[i]);
    }
    dropUnlessTwips(g.RowHeight);
    if (isEmptyValue(g.RowHeight) || g.RowHeight.toDouble() == 0)
        g.RowHeight = 220;
    return g;
}

// The layout is taken by value, so the caller's playlist path stays as it was. The twelve values
// must match the indexes in readGridLayout: 0, widths 1 to 8, row height 9, paths 10 and 11.
bool writeGridLayout(const Config& settings, GridLayout g)
{
    g.WiedergabelistePfad = defaultPlaylistDatabasePath(settings);
    QVariantList values {g.Value1};
    for (const auto& w : g.ColumnWidth)
        values.append(w);
    values << g.RowHeight << g.ArchivPfad << g.WiedergabelistePfad;
    return writeValueListFile(gridLayoutPath(settings), values);
}

} // namespace sonavi
