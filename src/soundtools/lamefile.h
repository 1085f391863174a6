#pragma once
// lame writes a working file beside its target, which takes the target's place only when lame ended well: a refused,
// failed or cut encoding leaves an older target as it was. The file is finished beside the window, whatever becomes
// of the window; the program's end waits a while for that, and ends a lame still at work and drops its file.

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace sonavi {

class ChildProcess;
class LeftoverNote;

// lame's end and what became of its file.
struct LameEnd {
    int exitCode = 0;
    QString errorText; // lame's error output
    bool placed = false; // the file took the target's place
    // Why not: where lame failed, a full disk (lame says only that it could not write; one more write into its file
    // tells); where the file could not take the target's place, the system's words; "" otherwise.
    QString why;
};

// How long the program's end waits for a lame that has its input whole (a take the end stopped) to finish its file:
// lame encodes the second or so it still holds well within it, and the end is not held longer. One that is not done
// by then is ended, and its target stays as it was.
inline constexpr std::chrono::milliseconds kLameFinishAtTheEnd {4000};

// Follows encoder, which writes working (noted in note) for target. At lame's end whole, where given, says on the
// program's thread whether the file holds all it should whatever lame's exit code says (not so for a recording lame
// left in the middle); the file then takes target's place where lame ended well and it is whole, else it goes, and
// done follows on the program's thread. At the program's end lame is ended and its file dropped, unless
// finishAtTheEnd, where given, hands lame the rest of its input and says yes: then the end waits for lame's finish
// for kLameFinishAtTheEnd, and its file takes the target's place as at any other finish.
void finishWhenLameEnds(ChildProcess& encoder, const QString& working, const QString& target,
                        const std::shared_ptr<LeftoverNote>& note, std::function<bool()> whole,
                        std::function<void(const LameEnd&)> done, std::function<bool()> finishAtTheEnd = {});

// Drops the files note names beside the window; the program's end waits a while for it.
void dropWorkingFilesBeside(const std::shared_ptr<LeftoverNote>& note);

} // namespace sonavi
