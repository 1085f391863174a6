#pragma once
// The options dialog's own rules, apart from its window: the scan interval field, the crossfade speeds,
// the chart files and the version texts.

#include <QString>
#include <QVariant>
#include <optional>

namespace sonavi {

// The scan interval field after a change: empty stays empty; not a number, or above 60, becomes "6";
// otherwise the number its leading digits form, without leading zeros.
QString scanIntervalRule(const QString& text);

// The crossfade speed captions, slowest first as the dialog lists them.
const QStringList& crossfadeSpeedTexts();
// The TimeDJ interval of a speed caption (compared exactly), none for any other text.
std::optional<int> crossfadeIntervalFor(const QString& speed);
// The caption of an interval, "" for any other interval.
QString crossfadeSpeedFor(int intervalMs);

// The point size of the grid's and the playlists' font size name ("klein" 8, "mittel" 10, "groß" 12);
// none for any other name.
std::optional<int> fontPointSize(const QString& fontSizeName);

// Titles counted in the charts file: its length divided by 392; the file is made empty when missing.
int chartTitleCount(const QString& path);
// The chart limit file's content: the text in double quotes, CR LF.
QByteArray chartLimitBytes(const QString& limit);
// Replaces the chart limit file whole, beside the window (filewrites.h); a write that fails keeps the old file.
void writeChartLimit(const QString& path, const QString& limit);
// The limit the dialog shows: "200" for an empty one.
QString chartLimitText(const QVariant& Titelbegrenzung);

// The installed version as major.minor.revision.
QString installedVersionText();

} // namespace sonavi
