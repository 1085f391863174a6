#include "playlists/playlistmenus.h"

#include "core/config.h"
#include "core/seams.h"
#include "decks/DeckSet.h"
#include "decks/titleloader.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "playlists/rowfiles.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace sonavi {

namespace {

// The double-clicked row of List(i) has no file: the deck stops.
void stopForMissingFile(PlaylistControls& controls, int i)
{
    controls.decks->deck(i).stop();
    emit controls.showFileNotFound(i);
}

// The double-clicked row n of List(i), its file found: it starts on deck i.
void startChosenRow(PlaylistControls& controls, Playlist& playlist, int i, int n)
{
    emit controls.setCoverCaption(playlist.subItem(n, SubInterpret));
    playlist.markPlaying(n);
    if (n <= std::numeric_limits<qint16>::max())
        controls.decks->mix().setPlayingRow(n);
    emit controls.PlaySelected(i);
    controls.AktiveListe = i;
    emit controls.startTitleAnimation(i);
}

} // namespace

void List_DblClick(PlaylistControls& controls, int i)
{
    PlaylistView* list = controls.list(i);
    if (!list)
        return;
    emit controls.stopArchivePlayTiming();
    if (i == 1)
        emit controls.enablePlayer1PauseAndNext();
    if (controls.audioCdMode() || !controls.decks)
        return;
    emit controls.resetMuteButtonColours();
    controls.decks->mix().clearMuteFlags();

    const int n = list->selectedRow();
    if (n == 0)
        return stopForMissingFile(controls, i);
    // A share that does not answer holds the look, never the window; a later choice drops this one.
    const quint64 id = list->playlist().rowId(n);
    const QString path = list->playlist().path(n);
    controls.decks->loader().look(i, path, [alive = QPointer(&controls), i, id, path](PathLook look) {
        if (!alive)
            return;
        PlaylistControls& controls = *alive;
        PlaylistView* view = controls.list(i);
        if (!view)
            return;
        // A device, pipe, socket or folder is no title: it starts nothing, as a missing file does.
        if (!playableLook(look, path))
            return stopForMissingFile(controls, i);
        // The row goes on being the chosen one only while it stays selected.
        const int row = view->playlist().rowOf(id);
        if (row != 0 && view->selectedRow() == row)
            startChosenRow(controls, view->playlist(), i, row);
    });
}

void preparePlaylistPopup(PlaylistControls& c, int i)
{
    const Playlist* playlist = c.playlist(i);
    if (!playlist)
        return;
    const bool hasRows = playlist->count() > 0;
    for (QAction* item : {c.TitelVorhoerenWL, c.MarkiertenTitelAusWiedergabelisteLoeschen,
                          c.AlleTitelAusWiedergabelisteLoeschen, c.Shuffle, c.m3uSpeichern, c.WLDrucken,
                          c.TitelExportieren, c.WLGain, c.AbspielbarkeitPruefen, c.TitelAnspielen,
                          c.EigenschaftenWiedergabeliste, c.TitelzurWL1hinzufuegen, c.TitelzurWL2hinzufuegen})
        item->setEnabled(hasRows);
    if (!hasRows) {
        // The move items keep their visibility; adding from an m3u file stays possible.
        c.TitelAlsNaechstes[1]->setEnabled(false);
        c.TitelAlsNaechstes[2]->setEnabled(false);
        return;
    }
    const bool playsOn = c.continuousPlay() || c.autoDjOn();
    c.TitelAlsNaechstes[1]->setEnabled(playsOn);
    c.TitelAlsNaechstes[2]->setEnabled(playsOn);
    // Moving goes to the other list; AktiveListe was set by the mouse movement over this one.
    if (c.AktiveListe == 1) {
        c.TitelzurWL1hinzufuegen->setVisible(false);
        c.TitelzurWL2hinzufuegen->setVisible(!c.audioCdMode());
    } else {
        c.TitelzurWL1hinzufuegen->setVisible(true);
        c.TitelzurWL2hinzufuegen->setVisible(false);
    }
}

void List_MouseUp(PlaylistControls& controls, int i, Qt::MouseButton button)
{
    emit controls.endDrag();
    controls.Timer11->stop();
    controls.unloadDragWindow();
    if (!controls.list(i))
        return;
    if (i == 2 && controls.audioCdMode()) {
        if (button == Qt::RightButton)
            controls.popup(controls.MenCD);
        return;
    }
    if (button != Qt::RightButton)
        return;
    preparePlaylistPopup(controls, i);
    controls.AktiveListe = i;
    // The menu pops up as it is; its entry on the menu bar stays hidden meanwhile.
    controls.PopupMenuName = QStringLiteral("xMenWiedergabeliste");
    emit controls.SetMenuBitmaps(controls.PopupMenuName);
    controls.popup(controls.MenWiedergabeliste);
    controls.PopupMenuName.clear();
    emit controls.SetMenuBitmaps(controls.PopupMenuName);
}

void List_MouseMove(PlaylistControls& controls, int i, const QPoint& pos)
{
    Playlist* playlist = controls.playlist(i);
    if (!playlist)
        return;
    if (controls.settings().TagTooltips)
        emit controls.ShowPlaylistToolTip(i, pos);
    controls.AktiveListe = i;
    playlist->setSorted(false);
}

void MenWiedergabeliste_Click(PlaylistControls& controls)
{
    controls.WLGain->setText(QStringLiteral("Lautstärke des Titel anpassen"));
}

void Wiedergabeliste_Click(PlaylistControls& controls)
{
    if (controls.playlist(1)->count() == 0 && controls.playlist(2)->count() == 0)
        controls.WiedergabelisteSpeichern->setEnabled(false);
    else if (!controls.audioCdMode())
        controls.WiedergabelisteSpeichern->setEnabled(true);
}

} // namespace sonavi
