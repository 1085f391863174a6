/*
 * Converts scheduled-play entries between three forms: the record in memory, its fixed-width bytes
 * in the file and the text cells of a list row. Reading brings the file to exactly
 * kTerminPlayEntries records, so callers can index them without checking the length. Writing
 * replaces the whole file and numbers the records by position. encode and decode must keep the
 * same field order, as the bytes carry no field names.
 */
#include "automation/terminplayfile.h"

#include "core/filewrites.h"
#include "core/recordfile.h"

#include <QFile>

namespace sonavi {

// Fields are grouped by kind, not by slot: 2 + 5 * 12 + 5 * 12 + 5 * 5 + 150 + 2 = 299 bytes,
// which is Length. A changed width or order makes existing files unreadable.
QByteArray TerminPlayRecord::encode() const
{
    RecordWriter w;
    w.int16(Nr);
    for (const QString& m : Modus)
        w.text(m, ModeWidth);
    for (const QString& d : Wochentag)
        w.text(d, ModeWidth);
    for (const QString& t : Uhrzeit)
        w.text(t, TimeWidth);
    w.text(Pfad, PathWidth);
    w.int16(Aktiv);
    return w.bytes();
}

TerminPlayRecord TerminPlayRecord::decode(const QByteArray& bytes)
{
    RecordReader r(bytes);
    TerminPlayRecord rec;
    rec.Nr = r.int16();
    for (QString& m : rec.Modus)
        m = r.text(ModeWidth);
    for (QString& d : rec.Wochentag)
        d = r.text(ModeWidth);
    for (QString& t : rec.Uhrzeit)
        t = r.text(TimeWidth);
    rec.Pfad = r.text(PathWidth);
    rec.Aktiv = r.int16();
    return rec;
}

QStringList terminPlayModes() { return {kModeDaily, kModeWeekly, kModeOff}; }

QStringList terminPlayWeekdays()
{
    return {QStringLiteral("Montag"),  QStringLiteral("Dienstag"), QStringLiteral("Mittwoch"),
            QStringLiteral("Donnerstag"), QStringLiteral("Freitag"), QStringLiteral("Samstag"),
            QStringLiteral("Sonntag"), QStringLiteral(" ")};
}

QString germanWeekday(int dayOfWeek)
{
    // The upper limit matters: 8 would otherwise give the blank choice at index 7.
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return {};
    return terminPlayWeekdays().at(dayOfWeek - 1);
}

QString terminPlayPath(const QString& dataFolder) { return dataFolder + QStringLiteral("/TerminPlayNeu.dll"); }

std::optional<QList<TerminPlayRecord>> readTerminPlayFile(const QString& dataFolder)
{
    QList<TerminPlayRecord> records;
    const QString path = terminPlayPath(dataFolder);
    // What a write still under way gives the file counts, as the file would.
    if (QFile::exists(path) && !pendingWholeFile(path)) {
        // Tried separately so that an unreadable file is not taken for 20 empty entries.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly))
            return std::nullopt;
    }
    const QList<QByteArray> raw = RecordFile(path, TerminPlayRecord::Length).readAll();
    // Records beyond the twentieth are ignored.
    for (int i = 0; i < raw.size() && i < kTerminPlayEntries; ++i)
        records.append(TerminPlayRecord::decode(raw.at(i)));
    // A file with 3 records gets 17 empty ones added, with Nr 0 until they are written.
    while (records.size() < kTerminPlayEntries)
        records.append(TerminPlayRecord {});
    return records;
}

void writeTerminPlayFile(const QString& dataFolder, const QList<TerminPlayRecord>& records)
{
    QList<QByteArray> raw;
    for (int i = 0; i < records.size(); ++i) {
        TerminPlayRecord r = records.at(i);
        // Set on a copy, so the caller's records keep their own Nr.
        r.Nr = static_cast<qint16>(i + 1);
        raw.append(r.encode());
    }
    RecordFile(terminPlayPath(dataFolder), TerminPlayRecord::Length).rewrite(raw);
}

QStringList terminPlayCells(const TerminPlayRecord& record, int number)
{
    QStringList cells = emptyTerminPlayCells(number);
    cells[1] = record.Pfad;
    cells[2] = record.Aktiv == -1 ? QStringLiteral("Ja") : QStringLiteral("Nein");
    for (int k = 1; k <= TerminPlayRecord::Slots; ++k) {
        // Slots count from 1 and the arrays from 0: slot 2 fills cells 6, 7 and 8 from index 1,
        // and slot 5 ends at cell 17, the last one.
        cells[timeCell(k)] = record.Uhrzeit[k - 1];
        cells[modeCell(k)] = record.Modus[k - 1];
        cells[weekdayCell(k)] = record.Wochentag[k - 1];
    }
    return cells;
}

TerminPlayRecord terminPlayRecordFromCells(const QStringList& cells, int number)
{
    // A row that is too short gives empty texts instead of an access past its end.
    const auto cell = [&cells](int i) { return i < cells.size() ? cells.at(i) : QString(); };
    TerminPlayRecord r;
    r.Nr = static_cast<qint16>(number);
    r.Pfad = cell(1);
    r.Aktiv = cell(2) == QStringLiteral("Ja") ? -1 : 0;
    for (int k = 1; k <= TerminPlayRecord::Slots; ++k) {
        r.Uhrzeit[k - 1] = cell(timeCell(k));
        r.Modus[k - 1] = cell(modeCell(k));
        r.Wochentag[k - 1] = cell(weekdayCell(k));
    }
    return r;
}

QStringList emptyTerminPlayCells(int number)
{
    QStringList cells;
    cells.reserve(kTerminPlayCells);
    cells << QString::number(number) << QString() << QStringLiteral("Nein");
    // Filled up to full length, because terminPlayCells assigns by index.
    while (cells.size() < kTerminPlayCells)
        cells << QString();
    return cells;
}

} // namespace sonavi
