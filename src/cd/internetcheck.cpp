/*
 * Hands the question to the network seam and returns its answer unchanged.
 */
#include "cd/internetcheck.h"

#include "core/seams.h"

namespace sonavi {

bool internetConnected() { return seams().network->internetConnected(); }

} // namespace sonavi
