#pragma once
// The device list file "InitSound" as the options dialog offers it: one entry per device, its description,
// "#" and its number.

#include <QString>
#include <QStringList>

namespace sonavi {

inline constexpr int kSoundcardRecordLength = 36;

QString deviceListPath(const QString& dataFolder); // the data folder + "/InitSound"

// The entries of the device records in the file, in file order; none when it holds no device.
QStringList soundcardEntries(const QString& listPath);
// The device number of an entry: the number after its last "#" (-1 when there is none).
int soundcardEntryDevice(const QString& entry);

} // namespace sonavi
