/*
 * Matches paths to mounted volumes by comparing text alone, without touching the disk.
 * driveHolding() makes the match and GetDriveKind() puts its type into words; pickableDrives()
 * only filters the list.
 */
#include "soundtools/soundtooldrives.h"

#include <QDir>

namespace sonavi {

namespace {

bool rootHolds(const QString& root, const QString& path)
{
    // Needs its own case: adding a slash to "/" would give "//", which no cleaned path below it
    // starts with.
    if (root == QLatin1String("/"))
        return path.startsWith(u'/');
    // The added slash keeps "/media/usb" from claiming "/media/usb2/a.wav".
    return path == root || path.startsWith(root + u'/');
}

} // namespace

std::optional<MountedDrive> driveHolding(const QString& path, const QList<MountedDrive>& drives)
{
    const QString clean = QDir::cleanPath(path);
    std::optional<MountedDrive> best;
    for (const MountedDrive& drive : drives) {
        // "/media/usb" beats "/" for a file on the stick; between equally long roots the first
        // stays.
        if (rootHolds(drive.root, clean) && (!best || drive.root.size() > best->root.size()))
            best = drive;
    }
    return best;
}

QStringList pickableDrives(const QList<MountedDrive>& drives)
{
    // Put in first, so a mounted "/" is not listed twice.
    QStringList roots {QStringLiteral("/")};
    for (const MountedDrive& drive : drives) {
        if (drive.type != MountedDrive::Other && !roots.contains(drive.root))
            roots << drive.root;
    }
    return roots;
}

QString GetDriveKind(const QString& path, const QList<MountedDrive>& drives)
{
    const std::optional<MountedDrive> drive = driveHolding(path, drives);
    if (!drive)
        return {};
    switch (drive->type) {
    case MountedDrive::Removable:
        return QStringLiteral("Wechseldatenträger");
    case MountedDrive::Network:
        return QStringLiteral("Netzlaufwerk");
    case MountedDrive::Optical:
        return QStringLiteral("CD-ROM");
    case MountedDrive::Ram:
        return QStringLiteral("RAM-Disk");
    default:
        // Every other local volume, the system's own root among them.
        return QStringLiteral("Festplatte");
    }
}

} // namespace sonavi
