#include "app/Form1Close.h"
#include "app/Module2.h"
#include "app/translations.h"
#include "core/config.h"
#include "core/filesizesignal.h"
#include "core/quitsignals.h"
#include "core/windowthreadread.h"
#include "platform/audio/cd.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    sonavi::ignoreFileSizeSignal();
    // Disc images named relative to the folder the user started from; the program moves to its own folder later.
    sonavi::audio::anchorCdImages();
    // The program's settings: filled by the start window and the main window's loading, handed to every object
    // that needs them. Made before the application so that they outlive every window.
    sonavi::Config settings;
    sonavi::Application app(argc, argv);
    QApplication::setApplicationName("Sonavi");
    // The test build reports a look at a user's file on the window's thread on standard error.
    sonavi::installWindowThreadCheck(sonavi::reportOnStandardError);
    sonavi::installGermanTranslations(app);
    // A logout, a shutdown or kill saves as the quit's "Ja" does.
    sonavi::QuitSignals quitSignals;
    sonavi::quitWithoutQuestionOn(quitSignals, app);
    if (sonavi::Module2::Main(settings) == sonavi::Module2::StartOutcome::Ended)
        return 0;
    const int result = sonavi::RunUntilTheEnd(settings);
    sonavi::Module2::ReleaseInstanceLock();
    // What the end saves is saved. Workers beside the window may still read a user's file (a share that hangs,
    // thousands of tags), and nothing waits for them: the program's static objects are not torn down under them.
    std::fflush(nullptr);
    std::_Exit(result);
}
