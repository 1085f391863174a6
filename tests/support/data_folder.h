#pragma once
// Points the program's data folder and settings file at a fresh folder inside the test's private HOME.

#include "core/config.h"

#include <QDir>

namespace sonavi::test {

inline QString useFreshDataFolder()
{
    config().DataFolder = QDir::homePath() + QStringLiteral("/Documents/Sonavi");
    QDir().mkpath(config().DataFolder);
    config().IniPath = config().DataFolder + QStringLiteral("/sonavi.ini");
    return config().DataFolder;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace sonavi::test
