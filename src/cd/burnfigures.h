#pragma once
// The numbers the burner window shows: the files' total in MiB, the disc's room, the speeds and the drive a
// listed writer stands for.

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace sonavi {

// Whole MiB, halves to the even number.
qint64 burnWholeMiB(qint64 bytes);

// The room on a disc in units of 1060000 bytes as the window shows it: written with the locale's decimal sign,
// read back up to the first character that is no digit or point, and written again. A decimal comma therefore
// drops the fraction. value is the number read back, which the window compares with the files' total.
struct DiscRoom {
    double value = 0;
    QString text;
};
DiscRoom discRoom(qint64 capacityBytes, const QLocale& locale = QLocale());

// The bytes files take on a disc: each in whole sectors of 2048 bytes.
qint64 burnFilesBytes(const QList<qint64>& sizes);

// "7040 KB/s (40x)": 176 KB/s count as single speed.
QString burnSpeedText(int kilobytesPerSecond);
// The entry "Max." stands for the fastest speed.
inline constexpr int kBurnMaxSpeed = 65535;

// The drive of a writer's list entry "<device>: <vendor> <product> <revision>".
QString burnDriveOf(const QString& entry);

} // namespace sonavi
