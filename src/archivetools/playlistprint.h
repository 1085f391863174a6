#pragma once
// The printout of a playlist: artist, title and play length of each row in list order, in twips on
// portrait pages; the first page holds 59 rows, every later one 60. The rows come as plain values, so
// that the printout does not depend on how the playlists keep them.

#include <QList>
#include <QString>

class QWidget;

namespace sonavi {

struct PlaylistPrintRow {
    QString titel;
    QString interpret;
    QString zeit; // "mm:ss" as the list shows it
    QString pfad;
};

// The pages that rows need: 1 + rows / 60, cut.
int playlistPrintPages(int rows);

// "&Drucken" of the playlist popup: asks whether to print the rows of list (1 or 2), then prints them on the
// default printer (without one, into a PDF file the user names, its working file noted in noteFolder) a page each
// turn of the event loop, and reports the outcome, a failure too. A job of parent's.
void WLDrucken_Click(QWidget* parent, const QList<PlaylistPrintRow>& rows, int list, const QString& noteFolder);

} // namespace sonavi
