#pragma once
// frmBild: the enlarged cover in a small tool window over the main window. It takes the natural size of its
// picture (scaled down where the screen is smaller), cannot be resized by hand, and closes on a click.

#include <QWidget>

class QLabel;
class QPixmap;

namespace sonavi {

class frmBild : public QWidget {
    Q_OBJECT
public:
    // Placed once, centred over mainWindow and 500 twips below its top; it deletes itself when closed.
    explicit frmBild(QWidget* mainWindow);

    QLabel* Image1;

    // Puts the picture into Image1 and sizes the window to it.
    void showPicture(const QPixmap& picture);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// The size at which a picture of natural size fits into available: unchanged when it fits, else scaled
// down keeping its proportions (never below one pixel).
QSize fittedPictureSize(const QSize& natural, const QSize& available);

} // namespace sonavi
