#pragma once
// The shell's pictures. Drawings (logo, default cover, small icons) come from the program's resources;
// textures (scheme tiles, deck pictures, the window background, border strips) are rendered here.

#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

namespace sonavi {

// A drawing of the resources (":/shell/<name>.svg") at the given size in pixels; null when there is none.
QPixmap shellDrawing(const QString& name, const QSize& size);

// The hidden holder of shared pictures, never shown: the scheme pictures PicDarkBlue, PicLightBlue,
// PicLightGreen, PicGrey, PicLightGrey (0 the tile, 1 the deck picture), the window background
// PicHintergrund, the crossfade-mode pictures ImgUEModus(1) and ImgUEModus(3), and imgMenue(46) to
// imgMenue(49) (automatic mix on and off, continuous play on and off). Each is a label of its picture's size.
QWidget* frmSteuerElemente();
// One of its pictures by name, or nullptr.
QLabel* steuerElement(const QString& name);

// The default cover: "Sonavi.bmp" of the program folder, or the program's own drawing when that file is
// missing or unreadable.
QString defaultCoverPath();
QPixmap defaultCoverPicture();

// The splash window's logo.
QPixmap logoPicture(const QSize& size);

enum class StripPicture {
    TitleBar,      // Image17(0), Image17(1), the fillers Image17(12..14) and Image19
    SideEdge,      // Image17(3..8) and the picture column Image20
    BottomEdge,    // Image17(9..11)
    VolumeGroup,   // Image15
    FaderGroup,    // Image16
};
QPixmap stripPicture(StripPicture kind);

} // namespace sonavi
