/*
 * Builds the small fixed-size window that names the control and says what it burns. The
 * constructor does all the work: it sets title, font and size, stacks two labels and the button in
 * one layout, and centres the window.
 */
#include "control/frmAbout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace discwright {

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Discwright OCX - ActiveX"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // At 15 twips to the pixel, 4680 / 15 = 312 and 1875 / 15 = 125.
    setFixedSize(312, 125); // 4680 × 1875 twips

    auto* text = new QLabel(
        QStringLiteral("Discwright OCX - Burn audio data CDs from MP3, WAV, WMA, OGG and APE audio files."), this);
    text->setObjectName(QStringLiteral("lblText"));
    text->setWordWrap(true);
    auto* web = new QLabel(QStringLiteral("https://www.example.org/discwright"), this);
    web->setObjectName(QStringLiteral("lblWeb"));
    web->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    web->setCursor(Qt::PointingHandCursor);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(web);
    layout->addWidget(ok, 0, Qt::AlignRight);

    // rect() is in the window's own coordinates, so subtracting its centre gives the top-left
    // corner that centres the window. Without a screen the position is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace discwright
