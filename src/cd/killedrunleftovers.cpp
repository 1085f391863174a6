#include "cd/killedrunleftovers.h"

#include "core/leftovernote.h"
#include "platform/audio/cd.h"

namespace sonavi {

void removeKilledRunLeftovers(const QString& dataFolder)
{
    removeLeftoversOfGoneRuns(dataFolder);
    audio::removeCueFoldersOfGoneRuns();
}

} // namespace sonavi
