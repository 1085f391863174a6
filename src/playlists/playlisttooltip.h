#pragma once
// The hover details of a playlist row: artist and title from the row, album, year, genre, rating and
// comment from the file's tags, in the text box of the other player's half of the main window.

#include <QString>

class QPoint;

namespace sonavi {

class PlaylistControls;

// The tag fields the hover details show.
struct HoverTags {
    QString album;
    QString year;
    QString genre;
    QString rating;
    QString comment;
};

// Reads the hover fields of a file through the shared tag binding (its current file becomes path).
HoverTags readHoverTags(const QString& path);

// The text of the hover box.
QString hoverText(const QString& artist, const QString& title, const HoverTags& tags);

// ShowPlaylistToolTip(n, pos): pos in the list's viewport; the hover state comes from TrackHover.
void ShowPlaylistToolTip(PlaylistControls& controls, int n, const QPoint& pos);
// The same with the hover state given: 0 just entered, 2 still over the list, 1 left it.
void showHoverDetails(PlaylistControls& controls, int n, const QPoint& pos, int hover);

} // namespace sonavi
