/*
 * Builds the settings on the first call and hands out that same object afterwards.
 */
#include "app/programsettings.h"

namespace sonavi {

Config& config()
{
    static Config store;
    return store;
}

} // namespace sonavi
