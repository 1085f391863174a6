#include "core/windowplace.h"
#include "support/events_until.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using namespace sonavi;

// A frame is the inside and the window manager's decoration around it; the whole of it is pulled onto the screen.
TEST(WindowPlace, TheDecorationCountsToTheFramePulledOntoTheScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    const QMargins openbox(1, 20, 1, 5);
    const struct {
        const char* name;
        QPoint topLeft;
        QSize inside;
        QMargins decoration;
        QPoint placed;
    } cases[] = {
        {"inside fits, the border does not", {1280 - 747, 100}, {747, 346}, openbox, {1280 - 749, 100}},
        {"past the bottom by its lower border", {100, 1024 - 533 - 20}, {793, 533}, openbox, {100, 1024 - 558}},
        {"past the right and the bottom edge", {1200, 900}, {807, 509}, openbox, {1280 - 809, 1024 - 534}},
        {"whole on the screen", {1280 - 749, 1024 - 371}, {747, 346}, openbox, {1280 - 749, 1024 - 371}},
        {"no decoration", {1280 - 747, 0}, {747, 346}, QMargins(), {1280 - 747, 0}},
        {"larger than the screen", {-10, -10}, {1400, 1100}, openbox, {0, 0}},
    };
    for (const auto& c : cases) {
        const QRect placed = placeWindowFrame(c.topLeft, c.inside, c.decoration, {screen});
        EXPECT_EQ(placed.topLeft(), c.placed) << c.name;
        EXPECT_EQ(placed.size(), c.inside.grownBy(c.decoration)) << c.name;
    }
}

// A window placed from another one at the screen's bottom right corner stands whole on the screen before it is
// shown, and again once the platform has put its decoration around it.
TEST(WindowPlace, AWindowPlacedPastTheRightEdgeIsPulledBack)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(300, 200);
    moveFrame(window, QPoint(area.right() - 100, area.bottom() - 50));
    EXPECT_TRUE(area.contains(QRect(window.pos(), window.size()))) << window.pos().x() << "," << window.pos().y();
    window.show();
    EXPECT_TRUE(test::processEventsUntil([&] { return area.contains(window.frameGeometry()); }));

    QWidget topRight;
    topRight.resize(300, 200);
    moveFrameTopRight(topRight);
    topRight.show();
    EXPECT_TRUE(test::processEventsUntil([&] { return topRight.frameGeometry().topRight() == area.topRight(); }));
}
