/*
 * Turns the fixed-length records of the device list into "description#number" entries, and gets
 * the device number back out of such an entry.
 */
#include "options/soundcards.h"

#include "core/recordfile.h"

namespace sonavi {

QString deviceListPath(const QString& dataFolder) { return dataFolder + QStringLiteral("/InitSound"); }

QStringList soundcardEntries(const QString& listPath)
{
    QStringList entries;
    for (const QByteArray& bytes : RecordFile(listPath, kSoundcardRecordLength).readAll()) {
        // Each read moves on through the record, so the order of the three reads must match its
        // layout.
        RecordReader record(bytes);
        // The record of a device that failed stays zero and names no device.
        if (record.int16() == 0)
            continue;
        const QString description = record.text(30);
        const QString number = record.text(2);
        entries.append(description + u'#' + number);
    }
    return entries;
}

int soundcardEntryDevice(const QString& entry)
{
    // The last "#" counts because a description may hold one too: "Card #2#5" gives 5.
    const qsizetype hash = entry.lastIndexOf(u'#');
    if (hash < 0)
        return -1;
    bool ok = false;
    const int device = entry.mid(hash + 1).trimmed().toInt(&ok);
    return ok ? device : -1;
}

} // namespace sonavi
