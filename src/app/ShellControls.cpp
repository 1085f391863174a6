/*
 * Builds the main window's pictures, border strips, caption and hidden list once, as children of
 * the client area and of the frames handed in, so their Qt parents own them and the public
 * pointers only refer to them. Positions are written in twips and go through placeTwips. After
 * construction only an event filter on the window is still at work, turning its size and state
 * changes into windowResized.
 */
#include "app/ShellControls.h"

#include "look/fonts.h"
#include "look/pictures.h"
#include "core/twipgeometry.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QMainWindow>
#include <QTreeWidget>

namespace sonavi {

namespace {

// A picture stretched over the whole control, behind the controls that other parts place on it.
QLabel* stretched(QWidget* parent, const QString& name, const QPixmap& picture, double left, double top, double width,
                  double height)
{
    // lower() puts the new picture beneath the siblings present at that moment, so of two
    // overlapping pictures the one built later lies underneath: Image19 and Image20 end up below
    // the Image17 strips of Frame4.
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setScaledContents(true);
    label->setPixmap(picture);
    placeTwips(label, left, top, width, height);
    label->lower();
    return label;
}

struct StripDesign {
    int index;
    int frame; // 1, 2 or 4
    StripPicture picture;
    int left, top, width, height;
};

// No row has index 2, so Image17[2] stays nullptr; code that walks the array must allow for it.
const StripDesign kStrips[] = {
    {0, 1, StripPicture::TitleBar, 75, 0, 4500, 255},      {1, 2, StripPicture::TitleBar, 75, 0, 4500, 255},
    {3, 1, StripPicture::SideEdge, 0, 0, 80, 3975},        {4, 2, StripPicture::SideEdge, 0, 0, 80, 3975},
    {5, 1, StripPicture::SideEdge, 4680, 0, 105, 3975},    {6, 2, StripPicture::SideEdge, 4680, 0, 105, 3975},
    {7, 4, StripPicture::SideEdge, 0, 0, 80, 3975},        {8, 4, StripPicture::SideEdge, 9360, 0, 105, 4485},
    {9, 1, StripPicture::BottomEdge, 0, 3860, 5970, 120},  {10, 2, StripPicture::BottomEdge, 0, 3860, 5970, 120},
    {11, 4, StripPicture::BottomEdge, 0, 1800, 5970, 130}, {12, 4, StripPicture::TitleBar, 2520, 1200, 3570, 255},
    {13, 1, StripPicture::TitleBar, 3840, 2520, 1050, 255}, {14, 2, StripPicture::TitleBar, 3960, 2640, 1050, 255},
};

} // namespace

ShellControls::ShellControls(const MainFrames& frames)
    : frames_(frames)
{
    setObjectName(QStringLiteral("ShellControls"));
    QWidget* client = frames.client;

    imgV2 = new QLabel(client);
    imgV2->setObjectName(QStringLiteral("imgV2"));
    imgV2->setScaledContents(true);
    imgV2->setFrameShape(QFrame::Box);
    placeTwips(imgV2, 5160, 720, 1455, 1455);
    Image15 = stretched(client, QStringLiteral("Image15"), stripPicture(StripPicture::VolumeGroup), 5040, 150, 1800, 465);
    Image16 = stretched(client, QStringLiteral("Image16"), stripPicture(StripPicture::FaderGroup), 5040, 3280, 1800, 750);
    Label2 = new QLabel(QStringLiteral("L a u t s t ä r k e"), client);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    // The caption's design room is small: the narrow face keeps the spaced word whole.
    Label2->setFont(designSansFont(7));
    // Caption and picture overlap: Image15 spans 150 to 615 twips from the top, the caption 450 to
    // 645. The transparent background keeps the picture visible behind the letters.
    Label2->setStyleSheet(QStringLiteral("color: rgb(200, 204, 212); background: transparent;"));
    placeTwips(Label2, 5280, 450, 1335, 195);

    for (const StripDesign& s : kStrips) {
        QWidget* frame = s.frame == 1 ? frames.Frame1 : s.frame == 2 ? frames.Frame2 : frames.Frame4;
        Image17[s.index] = stretched(frame, QStringLiteral("Image17(%1)").arg(s.index), stripPicture(s.picture), s.left,
                                     s.top, s.width, s.height);
    }
    Image19 = stretched(frames.Frame4, QStringLiteral("Image19"), stripPicture(StripPicture::TitleBar), 75, 0, 10950, 255);
    Image20 = stretched(frames.Frame4, QStringLiteral("Image20"), stripPicture(StripPicture::SideEdge), 75, 255, 330, 5550);

    lstImages = new QTreeWidget(client);
    lstImages->setObjectName(QStringLiteral("lstImages"));
    // Without this the list would appear together with its parent.
    lstImages->hide();

    frames.window->installEventFilter(this);
}

bool ShellControls::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == frames_.window && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
        emit windowResized();
    // The base class answers false, so the window still handles the event itself.
    return QObject::eventFilter(watched, event);
}

} // namespace sonavi
