#pragma once
// Points the settings' data folder and settings file at a fresh folder inside the test's private HOME.

#include "core/config.h"
#include "core/filewrites.h"
#include "support/events_until.h"

#include <QDir>

namespace sonavi::test {

inline QString useFreshDataFolder(Config& settings)
{
    settings.DataFolder = QDir::homePath() + QStringLiteral("/Documents/Sonavi");
    QDir().mkpath(settings.DataFolder);
    settings.IniPath = settings.DataFolder + QStringLiteral("/sonavi.ini");
    return settings.DataFolder;
}

// The file as it is once the writes the program handed over beside the window are done.
inline QByteArray fileBytes(const QString& path)
{
    waitForWritesBeside(kGenerousWait);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace sonavi::test
