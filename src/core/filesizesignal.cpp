/*
 * Sets SIGXFSZ to be ignored for the whole process.
 */
#include "core/filesizesignal.h"

#include <csignal>

namespace sonavi {

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

} // namespace sonavi
