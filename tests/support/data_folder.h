#pragma once
// Points the program's data folder and settings file at a fresh folder inside the test's private HOME.

#include "app/globals.h"

#include <QDir>

namespace sonavi::test {

inline QString useFreshDataFolder()
{
    DataFolder = QDir::homePath() + QStringLiteral("/Documents/Sonavi");
    QDir().mkpath(DataFolder);
    IniPath = DataFolder + QStringLiteral("/sonavi.ini");
    return DataFolder;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace sonavi::test
