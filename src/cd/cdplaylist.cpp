/*
 * Puts a disc's track names into the playlist and later reloads the playlist's own rows from the
 * database. showTracks replaces the whole list and showTrack renames one row of it; both do
 * nothing outside the audio CD mode.
 */
#include "cd/cdplaylist.h"

#include "core/config.h"
#include "playlists/Playlist.h"
#include "playlists/playlistdatabase.h"

namespace sonavi {

CdPlaylist::CdPlaylist(const CdState& state, Playlist& list, const Config& settings, QObject* parent)
    : QObject(parent), state_(state), list_(list), settings_(settings)
{
}

void CdPlaylist::showTracks(const QList<CdTrackRow>& rows)
{
    if (!state_.AudioCdMode())
        return;
    list_.clear();
    for (int n = 1; n <= rows.size(); ++n) {
        PlaylistEntry e;
        e.Titel = rows[n - 1].title;
        e.Interpret = rows[n - 1].artist;
        e.Sortierschluessel = QString::number(n);
        list_.append(e);
    }
}

void CdPlaylist::showTrack(int n, const CdTrackRow& row)
{
    if (!state_.AudioCdMode())
        return;
    list_.setSubItem(n, SubTitel, row.title);
    list_.setSubItem(n, SubInterpret, row.artist);
}

// Does not ask for the mode, so it works whether the mode is still on or already off.
void CdPlaylist::restoreOwnRows()
{
    list_.clear();
    readPlaylists(settings_.WiedergabelistePfad, nullptr, &list_);
}

} // namespace sonavi
