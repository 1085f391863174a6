#pragma once

#include <QString>

namespace sonavi {

// Whole seconds (halves to even) as "mm:ss", or "hh:mm:ss" from the first hour on.
QString Seconds2HMS(double seconds);

} // namespace sonavi
