/*
 * Builds the about box from five centred labels stacked from top to bottom, and turns clicks and
 * keys into actions. The constructor makes the labels through one helper and registers the window
 * as their event filter, so eventFilter sees their events before they do, while the two press
 * handlers serve events that reach the window itself. Link targets come from the functions in
 * weblinks.h, which also supply the texts shown.
 */
#include "shell/frmInfo.h"

#include "core/twips.h"
#include "shell/frmHallo.h"
#include "shell/weblinks.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace sonavi {

namespace {

QLabel* infoLabel(QWidget* parent, const char* name, const QString& text, int top, int height, const QString& style)
{
    // The parent owns the label, so nothing here deletes it.
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps a text with markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: transparent; ") + style);
    label->setGeometry(twipRect(0, top, 4680, height));
    return label;
}

} // namespace

frmInfo::frmInfo(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmInfo"));
    // Closing deletes the window, so it must live on the heap, and a plain pointer to it dangles
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Info"));
    setFixedSize(twipRect(0, 0, 4680, 2580).size());
    // The selector matches the object name set above; change both together.
    setStyleSheet(QStringLiteral("#frmInfo { background: black; }"));
    // Without this attribute a QWidget subclass does not paint its style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    Label1 = infoLabel(this, "Label1", QStringLiteral("Sonavi"), 240, 420,
                       QStringLiteral("color: rgb(0,255,0); font: bold 13.5pt \"Liberation Sans\";"));
    Label2 = infoLabel(this, "Label2", homePageAddress(), 840, 300, QStringLiteral("color: cyan; font-weight: bold;"));
    Label6 = infoLabel(this, "Label6", contactMailAddress(), 1200, 300,
                       QStringLiteral("color: cyan; font-weight: bold;"));
    Label5 = infoLabel(this, "Label5", versionText(), 1680, 300, QStringLiteral("color: rgb(0,255,0);"));
    Label4 = infoLabel(this, "Label4", QStringLiteral("Zwei Player, ein Archiv, Musik ohne Pause."), 2040, 300,
                       QStringLiteral("color: white;"));
    for (QLabel* link : {Label2, Label6})
        link->setCursor(Qt::PointingHandCursor);
    for (QLabel* label : {Label1, Label2, Label6, Label5, Label4})
        label->installEventFilter(this);
    // A tool window is top-level, so this is a screen position, not one relative to the parent.
    move(twipsToPixels(2300), twipsToPixels(2200));
}

bool frmInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    if (watched == Label2)
        openWebTarget(QUrl(homePageAddress()));
    else if (watched == Label6)
        openWebTarget(mailToAuthorUrl());
    else
        close();
    // The release counts as handled and does not go on to the label.
    return true;
}

void frmInfo::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    close();
}

void frmInfo::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    close();
}

} // namespace sonavi
