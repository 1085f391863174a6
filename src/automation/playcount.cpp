#include "automation/playcount.h"

#include "app/Form1.h"
#include "automation/ArchivePlayTimer.h"
#include "automation/charts.h"
#include "automation/state.h"
#include "decks/deckplaylist.h"
#include "decks/globals.h"

#include <QTimer>

namespace sonavi {

void StopArchivePlayTiming()
{
    if (Form1* form = Form1::instance(); form && form->archivePlayTimer())
        form->archivePlayTimer()->Timer3->stop();
    GespielteSekunden = 0;
}

void ChartsAktualisieren(qint16 deck)
{
    const auto row = deckPlaylists().row(deck, PlayingRow);
    if (!row)
        return;
    ChartsZaehlen(deck == 1 ? ChartCounter::Player1 : ChartCounter::Player2, row->title, row->artist, row->path);
    ZuletztGespieltSetzen(row->path);
}

void ZuletztGespieltSetzen(const QString& path)
{
    // Built over the archive's record set once the archive is part of the program.
    Q_UNUSED(path);
}

void Timer3_Timer()
{
    ++GespielteSekunden;
    if (GespielteSekunden != 60)
        return;
    // The archive's current title is counted over its bound labels once the archive is part of the program.
    StopArchivePlayTiming();
    GespielteSekunden = 60;
}

} // namespace sonavi
