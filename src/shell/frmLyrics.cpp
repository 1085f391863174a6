/*
 * Shows lyrics in a read-only text field that fills a fixed-size window staying on top. Other code
 * writes the text straight into Text1 and learns through closed() that the window is going away.
 */
#include "shell/frmLyrics.h"

#include "core/twips.h"
#include "core/windowplace.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace sonavi {

frmLyrics::frmLyrics(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmLyrics"));
    // Each close deletes the window, so showing lyrics again takes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Lyrics"));
    setFixedSize(twipRect(0, 0, 9495, 5295).size());
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setStyleSheet(QStringLiteral("background: black; color: rgb(0,255,0); font: 9.75pt \"Liberation Sans\";"));
    // The alignment belongs to the document, so it also holds for texts set later.
    Text1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    Text1->setPlainText(QStringLiteral("keine Lyrics vorhanden...\n"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Text1);
}

void frmLyrics::placeOver(const QWidget& mainWindow)
{
    // With the main frame at left 100 and 1000 wide and this frame 600 wide, x is 100 + 500 - 300
    // = 300.
    const QRect outer = mainWindow.frameGeometry();
    moveFrame(*this, QPoint(outer.left() + outer.width() / 2 - frameGeometry().width() / 2, outer.top() + twipsToPixels(500)));
}

void frmLyrics::closeEvent(QCloseEvent* event)
{
    // Emitted before the deletion that follows closing, so receivers can still reach the window.
    emit closed();
    QWidget::closeEvent(event);
}

} // namespace sonavi
