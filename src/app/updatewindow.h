#pragma once
// The update window lives in the options subsystem; the program entry and other parts reach it here.

#include <QString>
#include <functional>

namespace sonavi {

// Names the component that the update window offers: "quarn" (audio engine or encoder), "CDDB", "Gain",
// "ASPI", "CDRipper" or "normal".
inline QString UpdateMode;

// Shows the update window modeless. Set by the update window's own code; empty while there is none.
inline std::function<void()> ShowUpgradeWindow;

} // namespace sonavi
