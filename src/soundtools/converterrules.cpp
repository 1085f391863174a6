#include "soundtools/converterrules.h"

#include "soundtools/soundtooldrives.h"

#include <QDir>
#include <QFileInfo>

namespace sonavi {

int bitrateOfStep(int step) { return step == 9 ? 320 : 32 * step; }

QString bitrateText(int step) { return QStringLiteral("Bitrate: %1 kbit").arg(bitrateOfStep(step)); }

QString convertedTarget(const QString& targetFolder, const QString& name, const QString& extension)
{
    return targetFolder + name.left(std::max<qsizetype>(0, name.size() - 4)) + extension;
}

QString tagTitle(const QString& target)
{
    const QString name = QFileInfo(target).fileName();
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

QStringList lameArguments(int kbit, const QDate& today, const QString& title, const QString& source,
                          const QString& target)
{
    return {QStringLiteral("-b"), QString::number(kbit),
            QStringLiteral("--ty"), today.toString(QStringLiteral("yyyy")),
            QStringLiteral("--tt"), title.left(30),
            QStringLiteral("--ta"), QString(),
            QStringLiteral("--tc"), QStringLiteral("Encode With Sonavi"),
            source, QStringLiteral("--resample"), QStringLiteral("44.1"), target};
}

namespace {

// The folder without "." and ".." (a ".." above the root stays at the root).
QString plainFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

} // namespace

ConverterFolders::ConverterFolders(const QString& start, const QList<MountedDrive>& drives)
    : drives_(drives)
{
    changeSourceFolder(start);
}

QString ConverterFolders::driveOf(const QString& folder) const
{
    const std::optional<MountedDrive> drive = driveHolding(folder, drives_);
    return drive ? drive->root : QStringLiteral("/");
}

QString ConverterFolders::currentFolderOf(const QString& drive) const { return current_.value(drive, drive); }

void ConverterFolders::changeSourceDrive(const QString& drive)
{
    sourceDrive = targetDrive = drive;
    sourceFolder = targetFolder = currentFolderOf(drive);
}

void ConverterFolders::changeSourceFolder(const QString& folder)
{
    sourceFolder = targetFolder = plainFolder(folder);
    sourceDrive = targetDrive = driveOf(sourceFolder);
    current_.insert(sourceDrive, sourceFolder);
}

void ConverterFolders::changeTargetDrive(const QString& drive)
{
    targetDrive = drive;
    targetFolder = currentFolderOf(drive);
}

void ConverterFolders::changeTargetFolder(const QString& folder)
{
    targetFolder = plainFolder(folder);
    targetDrive = driveOf(targetFolder);
    current_.insert(targetDrive, targetFolder);
}

QString ConverterFolders::targetPrefix() const
{
    return targetFolder.endsWith(u'/') ? targetFolder : targetFolder + u'/';
}

} // namespace sonavi
