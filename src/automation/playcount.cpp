#include "automation/playcount.h"

#include "app/Form1.h"
#include "core/seams.h"
#include "archive/archivedatabase.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "automation/ArchivePlayTimer.h"
#include "automation/charts.h"
#include "automation/state.h"
#include "decks/deckplaylist.h"

#include <QLabel>
#include <QTimer>

namespace sonavi {

namespace {

constexpr int kCountedAfterSeconds = 60;

QTimer* timer3()
{
    Form1* form = Form1::instance();
    return form && form->archivePlayTimer() ? form->archivePlayTimer()->Timer3 : nullptr;
}

ArchiveView* data1()
{
    ArchivePane* pane = ArchivePane::of();
    return pane && pane->Data1->hasRecordSet() ? pane->Data1 : nullptr;
}

// The row of the record set's first record whose Pfad is exactly path (compared as a bound value, so no
// character of the path acts as a pattern); -1 when the record set holds none.
int firstRowWithPath(const ArchiveView& view, const QString& path)
{
    const auto ids = view.database().idsWithPath(path);
    int first = -1;
    if (!ids)
        return first;
    for (qint64 id : *ids) {
        const int row = view.rowOfBookmark(id);
        if (row >= 0 && (first < 0 || row < first))
            first = row;
    }
    return first;
}

// Makes the row current and stamps it with the time of the play; the grid and the bound labels follow.
void stampRow(ArchiveView& view, int row)
{
    FieldValues values;
    values.set(Field::Extra2, lastPlayedStamp(seams().clock->now()));
    if (view.setAbsolutePosition(row))
        view.editCurrent(values);
}

} // namespace

void StopArchivePlayTiming()
{
    if (QTimer* timer = timer3())
        timer->stop();
    GespielteSekunden = 0;
}

void ChartsAktualisieren(qint16 deck, qint16 playingRow)
{
    const auto row = deckPlaylists().row(deck, playingRow);
    if (!row)
        return;
    ChartsZaehlen(deck == 1 ? ChartCounter::Player1 : ChartCounter::Player2, row->title, row->artist, row->path);
    ZuletztGespieltSetzen(row->path);
}

void ZuletztGespieltSetzen(const QString& path)
{
    ArchiveView* view = data1();
    if (!view)
        return;
    const int row = firstRowWithPath(*view, path);
    if (row < 0)
        return;
    const qint64 saved = view->bookmark();
    stampRow(*view, row);
    if (saved != 0)
        view->setBookmark(saved);
}

void Timer3_Timer()
{
    ++GespielteSekunden;
    if (GespielteSekunden != kCountedAfterSeconds)
        return;
    ArchivePane* pane = ArchivePane::of();
    ArchiveView* view = data1();
    // Without a current archive record there is no title to count.
    if (pane && view && view->hasCurrent()) {
        const QString path = pane->boundLabel(Field::Pfad)->text();
        ChartsZaehlen(ChartCounter::Archiv, pane->boundLabel(Field::Titel)->text(),
                      pane->boundLabel(Field::Interpret)->text(), path);
        // The record set ends on the stamped record, or on its first record when none matched.
        view->moveFirst();
        const int row = firstRowWithPath(*view, path);
        if (row >= 0)
            stampRow(*view, row);
    }
    if (QTimer* timer = timer3())
        timer->stop();
}

} // namespace sonavi
