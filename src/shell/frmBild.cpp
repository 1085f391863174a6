/*
 * Builds the enlargement window and fits it to whatever pixmap showPicture gets. The constructor
 * sets a design size and places the window from it; showPicture later fixes the size to the fitted
 * picture but does not move the window. fittedPictureSize does the arithmetic without touching a
 * widget.
 */
#include "shell/frmBild.h"

#include "core/twips.h"
#include "core/windowplace.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace sonavi {

namespace {

constexpr int kBildDesignWidth = 3885;
constexpr int kBildDesignHeight = 3495;
constexpr int kBildTopBelowMain = 500;
// Room on the screen for the window's title bar and borders.
const QSize kBildFrameAllowance(16, 48);

} // namespace

// A 3000x2000 picture with 1904x1032 available becomes 1548x1032, the height being the tighter
// limit. 10000x1 would scale to 1904x0, which expandedTo lifts to 1904x1.
QSize fittedPictureSize(const QSize& natural, const QSize& available)
{
    if (natural.isEmpty() || available.isEmpty())
        return natural;
    if (natural.width() <= available.width() && natural.height() <= available.height())
        return natural;
    return natural.scaled(available, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

frmBild::frmBild(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                              Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmBild"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(0, 0);
    // Both the label and the window track the mouse, so mouseMoveEvent runs without a button held,
    // also over the picture.
    Image1->setMouseTracking(true);

    resize(twipsToPixels(kBildDesignWidth), twipsToPixels(kBildDesignHeight));
    if (mainWindow) {
        const QRect main = mainWindow->frameGeometry();
        moveFrame(*this, QPoint(main.left() + main.width() / 2 - frameGeometry().width() / 2,
                                main.top() + twipsToPixels(kBildTopBelowMain)));
    }
}

void frmBild::showPicture(const QPixmap& picture)
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Without a screen the size is empty, and fittedPictureSize then returns the natural size.
    const QSize available = screen ? screen->availableGeometry().size() - kBildFrameAllowance : QSize();
    const QSize size = fittedPictureSize(picture.size(), available);
    Image1->setPixmap(size == picture.size() ? picture
                                             : picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Image1->resize(size);
    // A null picture has size 0x0; the window still keeps one pixel.
    setFixedSize(size.expandedTo(QSize(1, 1)));
}

void frmBild::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        close();
}

void frmBild::mouseMoveEvent(QMouseEvent*)
{
    activateWindow();
    setFocus();
}

} // namespace sonavi
