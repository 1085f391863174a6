#pragma once
// The charts file "Charts" in the data folder: one 392-byte record per audio file path, counting its
// starts on each deck and its plays from the archive, with the time of the last play.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace sonavi {

class ChartsIndex;

struct ChartRecord {
    static constexpr int Length = 392; // 390 bytes of fields and 2 filler bytes (the number's high half)
    static constexpr int PfadWidth = 200;
    static constexpr int TextWidth = 50;
    static constexpr int StampWidth = 30;

    int Nr = 0; // the slot, from 1
    QString ZuletztGespielt;
    QString Pfad;
    QString Titel;
    QString Interpret;
    qint16 Gesamt = 0;
    qint16 Archiv = 0;
    qint16 Player1 = 0;
    qint16 Player2 = 0;
    QString SortKey;

    QByteArray encode() const;
    static ChartRecord decode(const QByteArray& bytes);
};

enum class ChartCounter { Player1, Player2, Archiv };

// The file's place: the data folder + "/Charts".
QString chartsPath(const QString& dataFolder);
// Makes the charts file at path empty where there is none (a write of it still under way counts as one); a file
// that appears meanwhile is kept.
void createChartsFile(const QString& path);
// The whole records of the file, in order (a partial last slot is no record); none when it can't be read.
QList<ChartRecord> readChartRecords(const QString& dataFolder);

// "dd.mm.yyyy, hh:mm Uhr": the last-played stamp of the charts and of the archive's Extra2.
QString lastPlayedStamp(const QDateTime& when);
// "yyyy.mm.dd, hh:mm": the charts' sort key.
QString chartsSortKey(const QDateTime& when);

// Counts one play of path on the counter: the record of path gets the counter raised (to at most 32767),
// the new title, artist and time; a path without record gets a new record at the end. The path is
// compared as the record stores it (cut to the field, blanks trimmed), letter case counting. False when
// the count did not reach the file (a full disk); the file stays as it was, and playback takes no notice.
bool ChartsZaehlen(const QString& dataFolder, ChartCounter counter, const QString& title, const QString& artist,
                   const QString& path);
// The same through index, which the count keeps: a count costs one record's read and write.
bool ChartsZaehlen(ChartsIndex& index, const QString& dataFolder, ChartCounter counter, const QString& title,
                   const QString& artist, const QString& path);

} // namespace sonavi
