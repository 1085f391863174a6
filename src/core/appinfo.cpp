/*
 * Holds the program's name and version as fixed texts.
 */
#include "core/appinfo.h"

namespace sonavi {

QString programName() { return QStringLiteral("Sonavi"); }
QString programVersion() { return QStringLiteral("2.0"); }

} // namespace sonavi
