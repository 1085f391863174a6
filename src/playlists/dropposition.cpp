#include "playlists/dropposition.h"

namespace sonavi {

int dropInsertPosition(int highlight, int count)
{
    return highlight >= 1 && highlight <= count ? highlight : count + 1;
}

int rowMovedWithinList(int source, int highlight, int count)
{
    const int insertAt = dropInsertPosition(highlight, count);
    // Rows above the old place move up by one when it is taken away.
    return insertAt <= source ? insertAt : insertAt - 1;
}

bool autoScrollWanted(int first, int perPage, int highlight)
{
    return highlight >= 1 && (first + perPage - 1 == highlight || first == highlight);
}

int autoScrollStep(int first, int perPage, int highlight)
{
    if (highlight < 1)
        return 0;
    if (first + perPage - 1 == highlight)
        return 1;
    return first == highlight ? -1 : 0;
}

} // namespace sonavi
