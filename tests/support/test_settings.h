#pragma once
// The settings a test hands to the main window and to whatever else it builds: one set per test process, as the
// program has one, so that a fixture can set a value before the window reads it.

#include "core/config.h"

namespace sonavi {

Config& testSettings();

} // namespace sonavi
