#include "soundtools/lamefile.h"

#include "core/besidework.h"
#include "core/endingwork.h"
#include "core/leftovernote.h"
#include "core/seams.h"
#include "core/workingfiles.h"
#include "core/writeerror.h"

#include <QCoreApplication>
#include <cerrno>

namespace sonavi {

namespace {

// Work on lame's file beside the window, whatever becomes of the window: its folder may be a user's. The program's
// end waits a while for it.
template <class T>
void finishBeside(std::function<T()> work, std::function<void(T)> done)
{
    runBeside<T>(*QCoreApplication::instance(), asEndingWork(std::move(work)), std::move(done), kNoDeadline);
}

} // namespace

void dropWorkingFilesBeside(const std::shared_ptr<LeftoverNote>& note)
{
    finishBeside<bool>(
        [note] {
            note->removeAll();
            return true;
        },
        [](bool) {});
}

void finishWhenLameEnds(ChildProcess& encoder, const QString& working, const QString& target,
                        const std::shared_ptr<LeftoverNote>& note, std::function<bool()> whole,
                        std::function<void(const LameEnd&)> done, std::function<bool()> finishAtTheEnd)
{
    ChildProcess* process = &encoder;
    QObject::connect(
        process, &ChildProcess::finished, process,
        [working, target, note, whole = std::move(whole), done = std::move(done)](int exitCode,
                                                                                 const QString& errorText) {
            const bool keep = (!whole || whole()) && exitCode == 0;
            finishBeside<LameEnd>(
                [working, target, note, exitCode, errorText, keep] {
                    LameEnd end {exitCode, errorText};
                    if (keep) {
                        errno = 0;
                        end.placed = replaceByWorkingFile(working, target);
                        if (!end.placed)
                            end.why = systemErrorText(errno ? errno : EIO);
                    } else if (const QString stopped = exitCode != 0 ? whyWriteStopped(working) : QString();
                               isDiskFullText(stopped)) {
                        end.why = stopped;
                    }
                    note->removeAll(); // the working file where it did not take the target's place
                    return end;
                },
                done);
        });
    // Otherwise lame would leave its half-written file beside the target. A finish at the end places its file beside,
    // which the end waits for as for every ending work.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, process, [process, note, finishAtTheEnd] {
        if (finishAtTheEnd && finishAtTheEnd() && process->waitForEnd(int(kLameFinishAtTheEnd.count())))
            return;
        QObject::disconnect(process, &ChildProcess::finished, nullptr, nullptr);
        process->kill();
        dropWorkingFilesBeside(note);
    });
}

} // namespace sonavi
