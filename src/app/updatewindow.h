#pragma once
// The update window lives in the options subsystem; the program's start offers it through this interface,
// handed to Module2::Main by whoever built it.

#include <QString>

namespace sonavi {

class UpdateWindow {
public:
    virtual ~UpdateWindow() = default;
    // Shows the window modeless, offering the component that UpdateMode names: "quarn" (audio engine or
    // encoder), "CDDB", "Gain", "ASPI", "CDRipper" or "normal".
    virtual void show(const QString& UpdateMode) = 0;
};

} // namespace sonavi
