#include "core/xMessageBox.h"

#include "core/twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace sonavi {

xMessageBox::xMessageBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("xMessageBox"));
    setModal(true);
    setFixedSize(twipRect(0, 0, 4695, 2310).size());

    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setGeometry(twipRect(0, 0, 4695, 2295));
    shape->setStyleSheet(QStringLiteral("background: white; border: 1px solid rgb(45,80,130);"));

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
    lblText_->setGeometry(twipRect(960, 480, 3615, 1215));
    lblText_->setWordWrap(true);
    lblText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblText_->setStyleSheet(QStringLiteral("background: white; font-family: Arial; font-size: 8pt;"));

    const int lefts[3] {120, 1680, 3240};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QStringLiteral("OK"), this);
        button->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        button->setGeometry(twipRect(lefts[i], 1800, 1260, 375));
        button->setToolTip(QStringLiteral(" "));
        button->setStyleSheet(QStringLiteral(
            "QPushButton { background: rgb(213,222,236); border: 1px solid rgb(45,80,130);"
            " font-family: Arial; font-size: 8pt; }"));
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
    lblText_->setText(request.text);
    for (int i = 0; i < 3; ++i) {
        Command1_[i]->setText(request.captions[i]);
        Command1_[i]->setToolTip(request.captions[i]);
        Command1_[i]->setVisible(request.visible[i]);
    }
}

QString xMessageBox::ShowMe(QWidget* parent, const MessageWindowRequest& request)
{
    xMessageBox window(parent);
    window.prepare(request);
    if (parent)
        window.move(parent->geometry().center() - window.rect().center());
    window.exec();
    return window.result();
}

} // namespace sonavi
