/*
 * Counts a started title in the charts, through the timer's counter or directly without one, then
 * has its archive record stamped.
 */
#include "automation/playcount.h"

#include "automation/ArchivePlayTimer.h"
#include "automation/charts.h"

namespace sonavi {

void ChartsAktualisieren(ArchivePlayTimer* timer, const QString& dataFolder, qint16 deck, const QString& title,
                         const QString& artist, const QString& path)
{
    // Every deck number other than 1 counts for Player2.
    const ChartCounter counter = deck == 1 ? ChartCounter::Player1 : ChartCounter::Player2;
    if (timer)
        timer->charts().count(dataFolder, counter, title, artist, path);
    else
        ChartsZaehlen(dataFolder, counter, title, artist, path);
    ZuletztGespieltSetzen(timer, path);
}

void ZuletztGespieltSetzen(ArchivePlayTimer* timer, const QString& path)
{
    if (timer)
        timer->stampLastPlayed(path);
}

} // namespace sonavi
