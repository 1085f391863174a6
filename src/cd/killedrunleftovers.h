#pragma once
// What runs of the program that were killed left behind: the ripper's WAV, lame's working files of the ripper and
// the converter and the settings file's (named in the notes of the data folder) and the folders of the drives over
// CUE sheets. Only the program's own, and only once the run that made them is gone.

#include <QString>

namespace sonavi {

// Called at the start, once the data folder is known.
void removeKilledRunLeftovers(const QString& dataFolder);

} // namespace sonavi
