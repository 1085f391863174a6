/*
 * Holds the charts as rows in memory, thins them out, sorts and ranks them, and writes them back
 * together with the plays counted meanwhile. load fills the rows and the baseline, which is the
 * file's content as last known. Before a write, takeNewCounts reads the file again, adds to the
 * rows what grew against the baseline and appends unknown paths; write then makes its records the
 * new baseline. A count reaching the file between that reading and the write would be lost, so
 * both belong inside one ChartsCounter::exclusive().
 */
#include "automation/chartslist.h"

#include "core/filewrites.h"
#include "core/recordfile.h"
#include "core/valuelist.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>

namespace sonavi {

namespace {

constexpr int kChartCounterMax = std::numeric_limits<qint16>::max();

qint16 counterValue(const ChartRecord& r, ChartsColumn column)
{
    switch (column) {
    case ChartsColumn::Player1:
        return r.Player1;
    case ChartsColumn::Player2:
        return r.Player2;
    case ChartsColumn::Archiv:
        return r.Archiv;
    default:
        return r.Gesamt;
    }
}

// The first record of each path.
QHash<QString, ChartRecord> firstByPath(const QList<ChartRecord>& records)
{
    // Where a path has several records the first one stands for it, as it is the one
    // ChartsIndex::find leads a count to.
    QHash<QString, ChartRecord> byPath;
    for (const ChartRecord& r : records)
        if (!byPath.contains(r.Pfad))
            byPath.insert(r.Pfad, r);
    return byPath;
}

// Adds what a counter grew by in the file (never less than nothing), up to the counters' limit.
qint16 grown(qint16 shown, qint16 before, qint16 now)
{
    // 12 shown, 12 before and 15 now give 15; a counter that fell from 12 to 4 adds 0. The sum is
    // formed as int, so 32760 + 10 ends at 32767 instead of wrapping.
    const int added = std::max(0, int(now) - before);
    return static_cast<qint16>(std::min(kChartCounterMax, shown + added));
}

} // namespace

// The padding lets ranks sort as text in numeric order, which sortBy needs for Platz: 9 becomes
// three blanks and 9 and comes before 10. A number too long loses its leading digits, so 12345 in
// 4 characters gives 2345.
QString rightAligned(qint64 number, int width)
{
    const QString text = QString::number(number).rightJustified(width, u' ');
    return text.right(width);
}

QString chartsCell(const ChartRow& row, ChartsColumn column)
{
    const ChartRecord& r = row.record;
    switch (column) {
    case ChartsColumn::Platz:
        return row.Platz;
    case ChartsColumn::Interpret:
        return r.Interpret;
    case ChartsColumn::Titel:
        return r.Titel;
    case ChartsColumn::Player1:
    case ChartsColumn::Player2:
    case ChartsColumn::Archiv:
    case ChartsColumn::Gesamt:
        return rightAligned(counterValue(r, column), 5);
    case ChartsColumn::ZuletztGespielt:
        return r.ZuletztGespielt;
    case ChartsColumn::SortKey:
        break;
    }
    return r.SortKey;
}

QString optionsPath(const QString& dataFolder) { return dataFolder + QStringLiteral("/optionen.dll"); }

QVariant readTitelbegrenzung(const QString& dataFolder, const QVariant& before)
{
    const auto values = readValueListFile(optionsPath(dataFolder));
    return values ? valueAt(*values, 0) : before;
}

std::optional<double> titleLimit(const QVariant& Titelbegrenzung)
{
    if (isEmptyValue(Titelbegrenzung))
        return std::nullopt;
    bool ok = false;
    const double limit = Titelbegrenzung.toString().trimmed().toDouble(&ok);
    if (!ok || !(limit > 0))
        return std::nullopt;
    return limit;
}

QString chartsCaption(int titleCount, const QVariant& Titelbegrenzung)
{
    return QStringLiteral("Sonavi - Charts  << Titelanzahl: %1 >>  << Titelbegrenzung: %2 >>")
        .arg(titleCount)
        .arg(isEmptyValue(Titelbegrenzung) ? QString() : Titelbegrenzung.toString());
}

int distributedPlayer(int position) { return position % 2 == 0 ? 1 : 2; }

ChartsList::ChartsList(QString dataFolder)
    : dataFolder_(std::move(dataFolder))
{
}

void ChartsList::load(const QVariant& Titelbegrenzung, const std::function<void(int)>& progress)
{
    rows_.clear();
    baseline_.clear();
    const QString path = chartsPath(dataFolder_);
    createChartsFile(path);
    // A write of the file still under way gives it its content; the file is read block by block, so that a long
    // one tells how far it is, and one that cannot be read gives what was read.
    const std::optional<QByteArray> pending = pendingWholeFile(path);
    QFile file(path);
    if (pending || file.open(QIODevice::ReadOnly)) {
        // At least 1, because the progress divides by it.
        const qint64 total = std::max<qint64>(1, pending ? pending->size() : file.size());
        // A multiple of the record length, so a remainder in a block means the content ends in a
        // partial slot.
        constexpr qint64 kBlock = 8192 * ChartRecord::Length;
        qint64 done = 0;
        // One loop serves both sources: the pending content is cut at offset done, the file moves
        // on by itself, and an empty block ends either.
        for (QByteArray block; !(block = pending ? pending->mid(done, kBlock) : file.read(kBlock)).isEmpty();) {
            for (qsizetype pos = 0; pos + ChartRecord::Length <= block.size(); pos += ChartRecord::Length)
                baseline_.append(ChartRecord::decode(block.mid(pos, ChartRecord::Length)));
            done += block.size();
            // The file may grow while it is read, so the share is held at 100.
            if (progress)
                progress(int(std::min<qint64>(100, done * 100 / total)));
            if (block.size() % ChartRecord::Length != 0)
                break; // a partial last slot is no record
        }
    }
    titleCount_ = static_cast<int>(baseline_.size());
    nextOrder_ = titleCount_;
    for (int i = 0; i < baseline_.size(); ++i)
        rows_.append(ChartRow {rightAligned(i + 1, 4), baseline_[i], i});

    // The titles played least recently go first when the limit is passed.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const ChartRow& a, const ChartRow& b) { return a.record.SortKey < b.record.SortKey; });
    if (const auto limit = titleLimit(Titelbegrenzung)) {
        qsizetype drop = 0;
        // The limit may be a fraction: with 4 rows and a limit of 2.5, two rows go and two stay.
        while (rows_.size() - drop > *limit)
            ++drop;
        // The dropped titles stay in baseline_, which is how takeNewCounts tells them from new
        // ones.
        rows_.remove(0, drop);
    }
    rankByTotal();
}

void ChartsList::sortBy(ChartsColumn column)
{
    const auto by = [column](auto less) {
        return [column, less](const ChartRow& a, const ChartRow& b) { return less(a, b, column); };
    };
    switch (column) {
    case ChartsColumn::Platz:
    case ChartsColumn::Interpret:
    case ChartsColumn::Titel:
        std::stable_sort(rows_.begin(), rows_.end(), by([](const ChartRow& a, const ChartRow& b, ChartsColumn c) {
                             return QString::compare(chartsCell(a, c), chartsCell(b, c), Qt::CaseInsensitive) < 0;
                         }));
        break;
    case ChartsColumn::Player1:
    case ChartsColumn::Player2:
    case ChartsColumn::Archiv:
    case ChartsColumn::Gesamt:
        std::stable_sort(rows_.begin(), rows_.end(), by([](const ChartRow& a, const ChartRow& b, ChartsColumn c) {
                             return counterValue(a.record, c) > counterValue(b.record, c);
                         }));
        break;
    case ChartsColumn::ZuletztGespielt:
    case ChartsColumn::SortKey:
        // Compares the hidden key because the visible stamp begins with the day and would not sort
        // by time.
        std::stable_sort(rows_.begin(), rows_.end(), [](const ChartRow& a, const ChartRow& b) {
            return a.record.SortKey > b.record.SortKey;
        });
        break;
    }
}

void ChartsList::rankByTotal()
{
    // The file order settles ties explicitly; a stable sort alone would leave them in the order of
    // the column sorted last.
    std::stable_sort(rows_.begin(), rows_.end(), [](const ChartRow& a, const ChartRow& b) {
        if (a.record.Gesamt != b.record.Gesamt)
            return a.record.Gesamt > b.record.Gesamt;
        return a.fileOrder < b.fileOrder;
    });
    for (int i = 0; i < rows_.size(); ++i)
        rows_[i].Platz = rightAligned(i + 1, 4);
}

void ChartsList::deleteRows(QList<int> positions)
{
    // From the highest position down, so that a removal does not shift the rows still to go: with
    // 1 and 3, row 3 goes first and 1 still means the same row.
    std::sort(positions.begin(), positions.end(), std::greater<>());
    // A position given twice would otherwise also remove the row that moved up into its place.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (int p : positions)
        if (p >= 0 && p < rows_.size())
            rows_.removeAt(p);
    // The removed paths are still in baseline_, so this does not bring them back as new titles.
    takeNewCounts();
    rankByTotal();
    write();
}

void ChartsList::clearAll()
{
    rows_.clear();
    // With an empty baseline, a record found in the file later counts as a new title.
    baseline_.clear();
    removeFileBeside(chartsPath(dataFolder_));
}

void ChartsList::takeNewCounts()
{
    const QList<ChartRecord> now = readChartRecords(dataFolder_);
    const QHash<QString, ChartRecord> before = firstByPath(baseline_);
    const QHash<QString, ChartRecord> current = firstByPath(now);
    QSet<QString> merged;
    for (ChartRow& row : rows_) {
        ChartRecord& r = row.record;
        // The growth of a path goes to the first of its rows, or a path listed twice would gain it
        // twice. Rows whose path is missing from the baseline or the file stay as they are.
        if (merged.contains(r.Pfad) || !before.contains(r.Pfad) || !current.contains(r.Pfad))
            continue;
        merged.insert(r.Pfad);
        const ChartRecord& was = before[r.Pfad];
        const ChartRecord& is = current[r.Pfad];
        // Title, artist and time are taken over when at least one counter rose; otherwise the row
        // keeps its own.
        if (is.Player1 <= was.Player1 && is.Player2 <= was.Player2 && is.Archiv <= was.Archiv)
            continue;
        r.Player1 = grown(r.Player1, was.Player1, is.Player1);
        r.Player2 = grown(r.Player2, was.Player2, is.Player2);
        r.Archiv = grown(r.Archiv, was.Archiv, is.Archiv);
        const int total = int(r.Player1) + r.Player2 + r.Archiv;
        // When the sum exceeds 32767, Gesamt stays at its earlier value.
        if (total <= kChartCounterMax)
            r.Gesamt = static_cast<qint16>(total);
        r.Titel = is.Titel;
        r.Interpret = is.Interpret;
        r.ZuletztGespielt = is.ZuletztGespielt;
        r.SortKey = is.SortKey;
    }
    // Titles counted for the first time while the list was open.
    QSet<QString> added;
    for (const ChartRecord& r : now) {
        // A path in the baseline without a row was deleted or dropped by the limit and stays away;
        // a new path comes in with its first record.
        if (before.contains(r.Pfad) || added.contains(r.Pfad))
            continue;
        added.insert(r.Pfad);
        // The rank is provisional, following the last row, until rankByTotal numbers the rows
        // again.
        rows_.append(ChartRow {rightAligned(rows_.size() + 1, 4), r, nextOrder_++});
    }
}

void ChartsList::store()
{
    takeNewCounts();
    write();
}

void ChartsList::write()
{
    QList<QByteArray> records;
    QList<ChartRecord> written;
    for (int i = 0; i < rows_.size(); ++i) {
        ChartRecord r = rows_[i].record;
        // The slot number follows the current row order, so a sorted list is stored as sorted.
        r.Nr = i + 1;
        records.append(r.encode());
        // The baseline takes the record as it reads back, with texts cut and trimmed. With the
        // uncut path, the next comparison could miss the record and append it as a new title.
        written.append(ChartRecord::decode(records.last()));
    }
    RecordFile(chartsPath(dataFolder_), ChartRecord::Length).rewrite(records);
    baseline_ = written;
}

} // namespace sonavi
