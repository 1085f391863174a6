#pragma once
// The program's one set of settings. The composition root owns it: the start window and the main window's
// loading fill it, and the root hands it to every object that needs it.

#include "core/config.h"

namespace sonavi {

Config& config();

} // namespace sonavi
