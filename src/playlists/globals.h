#pragma once
// Module state of the two player playlists.

#include <QString>

namespace sonavi {

// The playlist the user works on, 1 (Player 1) or 2 (Player 2); the playlist menus act on it.
inline qint32 AktiveListe = 1;

// The name at the end of the frame captions: "Standard", or the name of the playlist file last
// opened or saved.
inline QString WiedergabelisteName = QStringLiteral("Standard");

// ListeSpeichern adds its records behind those already stored instead of replacing them; only the
// open and save commands set it, and both set it back when they end.
inline bool AnhaengenModus = false;

// The menu whose item pictures SetMenuBitmaps sets: "xMenWiedergabeliste" while the playlist popup is
// open, "" (the menu bar) otherwise.
inline QString PopupMenuName;

} // namespace sonavi

namespace sonavi {

// The scratch stream of one-off length measurements (m3u export, tag editor, duplicate search) and the path
// being measured; whoever measures frees the stream held here before creating a new one.
inline quint32 TempStream = 0;
inline QString CurrentFilePath;

} // namespace sonavi

namespace sonavi {

// Where the current drag started: 1 or 2 a row of List(1) or List(2), 3 the archive grid. Kept between drags.
inline int DragQuelle = 0;

} // namespace sonavi
