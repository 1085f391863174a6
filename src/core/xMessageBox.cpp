/*
 * Builds a frameless modal window at a fixed design size, fills it from a request, runs it and
 * hands back the caption of the button pressed. Places come from helpers that take the extra
 * height of the text, so one number moves the bottom edge and the buttons together. ShowMe creates
 * the window, prepares it, centres it and then blocks until it closes. A text that arrives later
 * goes through the same showText as the first one.
 */
#include "core/xMessageBox.h"

#include "core/plaintext.h"
#include "core/programend.h"
#include "core/twips.h"
#include "core/windowplace.h"
#include "core/wrapanywhere.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <optional>

namespace sonavi {

namespace {

// The design's places, in twips; extra pixels of text height push the buttons and the bottom edge down.
QSize windowSize(int extra) { return twipRect(0, 0, 4695, 2310).size() + QSize(0, extra); }
QRect shapeRect(int extra) { return twipRect(0, 0, 4695, 2295).adjusted(0, 0, 0, extra); }
QRect textRect(int extra) { return twipRect(960, 480, 3615, 1215).adjusted(0, 0, 0, extra); }
QRect buttonRect(int index, int extra)
{
    // Steps of 1560 twips with buttons 1260 wide leave 300 between neighbours: the first ends at
    // 1380, the next begins at 1680. index must be 0 to 2.
    const int lefts[3] {120, 1680, 3240};
    return twipRect(lefts[index], 1800, 1260, 375).translated(0, extra);
}

} // namespace

xMessageBox::xMessageBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("xMessageBox"));
    setModal(true);
    setFixedSize(windowSize(0));

    // Made before the labels and buttons, so it lies beneath them: later siblings stack on top.
    Shape1_ = new QFrame(this);
    Shape1_->setObjectName(QStringLiteral("Shape1"));
    Shape1_->setGeometry(shapeRect(0));
    Shape1_->setStyleSheet(QStringLiteral("background: white; border: 1px solid rgb(45,80,130);"));

    lblTitel_ = new QLabel(this);
    lblTitel_->setObjectName(QStringLiteral("lblTitel"));
    lblTitel_->setTextFormat(Qt::PlainText);
    lblTitel_->setGeometry(twipRect(10, 10, 4660, 255));
    lblTitel_->setStyleSheet(QStringLiteral(
        "background: rgb(192,0,0); color: white; font-weight: bold; font-family: 'MS Sans Serif'; font-size: 8pt;"));

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(twipRect(240, 480, 480, 480));
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));

    lblText_ = new QLabel(this);
    lblText_->setObjectName(QStringLiteral("lblText"));
    // Texts carry titles and paths from files: shown as they stand, never as markup.
    lblText_->setTextFormat(Qt::PlainText);
    lblText_->setGeometry(textRect(0));
    lblText_->setWordWrap(true);
    lblText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblText_->setStyleSheet(QStringLiteral("background: white; font-family: Arial; font-size: 8pt;"));

    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QStringLiteral("OK"), this);
        button->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        button->setGeometry(buttonRect(i, 0));
        button->setToolTip(QStringLiteral(" "));
        button->setStyleSheet(QStringLiteral(
            "QPushButton { background: rgb(213,222,236); border: 1px solid rgb(45,80,130);"
            " font-family: Arial; font-size: 8pt; }"));
        // The caption is read at the click, not here, so it is the one prepare set rather than
        // "OK". Closing the window in another way leaves result_ empty.
        connect(button, &QPushButton::clicked, this, [this, button] {
            result_ = button->text();
            accept();
        });
        Command1_[i] = button;
    }
}

void xMessageBox::prepare(const MessageWindowRequest& request)
{
    lblTitel_->setText(request.title);
    for (int i = 0; i < 3; ++i) {
        Command1_[i]->setText(request.captions[i]);
        Command1_[i]->setToolTip(plainToolTip(request.captions[i]));
        Command1_[i]->setVisible(request.visible[i]);
    }
    showText(request.text);
    // Without a later text the pointer is null and the first text stays. The connection ends with
    // this window, so a text that comes after it closed reaches nothing.
    if (request.later)
        connect(request.later.get(), &LaterText::changed, this, &xMessageBox::showText);
}

void xMessageBox::showText(const QString& text)
{
    // Measured in the label's own font, which its style sheet sets; a word wider than the label (a path) wraps
    // anywhere.
    lblText_->ensurePolished();
    lblText_->setText(wrapAnywhereText(text, lblText_->fontMetrics(), textRect(0).width()));
    // Measured against the design's room, not the present size, so that repeated calls don't add
    // up: with room for 80 pixels, a text of 110 gives 30, and a following one of 60 gives 0 and
    // shrinks the window again.
    const int extra = std::max(0, lblText_->heightForWidth(textRect(0).width()) - textRect(0).height());
    setFixedSize(windowSize(extra));
    Shape1_->setGeometry(shapeRect(extra));
    lblText_->setGeometry(textRect(extra));
    for (int i = 0; i < 3; ++i)
        Command1_[i]->setGeometry(buttonRect(i, extra));
}

QString xMessageBox::ShowMe(QWidget* parent, const MessageWindowRequest& request)
{
    xMessageBox window(parent);
    window.prepare(request);
    // Needs the final size, hence after prepare: a parent centred at (500,400) and a window whose
    // middle is (150,80) give the corner (350,320).
    if (parent)
        moveFrame(window, parent->geometry().center() - window.rect().center());
    // Lives until ShowMe returns, so it spans the whole of exec; declared after window, it is
    // destroyed before it.
    std::optional<QuitQuestionShown> quitQuestion;
    if (request.quitQuestion)
        quitQuestion.emplace(window);
    window.exec();
    return window.result();
}

} // namespace sonavi
