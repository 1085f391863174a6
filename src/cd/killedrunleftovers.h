#pragma once
// What runs of the program that were killed left behind: the ripper's WAV, lame's working files of the ripper and
// the converter and the settings file's (named in the notes of the data folder) and the folders of the drives over
// CUE sheets. Only the program's own, and only once the run that made them is gone.

#include <QString>
#include <functional>

class QObject;

namespace sonavi {

// On the calling thread: it looks at the files the notes name, beside users' files, so not on the window's.
void removeKilledRunLeftovers(const QString& dataFolder);

// Called at the start, once the data folder is known: the removal runs beside the window, for a share whose server
// is gone holds its looks; done follows on receiver's thread once it has ended, unless the receiver went first.
void removeKilledRunLeftoversBeside(QObject& receiver, const QString& dataFolder, std::function<void()> done = {});

} // namespace sonavi
