#pragma once
// The charts printout: the viewer's rows in their shown order, in fixed columns (twips from the left edge
// of the printable area), a header on each page and the column headings under it.

#include <QDate>
#include <QList>
#include <QString>

class QWidget;

namespace sonavi {

// One printed row: place, artist, title, the three counters, the total and the last play, as shown.
struct ChartsPrintRow {
    QString cells[8];
};

// Rows on a page of that printable height (twips): the whole part of (height - 2400) / 250, plus 1.
int chartsRowsPerPage(int pageHeightTwips);
// The pages that rows need at that many rows a page; an empty list still prints one page.
int chartsPageCount(int rows, int rowsPerPage);
// The first page's header: "Seite 1   ... - Sonavi Charts vom " and the date in the short format.
QString chartsFirstPageHeader(const QDate& date);
// "Charts drucken": asks whether to print n titles on p pages, then prints on the default printer (without a
// printer into a PDF file that the user chooses, its working file noted in noteFolder) a page each turn of the
// event loop, and reports the result, a failure too. A job of parent's.
void ChartsDrucken(QWidget* parent, const QList<ChartsPrintRow>& rows, const QString& noteFolder);

} // namespace sonavi
