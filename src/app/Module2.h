#pragma once
// The program entry: one instance at a time, the component checks, then the start window.

#include "core/program.h"

#include <QString>
#include <functional>

namespace sonavi {

struct Config;
class UpdateWindow;

// The outside components that the program needs before it can start.
struct ComponentChecks {
    std::function<QString()> audioVersion; // the audio engine's version text; the program needs "2.0"
    std::function<bool()> encoderPresent;  // the MP3 encoder program can be found
    std::function<bool()> cddbPresent;     // the CDDB client is available

    // The checks of this build.
    static ComponentChecks installed();
};

// The web address named in the messages of a failed start.
QString productWebAddress();

namespace Module2 {

enum class StartOutcome {
    Ended,        // nothing is shown: the program ends
    UpdateWindow, // the update window was shown
    StartWindow,  // the start window was shown
};

// The program's start routine. It runs before any window exists; unless it answers Ended, a window is shown
// and the program lives as long as one of its windows is open. A failed check offers the update window;
// without one (nullptr: none is built yet) the start ends. The settings go to the start window.
StartOutcome Main(Config& settings);
StartOutcome Main(Config& settings, const ComponentChecks& checks, UpdateWindow* updateWindow = nullptr);

// The lock file that keeps the program to one instance (in the user's runtime folder).
QString instanceLockPath();
// Gives the instance lock up (at the program's end; tests between runs of Main).
void ReleaseInstanceLock();

} // namespace Module2
} // namespace sonavi
