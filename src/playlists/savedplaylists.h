#pragma once
// The main menu "&Wiedergabeliste": saving both playlists into a playlist file, opening one (replacing
// or appending to the lists) and deleting saved playlists; and the playlist steps of the main window's
// loading.

namespace sonavi {

class PlaylistControls;

// Loading of the main window: WiedergabelistePfad becomes the default playlist database (created when
// missing), WiedergabelisteName "Standard", and both captions show the start form. The loading calls
// PlaylistControls::ListeFuellen later itself.
void preparePlaylistDatabase(PlaylistControls& controls);

// "&Speichern": both lists into a ".wil" file of the user's choosing; into an existing file either
// behind its records ("Anhängen") or in place of it. A refused overwrite whose other-name dialog is
// cancelled writes nothing.
void WiedergabelisteSpeichern_Click(PlaylistControls& controls);

// "&Öffnen": the rows of a ".wil" file into the lists, in place of theirs or behind them. The file is read beside
// the window before anything changes; rows naming no playable file are left out. A file that is no playlist
// database, or a damaged one, is refused with a message and changes nothing.
void WiedergabelisteOeffnen_Click(PlaylistControls& controls);

// "&Löschen": shows the window frmWLloeschen.
void WLLoeschen_Click(PlaylistControls& controls);

} // namespace sonavi
