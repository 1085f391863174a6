#include "core/xMessageBox.h"

#include "core/wrapanywhere.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

MessageWindowRequest yesNo()
{
    MessageWindowRequest r;
    r.title = QStringLiteral(" Achtung!");
    r.text = QStringLiteral("Wollen Sie Sonavi wirklich beenden?");
    r.captions[0] = QStringLiteral("Ja");
    r.captions[1] = QStringLiteral("Nein");
    r.visible[2] = false;
    return r;
}

// Acts on the message window once it is shown modally.
void whenShown(std::function<void(xMessageBox*)> action)
{
    QTimer::singleShot(0, [action] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<xMessageBox*>(w); box && box->isVisible())
                return action(box);
        ADD_FAILURE() << "message window not shown";
    });
}

void press(const char* name)
{
    whenShown([name](xMessageBox* box) { box->findChild<QPushButton*>(name)->click(); });
}

} // namespace

TEST(MessageWindow, ReturnsThePressedCaptionEachTime)
{
    press("Command1(1)");
    EXPECT_EQ(xMessageBox::ShowMe(nullptr, yesNo()), "Nein");
    press("Command1(0)");
    EXPECT_EQ(xMessageBox::ShowMe(nullptr, yesNo()), "Ja");
}

// Escape and the close box (the system's close keystroke) answer with no caption, whichever button has the focus:
// the callers take that for "Nein".
TEST(MessageWindow, EscapeOrTheCloseBoxReturnsEmpty)
{
    const std::function<void(xMessageBox*)> ways[] {
        [](xMessageBox* box) { box->reject(); },
        [](xMessageBox* box) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box->findChild<QPushButton*>("Command1(0)"), &escape);
        },
        [](xMessageBox* box) { box->close(); },
    };
    for (const auto& way : ways) {
        press("Command1(0)");
        ASSERT_EQ(xMessageBox::ShowMe(nullptr, yesNo()), "Ja");
        whenShown([way](xMessageBox* box) {
            box->findChild<QPushButton*>("Command1(0)")->setFocus();
            way(box);
            if (box->isVisible()) {
                ADD_FAILURE() << "still shown";
                box->reject();
            }
        });
        EXPECT_EQ(xMessageBox::ShowMe(nullptr, yesNo()), "");
    }
}

TEST(MessageWindow, HiddenButtonKeepsItsPlaceAndCaptionsAreToolTips)
{
    xMessageBox box;
    box.prepare(yesNo());
    auto* third = box.findChild<QPushButton*>("Command1(2)");
    auto* second = box.findChild<QPushButton*>("Command1(1)");
    EXPECT_TRUE(third->isHidden());
    EXPECT_EQ(second->geometry().left(), 1680 / 15);
    EXPECT_EQ(second->toolTip(), "Nein");
    EXPECT_EQ(box.findChild<QPushButton*>("Command1(0)")->toolTip(), "Ja");
}

// A text longer than the design's room (a long path that wraps) makes the window taller: every line shows and the
// buttons stay below it. A path without blanks wraps too, anywhere, instead of running past the right edge.
TEST(MessageWindow, GrowsWithALongText)
{
    const QString path = QStringLiteral("/home/anwender/Musik/Sammlungen/Abbilder von CDs/2024/Eine sehr lange "
                                        "Reihe von Ordnernamen/noch ein Ordner/album.cue: album.cue");
    // A folder name wider than the label, with no point where a line may break at a word boundary.
    const QString blankless = QStringLiteral("/home/anwender/Musik/Abbilder_von_CDs/"
                                             "Eine_sehr_lange_Reihe_von_Ordnernamen_und_noch_viel_mehr_Namen/album.cue");
    MessageWindowRequest r = yesNo();
    for (const QString& text :
         {r.text, QStringLiteral("Legen Sie bitte eine Audio-CD ins CD-Laufwerk:\n\n") + path +
                      QStringLiteral("\n\nSoll diese Audio-CD in den Player2 geladen werden?"),
          QStringLiteral("Legen Sie bitte eine Audio-CD ins CD-Laufwerk:\n\n") + blankless + QStringLiteral(": ") +
              blankless + QStringLiteral("\n\nSoll diese Audio-CD in den Player2 geladen werden?")}) {
        r.text = text;
        xMessageBox box;
        box.prepare(r);
        auto* label = box.findChild<QLabel*>("lblText");
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << text.toStdString();
        EXPECT_LE(label->geometry().bottom(), box.height()) << text.toStdString();
        for (int i = 0; i < 3; ++i) {
            const QRect button = box.findChild<QPushButton*>(QStringLiteral("Command1(%1)").arg(i))->geometry();
            EXPECT_GT(button.top(), label->geometry().bottom());
            EXPECT_LE(button.bottom(), box.height());
        }
        EXPECT_GE(box.findChild<QFrame*>("Shape1")->height(), box.height() - 1);
        // Its widest word, the one it cannot wrap, is no wider than the label; no character is lost.
        EXPECT_LE(label->minimumSizeHint().width(), label->width()) << text.toStdString();
        EXPECT_EQ(QString(label->text()).remove(QChar(0x200B)), text);
        if (text == yesNo().text)
            EXPECT_EQ(box.height(), 2310 / 15) << "a text that fits keeps the window's own size";
    }
}

// Only words wider than the room get break points, between characters as the reader sees them.
TEST(MessageWindow, OnlyWordsWiderThanTheRoomWrapAnywhere)
{
    const QFontMetrics metrics(QFont(QStringLiteral("Liberation Sans"), 8));
    const QString word = QStringLiteral("/ein/langer/Pfad/ohne/Leerzeichen/\U0001F3B5/ä.mp3");
    const int width = metrics.horizontalAdvance(word) / 3;
    const QString wrapped = wrapAnywhereText(QStringLiteral("kurz  ") + word + QStringLiteral("\nEnde"), metrics, width);
    EXPECT_TRUE(wrapped.startsWith(QStringLiteral("kurz  /\u200Be\u200Bi\u200Bn"))) << wrapped.toStdString();
    EXPECT_TRUE(wrapped.contains(QStringLiteral("/\u200B\U0001F3B5\u200B/"))) << "a surrogate pair stays whole";
    EXPECT_TRUE(wrapped.endsWith(QStringLiteral("3\nEnde")));
    EXPECT_EQ(wrapAnywhereText(QStringLiteral("kurz und gut"), metrics, width), QStringLiteral("kurz und gut"));
}

// Centred over a small owner in a corner of the screen, the window would reach past the edges: it stays whole on
// the screen.
TEST(MessageWindow, StaysOnTheScreenOverAnOwnerInACorner)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QPoint corner : {area.topLeft(), area.bottomRight() - QPoint(40, 30)}) {
        QWidget owner(nullptr, Qt::FramelessWindowHint);
        owner.setGeometry(QRect(corner, QSize(40, 30)));
        owner.show();
        QRect placed;
        whenShown([&placed](xMessageBox* box) {
            placed = box->frameGeometry();
            box->reject();
        });
        xMessageBox::ShowMe(&owner, yesNo());
        EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                           << placed.height();
    }
}
