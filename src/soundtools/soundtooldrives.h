#pragma once
// Drives as the converter and the loudness window see them: the mounted volumes.

#include "core/seams.h"

#include <QList>
#include <QString>
#include <optional>

namespace sonavi {

// The mounted volume that holds path (the one with the longest root that contains it).
std::optional<MountedDrive> driveHolding(const QString& path, const QList<MountedDrive>& drives);

// The drives a user may pick in the converter: every volume but the system's own pseudo file systems,
// and always "/".
QStringList pickableDrives(const QList<MountedDrive>& drives);

// The German word for the kind of drive that holds path: "Wechseldatenträger", "Festplatte",
// "Netzlaufwerk", "CD-ROM" or "RAM-Disk"; "" when no mounted volume holds it.
QString GetDriveKind(const QString& path, const QList<MountedDrive>& drives);

} // namespace sonavi
