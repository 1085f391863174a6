#pragma once

#include <QString>

namespace sonavi {

// The program's name and version as shown to the user and written into files.
QString programName();
QString programVersion();

} // namespace sonavi
