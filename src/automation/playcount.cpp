#include "automation/playcount.h"

#include "automation/ArchivePlayTimer.h"
#include "automation/charts.h"

namespace sonavi {

namespace {
ArchivePlayTimer* installed = nullptr;
} // namespace

ArchivePlayTimer* setArchivePlayTimer(ArchivePlayTimer* timer)
{
    ArchivePlayTimer* before = installed;
    installed = timer;
    return before;
}

ArchivePlayTimer* installedArchivePlayTimer() { return installed; }

void StopArchivePlayTiming()
{
    if (installed)
        installed->stop();
}

void ChartsAktualisieren(const QString& dataFolder, qint16 deck, const QString& title, const QString& artist,
                         const QString& path)
{
    ChartsZaehlen(dataFolder, deck == 1 ? ChartCounter::Player1 : ChartCounter::Player2, title, artist, path);
    ZuletztGespieltSetzen(path);
}

void ZuletztGespieltSetzen(const QString& path)
{
    if (installed)
        installed->stampLastPlayed(path);
}

} // namespace sonavi
