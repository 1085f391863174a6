/*
 * Clears the leftovers of runs that are gone, either on the calling thread or beside it with a
 * callback at the end.
 */
#include "cd/killedrunleftovers.h"

#include "core/besidework.h"
#include "core/leftovernote.h"
#include "platform/audio/cd.h"

namespace sonavi {

void removeKilledRunLeftovers(const QString& dataFolder)
{
    removeLeftoversOfGoneRuns(dataFolder);
    audio::removeCueFoldersOfGoneRuns();
}

void removeKilledRunLeftoversBeside(QObject& receiver, const QString& dataFolder, std::function<void()> done)
{
    // The work holds its own copy of dataFolder, as the caller's string may be gone by then.
    runBeside<bool>(
        receiver,
        [dataFolder] {
            removeKilledRunLeftovers(dataFolder);
            return true;
        },
        [done = std::move(done)](bool) {
            if (done)
                done();
        },
        kNoDeadline);
}

} // namespace sonavi
