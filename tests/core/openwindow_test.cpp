/*
 * Drives an OpenWindow holder through the life of the window it tracks: first opening, hiding,
 * closing, outside deletion, replacement and letting go. Factory runs are counted and pointers
 * compared, which tells a window shown again from a newly made one. The owner widget is the parent
 * of the windows made, so a window the holder no longer tracks is still freed with it.
 */
#include "core/openwindow.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

struct Opener {
    QWidget owner;
    OpenWindow<QWidget> window;
    int made = 0;

    QWidget* open()
    {
        return window.open([this] {
            ++made;
            return new QWidget(&owner, Qt::Window);
        });
    }
};

} // namespace

TEST(OpenWindow, MadeOnceAndBroughtToTheFrontAgain)
{
    Opener o;
    EXPECT_EQ(o.window.get(), nullptr);
    QWidget* first = o.open();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->hide();
    QWidget* second = o.open();
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(o.made, 1);
    EXPECT_EQ(o.window.get(), first);
}

TEST(OpenWindow, ANewWindowAfterTheOldOneIsGone)
{
    Opener o;
    QWidget* first = o.open();
    first->setAttribute(Qt::WA_DeleteOnClose);
    o.window.close();
    // With WA_DeleteOnClose the close only posts the deletion, and no event loop runs here to
    // deliver it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(o.window.get(), nullptr);
    EXPECT_FALSE(o.window);
    QWidget* second = o.open();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(o.made, 2);
    // Deleted behind the holder's back, without close(): get() must turn null by itself.
    delete second;
    EXPECT_EQ(o.window.get(), nullptr);
    o.open();
    EXPECT_EQ(o.made, 3);
}

TEST(OpenWindow, AFactoryThatGivesNoWindowLeavesNone)
{
    OpenWindow<QWidget> window;
    EXPECT_EQ(window.open([] { return static_cast<QWidget*>(nullptr); }), nullptr);
    EXPECT_EQ(window.get(), nullptr);
    window.close();
}

TEST(OpenWindow, ReopenClosesTheOpenOneAndShowsANewOne)
{
    Opener o;
    QWidget* first = o.open();
    QWidget* second = o.window.reopen([&o] { return new QWidget(&o.owner, Qt::Window); });
    EXPECT_NE(second, first);
    // Reading first here needs the closed window to outlive reopen().
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(o.window.get(), second);
}

TEST(OpenWindow, AForgottenWindowStaysButTheNextOpeningMakesANewOne)
{
    Opener o;
    QWidget* first = o.open();
    o.window.forget();
    EXPECT_EQ(o.window.get(), nullptr);
    QWidget* second = o.open();
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(o.made, 2);
}
