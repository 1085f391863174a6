#pragma once
// The now-playing file "meta.dat" (MetaDatPath): one line that outside streaming software reads.

#include <QString>

namespace sonavi {

struct Config;

// event "Start", "Beendet", "Stop" or "Play" (any other text writes nothing); the four texts are used
// by "Play" only. The file (the settings' MetaDatPath) is replaced by the one line and CR LF, written beside the
// window (filewrites.h): a failure is named at the program's end.
void WriteMetaDat(const Config& settings, const QString& event, const QString& title, const QString& artist,
                  const QString& album, const QString& year);

// The "Play" line: up to four fields chosen by the characters of status (MetaStatus), the alternative
// text being alternative (MetaAlternativ).
QString metaPlayLine(const QString& status, const QString& alternative, const QString& title,
                     const QString& artist, const QString& album, const QString& year);

} // namespace sonavi
