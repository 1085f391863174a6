#include "core/xMessageBox.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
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

TEST(MessageWindow, ClosedWithoutAButtonReturnsEmpty)
{
    press("Command1(0)");
    ASSERT_EQ(xMessageBox::ShowMe(nullptr, yesNo()), "Ja");
    whenShown([](xMessageBox* box) { box->reject(); });
    EXPECT_EQ(xMessageBox::ShowMe(nullptr, yesNo()), "");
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
