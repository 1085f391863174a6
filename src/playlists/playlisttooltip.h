#pragma once
// The hover details of a playlist row: artist and title from the row, album, year, genre, rating and
// comment from the file's tags, in the text box of the other player's half of the main window.

#include <QString>
#include <array>
#include <functional>

class QObject;
class QPlainTextEdit;
class QPoint;

namespace sonavi {

class PlaylistControls;
class TagReadBeside;

// The tag fields the hover details show.
struct HoverTags {
    QString album;
    QString year;
    QString genre;
    QString rating;
    QString comment;
};

// Reads the hover fields of a file with a tag binding of its own (any thread may call it).
HoverTags readHoverTags(const QString& path);

// The tag reads behind the two hover boxes: a box's newer row supersedes its older read.
struct HoverReads {
    explicit HoverReads(QObject* owner);
    // The read behind txtToolTip(n).
    std::array<TagReadBeside*, 3> box {};
    // The pointer is over the list whose details box n waits for: the box shows once they are read.
    std::array<bool, 3> showWhenRead {};
    // Reads a file's hover fields; runs on a worker.
    std::function<HoverTags(const QString& path)> read = readHoverTags;
};

// The text of the hover box.
QString hoverText(const QString& artist, const QString& title, const HoverTags& tags);

// Where the window layout puts a hover box in its player's frame, in twips: its top and its height, which is
// enough for the seven lines of a text without wrapped values.
inline constexpr int kHoverBoxTop = 2000;
inline constexpr int kHoverBoxHeight = 1450;
// The height in pixels that box needs, its border included, to show its whole text at its width.
int hoverTextHeight(const QPlainTextEdit& box);
// Gives box its laid-out top and height, taller where its text needs more lines, so that no line is cut and no
// scroll bar appears; a box that would then reach below its frame moves up as far as it must.
void fitHoverBox(QPlainTextEdit& box);

// ShowPlaylistToolTip(n, pos): pos in the list's viewport; the hover state comes from TrackHover.
void ShowPlaylistToolTip(PlaylistControls& controls, int n, const QPoint& pos);
// The same with the hover state given: 0 just entered, 2 still over the list, 1 left it.
void showHoverDetails(PlaylistControls& controls, int n, const QPoint& pos, int hover);

} // namespace sonavi
