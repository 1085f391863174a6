// The files the automation and the archive keep and write back: the wish list, the scheduled-play file, the charts
// as the charts viewer loads and stores them, and a category file. The first byte picks the file, the rest is
// its content.
//
// Checked: what is read, written back and read again gives the same values, wherever the write succeeds. A text
// longer than its field comes back cut as the field holds it (at a character boundary, blanks trimmed).
#include "fuzz_support.h"

#include "archive/categoryfiles.h"
#include "automation/chartslist.h"
#include "automation/terminplayfile.h"
#include "automation/wishlist.h"
#include "core/recordfile.h"

#include <QFile>

namespace {

using namespace sonavi;
using fuzz::require;

// The text as a field of that width gives it back.
QString stored(const QString& text, int width)
{
    RecordWriter w;
    w.text(text, width);
    return RecordReader(w.bytes()).text(width);
}

QString fileName(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString wishText(const WishRecord& w)
{
    return QStringList {w.Pfad, w.Titel, w.GewuenschtVon, w.Zeit}.join(u'|');
}

void wishes(const uint8_t* data, size_t size)
{
    fuzz::writeInput(fileName(wishListPath(fuzz::dataFolder())), data, size);
    const QList<WishRecord> read = readWishes(fuzz::dataFolder());
    storeWishes(fuzz::dataFolder(), read);
    if (!fuzz::writesDone())
        return;
    const QList<WishRecord> again = readWishes(fuzz::dataFolder());
    require(again.size() == read.size(), "stored wishes keep their count");
    for (qsizetype i = 0; i < read.size(); ++i) {
        WishRecord expected;
        expected.Pfad = stored(read[i].Pfad, WishRecord::PfadWidth);
        expected.Titel = stored(read[i].Titel, WishRecord::TitelWidth);
        expected.GewuenschtVon = stored(read[i].GewuenschtVon, WishRecord::NameWidth);
        expected.Zeit = stored(read[i].Zeit, WishRecord::ZeitWidth);
        require(wishText(again[i]) == wishText(expected) && again[i].Nr == i + 1,
                "a stored wish reads back as it was, numbered anew", wishText(expected) + u'\n' + wishText(again[i]));
    }
}

QString terminText(const TerminPlayRecord& r)
{
    QStringList parts {r.Pfad, QString::number(r.Aktiv)};
    for (int k = 0; k < TerminPlayRecord::Slots; ++k)
        parts << r.Modus[k] << r.Wochentag[k] << r.Uhrzeit[k];
    return parts.join(u'|');
}

TerminPlayRecord terminStored(const TerminPlayRecord& r)
{
    TerminPlayRecord s = r;
    s.Pfad = stored(r.Pfad, TerminPlayRecord::PathWidth);
    for (int k = 0; k < TerminPlayRecord::Slots; ++k) {
        s.Modus[k] = stored(r.Modus[k], TerminPlayRecord::ModeWidth);
        s.Wochentag[k] = stored(r.Wochentag[k], TerminPlayRecord::ModeWidth);
        s.Uhrzeit[k] = stored(r.Uhrzeit[k], TerminPlayRecord::TimeWidth);
    }
    return s;
}

void terminPlay(const uint8_t* data, size_t size)
{
    fuzz::writeInput(fileName(terminPlayPath(fuzz::dataFolder())), data, size);
    const auto read = readTerminPlayFile(fuzz::dataFolder());
    if (!read)
        return;
    // As the list window stores it: through its rows of cells.
    QList<TerminPlayRecord> fromRows;
    for (qsizetype i = 0; i < read->size(); ++i)
        fromRows << terminPlayRecordFromCells(terminPlayCells(read->at(i), int(i + 1)), int(i + 1));
    writeTerminPlayFile(fuzz::dataFolder(), fromRows);
    if (!fuzz::writesDone())
        return;
    const auto again = readTerminPlayFile(fuzz::dataFolder());
    require(again && again->size() == fromRows.size(), "a written scheduled-play file keeps its entries");
    for (qsizetype i = 0; i < fromRows.size(); ++i) {
        const QString expected = terminText(terminStored(fromRows[i]));
        require(terminText(again->at(i)) == expected && again->at(i).Nr == i + 1,
                "a scheduled-play entry reads back as the window stored it", expected + u'\n' + terminText(again->at(i)));
    }
}

QString chartText(const ChartRecord& r)
{
    return QStringList {r.ZuletztGespielt, r.Pfad,    r.Titel, r.Interpret, QString::number(r.Gesamt),
                        QString::number(r.Archiv), QString::number(r.Player1), QString::number(r.Player2), r.SortKey}
        .join(u'|');
}

ChartRecord chartStored(const ChartRecord& r)
{
    ChartRecord s = r;
    s.ZuletztGespielt = stored(r.ZuletztGespielt, ChartRecord::StampWidth);
    s.Pfad = stored(r.Pfad, ChartRecord::PfadWidth);
    s.Titel = stored(r.Titel, ChartRecord::TextWidth);
    s.Interpret = stored(r.Interpret, ChartRecord::TextWidth);
    s.SortKey = stored(r.SortKey, ChartRecord::TextWidth);
    return s;
}

void charts(const uint8_t* data, size_t size)
{
    fuzz::writeInput(fileName(chartsPath(fuzz::dataFolder())), data, size);
    ChartsList list(fuzz::dataFolder());
    list.load(QVariant());
    for (const ChartRow& row : list.rows())
        for (int c = 0; c <= int(ChartsColumn::SortKey); ++c)
            chartsCell(row, ChartsColumn(c));
    const QList<ChartRow> shown = list.rows();
    list.store();
    if (!fuzz::writesDone())
        return;
    ChartsList again(fuzz::dataFolder());
    again.load(QVariant());
    require(again.rows().size() == shown.size(), "stored charts keep their titles");
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString expected = chartText(chartStored(shown[i].record));
        require(chartText(again.rows()[i].record) == expected, "stored charts load as they were shown",
                expected + u'\n' + chartText(again.rows()[i].record));
    }
    // The viewer's other orders on the same rows.
    for (int c = 0; c <= int(ChartsColumn::SortKey); ++c)
        again.sortBy(ChartsColumn(c));
}

void categoryFile(const uint8_t* data, size_t size)
{
    const QString folder = fuzz::dataFolder();
    const auto read = readCategoryFile(fuzz::writeInput(QStringLiteral("Eingelesen"), data, size));
    if (!read)
        return;
    pickerEntries(*read);
    // Every value in each of the five files: the build keeps each value once, in its first place.
    CategoryLists lists;
    for (const QString& value : *read)
        lists.add(std::array<QString, CategoryCount> {value, value, value, value, value});
    QString error;
    if (!writeCategoryFiles(folder, lists, &error))
        return;
    for (const Category& category : categories()) {
        const auto back = readCategoryFile(categoryFilePath(folder, category.name));
        require(back && *back == lists.values(0), "a written category file reads back its values",
                category.name + u' ' + error);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0] % 4) {
    case 0: wishes(data + 1, size - 1); break;
    case 1: terminPlay(data + 1, size - 1); break;
    case 2: charts(data + 1, size - 1); break;
    default: categoryFile(data + 1, size - 1); break;
    }
    return 0;
}
