// The record files: the charts and the sound-card list.
#include "fuzz_support.h"

#include "app/soundprobe.h"
#include "automation/charts.h"

// Gives the same bytes to both readers, first as the charts file, then as the sound-card list,
// whose entries each go on to soundcardEntryDevice.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    const QString charts = chartsPath(fuzz::dataFolder());
    // Only the name after the last slash is passed on, as chartsPath returns it with its folder.
    fuzz::writeInput(charts.mid(charts.lastIndexOf(u'/') + 1), data, size);
    readChartRecords(fuzz::dataFolder());
    for (const QString& entry : soundcardEntries(fuzz::writeInput(QStringLiteral("InitSound"), data, size)))
        soundcardEntryDevice(entry);
    return 0;
}
