#pragma once
// The environment of every program Sonavi starts.

#include <QProcessEnvironment>

namespace sonavi {

// The environment given, with a UTF-8 character set: a tool reads the text on its command line by its locale, and
// under C or POSIX (a service's, a bare container's) lame cuts "Künstler" at the "ü". Where the locale named is
// UTF-8 and exists here, nothing changes; otherwise only the character set does (LC_CTYPE, or LC_ALL where that is
// set), so the language of the tool's messages and every other variable stay.
QProcessEnvironment toolEnvironment(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

} // namespace sonavi
