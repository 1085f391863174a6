/*
 * Builds one Config at the first call and returns it by reference each time.
 */
#include "support/test_settings.h"

namespace sonavi {

Config& testSettings()
{
    static Config settings;
    return settings;
}

} // namespace sonavi
