#include "automation/playcount.h"

#include "automation/ArchivePlayTimer.h"
#include "automation/charts.h"

namespace sonavi {

void ChartsAktualisieren(ArchivePlayTimer* timer, qint16 deck, const QString& title, const QString& artist,
                         const QString& path)
{
    ChartsZaehlen(deck == 1 ? ChartCounter::Player1 : ChartCounter::Player2, title, artist, path);
    ZuletztGespieltSetzen(timer, path);
}

void ZuletztGespieltSetzen(ArchivePlayTimer* timer, const QString& path)
{
    if (timer)
        timer->stampLastPlayed(path);
}

} // namespace sonavi
