/*
 * Turns the state of the two lists into frame captions, makes list rows from archive records, and
 * handles a click on a list. Appending and clicking both end in showPositionCaption, which hands
 * the selected row and WiedergabelisteName to setCaption. Row numbers start at 1, and 0 stands for
 * no selection.
 */
#include "playlists/playlistrows.h"

#include "core/plaintext.h"
#include "core/seams.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"

#include <QLabel>

namespace sonavi {

namespace {

QString blanks(int count)
{
    return QString(count, u' ');
}

} // namespace

QString playerName(int list)
{
    return QStringLiteral("Player %1").arg(list);
}

// For example list 1, row 3 of 12, name "Standard" and 7 blanks give "Player 1", seven blanks,
// then "3. von 12 in Standard".
QString positionCaption(int list, int selected, int count, const QString& name, int blankCount)
{
    return playerName(list) + blanks(blankCount) + QString::number(selected) + QStringLiteral(". von ")
           + QString::number(count) + QStringLiteral(" in ") + name;
}

QString startCaption(int list, const QString& name)
{
    return playerName(list) + blanks(7) + name;
}

QString audioCdCaption(int blankCount)
{
    return playerName(2) + blanks(blankCount) + QStringLiteral("Audio CD");
}

void showPositionCaption(PlaylistControls& controls, int list, int blankCount)
{
    const PlaylistView* view = controls.list(list);
    const int selected = view ? view->selectedRow() : 0;
    // A missing view counts as no selection, so both cases leave the caption alone.
    if (selected == 0)
        return;
    controls.setCaption(list, {CaptionForm::Position, blankCount, selected, controls.WiedergabelisteName});
}

void rewriteCaption(PlaylistControls& controls, int list)
{
    const PlaylistView* view = controls.list(list);
    if (!view)
        return;
    if (view->selectedRow() != 0)
        showPositionCaption(controls, list);
    else if (view->playlist().count() == 0)
        controls.setCaption(list, {CaptionForm::Bare});
    else
        controls.setCaption(list, {CaptionForm::Start, 7, 0, controls.WiedergabelisteName});
}

QString newSortKey()
{
    // Nothing compares the key with those already given out, so two rows can share one; it does
    // not identify a row.
    return QString::number(seams().random->between(1, 10000));
}

PlaylistEntry entryFromArchive(const ArchiveRecord& record)
{
    // The values are matched to PlaylistEntry's fields by position, so a change of the field order
    // there must be followed here.
    return {record.value(Field::Titel), record.value(Field::Interpret), record.value(Field::Zeit), newSortKey(), {},
            record.value(Field::Pfad)};
}

PlaylistEntry addedEntry(const ArchiveRecord& record)
{
    PlaylistEntry entry = entryFromArchive(record);
    entry.Titel = trimBlanks(entry.Titel);
    entry.Interpret = trimBlanks(entry.Interpret);
    return entry;
}

void addRows(PlaylistControls& controls, int nList, QList<PlaylistEntry> rows)
{
    Playlist* playlist = controls.playlist(nList);
    if (!playlist)
        return;
    // rows is moved from here and must not be read afterwards. The caption below names the
    // selected row, not the appended ones.
    playlist->appendRows(std::move(rows));
    showPositionCaption(controls, nList, 8);
}

void AddtoList(PlaylistControls& controls, int nList, const ArchiveRecord& record)
{
    addRows(controls, nList, {addedEntry(record)});
}

void List_Click(PlaylistControls& controls, int i)
{
    PlaylistView* view = controls.list(i);
    if (!view)
        return;
    const auto row = view->playlist().entry(view->selectedRow());
    // Without a selected row the cue button is still switched off, but the tool tip keeps its
    // text.
    if (!row || row->Cue.isEmpty()) {
        emit controls.setCueButton(i, false, std::nullopt);
        if (row)
            view->setToolTip(plainToolTip(row->Titel + QStringLiteral(" - ") + row->Interpret));
    } else {
        view->setToolTip(plainToolTip(row->Titel + QStringLiteral(" - ") + row->Interpret + QStringLiteral(" - Cue: ")
                                      + row->Cue));
        emit controls.setCueButton(i, true, plainToolTip(QStringLiteral("Play ab Cue: ") + row->Cue));
    }
    // In this mode a click on either list rewrites Player 2's caption, and the early return leaves
    // AktiveListe as it was.
    if (controls.audioCdMode()) {
        controls.setCaption(2, {CaptionForm::AudioCd, 8});
        return;
    }
    controls.AktiveListe = i;
    showPositionCaption(controls, i, 7);
}

} // namespace sonavi
