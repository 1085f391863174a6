// The settings file: every setting the main window reads at start, the archive grid's column layout and
// the numbers taken from it.
#include "fuzz_support.h"

#include "app/settingstable.h"
#include "archive/archivegrid.h"
#include "core/config.h"
#include "core/settings.h"
#include "decks/scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    fuzz::writeInput(QStringLiteral("sonavi.ini"), data, size);
    Config& settings = fuzz::settings();
    readSettingsTable(settings);
    readArchiveGridLayout(settings);
    scanIntervalMs(settings);
    readIntSetting(settings, QStringLiteral("Equalizer"), QStringLiteral("Lautstärke"), 35);
    return 0;
}
