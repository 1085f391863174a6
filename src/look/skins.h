#pragma once
// The five colour schemes of the main window and SkinAnwenden, which applies the one named by SkinName.

#include <QColor>
#include <QList>
#include <QString>

#include <array>

class QLabel;
class QWidget;

namespace sonavi {

struct ColourScheme {
    QString name;       // as stored in [Style] Skin, compared exactly
    QString pictures;   // name of its picture array in frmSteuerElemente: (0) the tile, (1) the deck picture
    QColor text;
    QColor background;  // of the archive grid
    int tileWidth;      // twips
    int tileHeight;     // twips
};

inline constexpr int kDeckPictureWidth = 4500;  // twips, the size of the deck displays
inline constexpr int kDeckPictureHeight = 1410;

// The schemes in the order the options dialog lists them.
const QList<ColourScheme>& colourSchemes();
// The scheme of that exact name, or nullptr.
const ColourScheme* colourScheme(const QString& name);

// frmSteuerElemente's tile and deck picture of a scheme; nullptr for a name that is no scheme.
QLabel* schemeTile(const QString& name);
QLabel* schemeDeckPicture(const QString& name);

// The main window's controls that a scheme colours, handed over by the window from the parts that made
// them. A control that is not there is nullptr and is skipped.
struct SkinControls {
    std::array<QWidget*, 3> List {};     // the playlists, index 1 and 2: tiled, and List(1) gives the text colour
    std::array<QWidget*, 3> Picture2 {}; // the side panels, index 1 and 2: tiled
    QWidget* Picture3 = nullptr;         // the deck displays
    QWidget* Picture4 = nullptr;
    QWidget* DataGrid2 = nullptr;        // the archive grid: the scheme's background
    QList<QWidget*> labels;              // the deck and side panel labels that take List(1)'s text colour
};

// Applies the scheme named skinName (the setting SkinName) to the main window: tile, text colour, deck pictures and grid background of the
// scheme (nothing of this for an unknown name), then spreads List(1)'s text colour to the labels,
// List(2) and the grid.
void SkinAnwenden(const SkinControls& controls, const QString& skinName);

// The text colour a control shows (labels their window text, lists their item text).
QColor textColour(const QWidget* control);
void setTextColour(QWidget* control, const QColor& colour);

} // namespace sonavi
