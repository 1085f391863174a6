/*
 * Turns records into their 392 bytes and back, and counts a play by changing a single record.
 * ChartsZaehlen brings the path into its stored form, asks the index for the slot, updates that
 * record or fills the slot behind the last one, and tells the index once the write has succeeded.
 * The overload without an index makes one for the single call, so it pays for a pass over the
 * whole file.
 */
#include "automation/charts.h"

#include "automation/chartsindex.h"

#include "core/filewrites.h"
#include "core/recordfile.h"
#include "core/seams.h"

#include <QFile>
#include <limits>

namespace sonavi {

namespace {

constexpr int kCounterMax = std::numeric_limits<qint16>::max();

// The text as a record field gives it back: cut to the field, blanks trimmed.
QString asStored(const QString& text, int width)
{
    // Going through a real writer and reader gives the key the same cutting and trimming as the
    // path field, so the two compare equal.
    RecordWriter w;
    w.text(text, width);
    return RecordReader(w.bytes()).text(width);
}

void raise(qint16& counter)
{
    // At 32767 one more step would wrap the counter to a negative number.
    if (counter < kCounterMax)
        ++counter;
}

qint16& counterOf(ChartRecord& record, ChartCounter counter)
{
    switch (counter) {
    case ChartCounter::Player1:
        return record.Player1;
    case ChartCounter::Player2:
        return record.Player2;
    case ChartCounter::Archiv:
        break;
    }
    return record.Archiv;
}

} // namespace

QByteArray ChartRecord::encode() const
{
    // Order and widths are the file format: 2 + 30 + 200 + 50 + 50 + 4 × 2 + 50 + 2 = 392 bytes.
    // decode reads in the same order, and ChartsIndex relies on the path starting at byte 32.
    RecordWriter w;
    // The number's low half in its own field, the high half in the slot's filler: past 32767 records the
    // field alone would wrap.
    w.int16(Nr & 0xffff);
    w.text(ZuletztGespielt, StampWidth);
    w.text(Pfad, PfadWidth);
    w.text(Titel, TextWidth);
    w.text(Interpret, TextWidth);
    w.int16(Gesamt);
    w.int16(Archiv);
    w.int16(Player1);
    w.int16(Player2);
    w.text(SortKey, TextWidth);
    // Record 70000 has 4464 in the number field and 1 here, since 1 × 65536 + 4464 = 70000.
    w.int16((Nr >> 16) & 0xffff);
    return w.bytes();
}

ChartRecord ChartRecord::decode(const QByteArray& bytes)
{
    RecordReader r(bytes);
    ChartRecord c;
    // Without the unsigned cast number 40000 would come back as -25536.
    c.Nr = quint16(r.int16());
    c.ZuletztGespielt = r.text(StampWidth);
    c.Pfad = r.text(PfadWidth);
    c.Titel = r.text(TextWidth);
    c.Interpret = r.text(TextWidth);
    c.Gesamt = r.int16();
    c.Archiv = r.int16();
    c.Player1 = r.int16();
    c.Player2 = r.int16();
    c.SortKey = r.text(TextWidth);
    // Older writers left blanks in the filler.
    const auto high = quint16(r.int16());
    // Two blanks read as 0x2020 and would lift the number past 538 million.
    if (high != 0x2020)
        c.Nr |= int(high) << 16;
    return c;
}

QString chartsPath(const QString& dataFolder) { return dataFolder + QStringLiteral("/Charts"); }

void createChartsFile(const QString& path)
{
    QFile file(path);
    // NewOnly makes the open fail when the file turned up after the exists check; WriteOnly alone
    // would empty it.
    if (!pendingWholeFile(path) && !file.exists() && file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.close();
}

QList<ChartRecord> readChartRecords(const QString& dataFolder)
{
    QList<ChartRecord> records;
    for (const QByteArray& bytes : RecordFile(chartsPath(dataFolder), ChartRecord::Length).readAll())
        records.append(ChartRecord::decode(bytes));
    return records;
}

QString lastPlayedStamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("dd.MM.yyyy, hh:mm")) + QStringLiteral(" Uhr");
}

// With the year first and fixed widths, comparing the texts compares the times.
QString chartsSortKey(const QDateTime& when) { return when.toString(QStringLiteral("yyyy.MM.dd, hh:mm")); }

bool ChartsZaehlen(ChartsIndex& index, const QString& dataFolder, ChartCounter counter, const QString& title,
                   const QString& artist, const QString& path)
{
    const QString file = chartsPath(dataFolder);
    const RecordFile records(file, ChartRecord::Length);
    const QDateTime now = seams().clock->now();
    // A path longer than the field, or with blanks at its ends, is found as the record holds it.
    const QString key = asStored(path, ChartRecord::PfadWidth);

    int n = 0;
    int count = 0;
    // A failed search must not pass for a path without a record, or the count would go to a wrong
    // or second slot.
    if (!index.find(file, key, n, count))
        return false;
    ChartRecord record;
    if (n > 0) {
        const auto stored = records.read(n);
        if (!stored)
            return false;
        record = ChartRecord::decode(*stored);
    } else {
        n = count + 1;
        record.Pfad = path;
    }

    raise(counterOf(record, counter));
    const int total = int(record.Player1) + record.Player2 + record.Archiv;
    // Past 32767 the sum no longer fits, and Gesamt keeps its last value.
    if (total <= kCounterMax)
        record.Gesamt = static_cast<qint16>(total);
    record.Nr = n;
    record.Titel = title;
    record.Interpret = artist;
    record.ZuletztGespielt = lastPlayedStamp(now);
    record.SortKey = chartsSortKey(now);
    if (!records.write(n, record.encode()))
        return false;
    // Told after the write, as the index takes over the file's new size and time here.
    index.wrote(file, key, n);
    return true;
}

bool ChartsZaehlen(const QString& dataFolder, ChartCounter counter, const QString& title, const QString& artist,
                   const QString& path)
{
    ChartsIndex index;
    return ChartsZaehlen(index, dataFolder, counter, title, artist, path);
}

} // namespace sonavi
