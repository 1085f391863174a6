#pragma once
// The running program: its folder, its helper programs and its abrupt end.

#include <QString>

namespace sonavi {

// The folder of the running program.
QString ProgramFolder();

// Where the program's helper programs are looked up: the given folder first, then PATH. The full path of
// the program, or "" when it is found nowhere.
QString findHelperProgram(const QString& name, const QString& programFolder = ProgramFolder());

// Ends the program at once, without closing its windows (a start that cannot go on).
void EndProgramNow();

} // namespace sonavi
