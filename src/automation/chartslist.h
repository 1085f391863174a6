#pragma once
// The charts viewer's working copy of "Charts": the records in the order the viewer shows them, ranked by
// their total plays after the least recently played titles over the chart title limit were dropped.

#include "automation/charts.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace sonavi {

// The viewer's columns; SortKey is the hidden ninth.
enum class ChartsColumn { Platz, Interpret, Titel, Player1, Player2, Archiv, Gesamt, ZuletztGespielt, SortKey };

struct ChartRow {
    QString Platz; // the rank, right-aligned in 4 characters
    ChartRecord record;
    int fileOrder = 0; // place in the file when loaded (titles counted later follow); unique, ties keep it
};

// The number as decimal text, blanks on the left, cut to its last width characters.
QString rightAligned(qint64 number, int width);
// The text a column shows for the row.
QString chartsCell(const ChartRow& row, ChartsColumn column);

// The file "optionen.dll" in the data folder: its first value is the chart title limit.
QString optionsPath(const QString& dataFolder);
// The first value of optionen.dll; before when the file cannot be read.
QVariant readTitelbegrenzung(const QString& dataFolder, const QVariant& before);
// The limit that drops titles: a number greater than 0; none for 0, no value, an empty text or letters.
std::optional<double> titleLimit(const QVariant& Titelbegrenzung);
// "Sonavi - Charts  << Titelanzahl: n >>  << Titelbegrenzung: limit >>".
QString chartsCaption(int titleCount, const QVariant& Titelbegrenzung);

// The player that "Titel auf beide Player verteilen" gives the row at position (from 0): rows 0, 2, 4 ...
// go to Player 1, the others to Player 2.
int distributedPlayer(int position);

class ChartsList {
public:
    // The list of the file "Charts" in the data folder.
    explicit ChartsList(QString dataFolder);

    // Reads "Charts" (a missing file is created empty), drops the least recently played titles while
    // more than the limit are left, ranks the rest by total plays (ties in file order) and numbers them.
    // progress hears the share of the records read so far, in percent (a long file takes a while).
    void load(const QVariant& Titelbegrenzung, const std::function<void(int)>& progress = {});

    // Records in the file at loading, before the limit was applied.
    int titleCount() const { return titleCount_; }
    const QList<ChartRow>& rows() const { return rows_; }

    // A click on a column header: text columns ascending, counters and the last play descending (by
    // the hidden sort key); equal values keep their order. The ranks stay.
    void sortBy(ChartsColumn column);
    // Descending by total plays, ties in file order, ranks numbered anew from 1.
    void rankByTotal();
    // "Markierte Titel löschen": removes the rows at these positions (from 0), ranks the rest anew and
    // stores the list at once (see store()).
    void deleteRows(QList<int> positions);
    // Deletes the file (beside the window, in the order of its writes) and empties the list; what is counted from
    // now on is new.
    void clearAll();

    // Writes the list back as the whole file, in its current order. Counts that were made in the file
    // since the list was loaded (or last written) are added to the rows of the same path, and titles
    // counted for the first time meanwhile are kept behind the rows; titles deleted or dropped by the
    // limit do not come back. The file is written beside the window (filewrites.h), which names a failure.
    void store();

private:
    // The rows take the counts made in the file meanwhile; titles new there are appended as rows.
    void takeNewCounts();
    void write();

    QString dataFolder_;
    QList<ChartRow> rows_;
    QList<ChartRecord> baseline_; // the file as loaded or last written
    int titleCount_ = 0;
    int nextOrder_ = 0; // fileOrder of the next title that turns up in the file
};

} // namespace sonavi
