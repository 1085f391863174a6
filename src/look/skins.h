#pragma once
// The five colour schemes of the main window and SkinAnwenden, which applies the one named by SkinName.

#include <QColor>
#include <QList>
#include <QString>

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

// Applies SkinName to the main window: tile, text colour, deck pictures and grid background of the
// scheme (nothing of this for an unknown name), then spreads List(1)'s text colour to the deck and side
// panel labels, List(2) and the grid. Controls that do not exist are skipped.
void SkinAnwenden(QWidget& form);

// The text colour a control shows (labels their window text, lists their item text).
QColor textColour(const QWidget* control);
void setTextColour(QWidget* control, const QColor& colour);

} // namespace sonavi
