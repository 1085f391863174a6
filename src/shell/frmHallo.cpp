/*
 * Builds the start window: a frameless black box in the middle of the primary screen with the
 * logo, the version, a slogan and a status line. Everything is laid out once in the constructor
 * with fixed twip positions inside a grey frame. The status label starts empty and is a place for
 * text set from outside.
 */
#include "shell/frmHallo.h"

#include "core/appinfo.h"
#include "core/twips.h"
#include "look/pictures.h"
#include "core/twipgeometry.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace sonavi {

namespace {

QLabel* greyLabel(QWidget* parent, const QString& name, const QString& text, double pointSize)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(224, 224, 224));
    label->setPalette(palette);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(pointSize);
    label->setFont(font);
    return label;
}

} // namespace

QString versionText()
{
    QStringList parts = programVersion().split(u'.');
    while (parts.size() < 3)
        parts.append(QStringLiteral("0"));
    return QStringLiteral("Version ") + parts.mid(0, 3).join(u'.');
}

frmHallo::frmHallo(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmHallo"));
    // The window appears without taking the keyboard focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(twipsToPixels(7920), twipsToPixels(2775));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    QPalette framePalette = frame->palette();
    framePalette.setColor(QPalette::WindowText, QColor(70, 70, 70));
    frame->setPalette(framePalette);
    // Leaves 60 twips on each side: 60 + 7800 + 60 = 7920 across and 60 + 2655 + 60 = 2775 down.
    placeTwips(frame, 60, 60, 7800, 2655);

    Picture1 = new QLabel(frame);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    placeTwips(Picture1, 180, 180, 2280, 2280);
    // The logo is requested at the label's size, so the label must be placed first.
    Picture1->setPixmap(logoPicture(Picture1->size()));

    lblVersion = greyLabel(frame, QStringLiteral("lblVersion"), versionText(), 9.75);
    placeTwips(lblVersion, 2700, 180, 4920, 300);
    lblText = greyLabel(frame, QStringLiteral("lblText"), QStringLiteral("Sonavi – zwei Player, ein Musikarchiv"),
                        14);
    placeTwips(lblText, 2700, 780, 4920, 480);
    lblStatus = greyLabel(frame, QStringLiteral("lblStatus"), QString(), 9.75);
    placeTwips(lblStatus, 2700, 2220, 4920, 300);

    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

} // namespace sonavi
