#include "automation/charts.h"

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
    RecordWriter w;
    w.text(text, width);
    return RecordReader(w.bytes()).text(width);
}

void raise(qint16& counter)
{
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
    RecordWriter w;
    w.int16(Nr);
    w.text(ZuletztGespielt, StampWidth);
    w.text(Pfad, PfadWidth);
    w.text(Titel, TextWidth);
    w.text(Interpret, TextWidth);
    w.int16(Gesamt);
    w.int16(Archiv);
    w.int16(Player1);
    w.int16(Player2);
    w.text(SortKey, TextWidth);
    return w.bytes();
}

ChartRecord ChartRecord::decode(const QByteArray& bytes)
{
    RecordReader r(bytes);
    ChartRecord c;
    c.Nr = r.int16();
    c.ZuletztGespielt = r.text(StampWidth);
    c.Pfad = r.text(PfadWidth);
    c.Titel = r.text(TextWidth);
    c.Interpret = r.text(TextWidth);
    c.Gesamt = r.int16();
    c.Archiv = r.int16();
    c.Player1 = r.int16();
    c.Player2 = r.int16();
    c.SortKey = r.text(TextWidth);
    return c;
}

QString chartsPath(const QString& dataFolder) { return dataFolder + QStringLiteral("/Charts"); }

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

QString chartsSortKey(const QDateTime& when) { return when.toString(QStringLiteral("yyyy.MM.dd, hh:mm")); }

bool ChartsZaehlen(const QString& dataFolder, ChartCounter counter, const QString& title, const QString& artist,
                   const QString& path)
{
    const RecordFile file(chartsPath(dataFolder), ChartRecord::Length);
    const QDateTime now = seams().clock->now();
    // A path longer than the field, or with blanks at its ends, is found as the record holds it.
    const QString key = asStored(path, ChartRecord::PfadWidth);

    const QList<ChartRecord> stored = readChartRecords(dataFolder);
    int n = 0;
    ChartRecord record;
    for (int i = 1; i <= stored.size(); ++i) {
        if (stored[i - 1].Pfad == key) {
            record = stored[i - 1];
            n = i;
            break;
        }
    }
    if (n == 0) {
        n = static_cast<int>(stored.size()) + 1;
        record = ChartRecord();
        record.Pfad = path;
    }

    raise(counterOf(record, counter));
    const int total = int(record.Player1) + record.Player2 + record.Archiv;
    if (total <= kCounterMax)
        record.Gesamt = static_cast<qint16>(total);
    record.Nr = static_cast<qint16>(n);
    record.Titel = title;
    record.Interpret = artist;
    record.ZuletztGespielt = lastPlayedStamp(now);
    record.SortKey = chartsSortKey(now);
    return file.write(n, record.encode());
}

} // namespace sonavi
