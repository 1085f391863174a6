#include "automation/playcount.h"

#include "automation/ArchivePlayTimer.h"
#include "automation/charts.h"

namespace sonavi {

void ChartsAktualisieren(ArchivePlayTimer* timer, const QString& dataFolder, qint16 deck, const QString& title,
                         const QString& artist, const QString& path)
{
    ChartsZaehlen(dataFolder, deck == 1 ? ChartCounter::Player1 : ChartCounter::Player2, title, artist, path);
    ZuletztGespieltSetzen(timer, path);
}

void ZuletztGespieltSetzen(ArchivePlayTimer* timer, const QString& path)
{
    if (timer)
        timer->stampLastPlayed(path);
}

} // namespace sonavi
