// The full views of the main window, switched by the menus, the arrows on the deck displays and
// "WL Minimieren".

#include "mainwindow_fixture.h"

#include "core/twipgeometry.h"
#include "core/twips.h"
#include "app/Form1Layout.h"
#include "app/MenuControls.h"
#include "support/textfit.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

namespace sonavi::test {

// Drives a loaded main window through its menu actions and mouse events, and reads the outcome
// back by object name in twips. Expected heights are written relative to H, the layout height
// measured once in SetUp, so they hold whatever the pixel rounding of the window size gives.
class FullViews : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        load();
        form->resize(twipsToPixels(15000), twipsToPixels(8100));
        // The resize has to be delivered before H is measured, otherwise the differences from H in
        // the tests would start from a stale height.
        QApplication::processEvents();
        H = layoutHeight(*form);
    }
    QWidget* w(const QString& name) { return form->findChild<QWidget*>(name); }
    double height(const QString& name) { return twips(w(name), TwipEdge::Height); }
    double top(const QString& name) { return twips(w(name), TwipEdge::Top); }
    // Asks isHidden rather than isVisible, because isVisible is false for the children of a window
    // that is not on screen. A name that finds nothing counts as not shown, so a negative check
    // also passes for a missing control.
    bool shown(const QString& name) { return w(name) && !w(name)->isHidden(); }
    QAction* WL() { return form->playlistControls()->WLVollansicht; }
    QAction* MA() { return form->menuControls()->MAVollansicht; }
    // Sends a release without a press before it, so the target has to act on the release alone.
    // sendEvent returns after the handler has run, so the result can be checked on the next line.
    void click(const QString& name)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w(name), &release);
    }
    double H = 0;
};

TEST_F(FullViews, PlaylistFullViewStretchesTheDecksAndEachWayOutGivesItsHeights)
{
    WL()->trigger();
    EXPECT_TRUE(WL()->isChecked());
    EXPECT_EQ(height("Frame1"), H - 1050);
    EXPECT_EQ(height("Frame2"), H - 1050);
    // The list ends 100 twips above the bottom of the stretched frame, whatever its own top is.
    EXPECT_EQ(height("List(1)"), H - 1050 - top("List(1)") - 100);
    EXPECT_EQ(height("List(2)"), height("List(1)"));
    EXPECT_FALSE(shown("Frame4"));
    EXPECT_TRUE(shown("Command11"));
    EXPECT_EQ(top("Command11"), 4500);
    EXPECT_EQ(clippedTexts(w("Command11")), "");
    EXPECT_TRUE(shown("Image12(1)") && shown("Image12(2)"));
    EXPECT_FALSE(shown("Image11(1)") || shown("Image11(2)"));
    EXPECT_FALSE(shown("Image17(9)"));
    EXPECT_EQ(height("Image17(3)"), H - 1050);

    // A resize leaves the stretched heights alone.
    form->resize(twipsToPixels(15500), twipsToPixels(8500));
    QApplication::processEvents();
    EXPECT_EQ(height("Frame1"), H - 1050);

    // The ways out differ in the heights they give: the menu item leaves frames and lists 120
    // twips lower than the arrow and the button do (3855 against 3975, 2055 against 2175).
    struct Way {
        const char* what;
        std::function<void()> leave;
        double frames, lists;
    };
    const Way ways[] = {
        {"menu", [this] { WL()->trigger(); }, 3855, 2055},
        {"arrow", [this] { click(QStringLiteral("Image12(2)")); }, 3975, 2175},
        {"button", [this] { qobject_cast<QPushButton*>(w(QStringLiteral("Command11")))->click(); }, 3975, 2175},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // The first round is still in the full view from the trigger above. Later rounds come back
        // in through the arrow Image11(1), which tests that way in as well.
        if (!WL()->isChecked())
            click(QStringLiteral("Image11(1)"));
        ASSERT_TRUE(WL()->isChecked());
        way.leave();
        EXPECT_FALSE(WL()->isChecked());
        EXPECT_EQ(height("Frame1"), way.frames);
        EXPECT_EQ(height("List(2)"), way.lists);
        EXPECT_TRUE(shown("Frame4"));
        EXPECT_FALSE(shown("Command11"));
        EXPECT_TRUE(shown("Image11(1)"));
        // Every way out puts the deck frames' strips back.
        EXPECT_TRUE(shown("Image17(9)") && shown("Image17(10)"));
        // This strip returns to 3975 also after the menu item, although the frames are then only
        // 3855 high.
        EXPECT_EQ(height("Image17(3)"), 3975);
    }
}

TEST_F(FullViews, ArchiveFullViewFillsTheWindowAndThePlaylistViewBringsTheCentreBack)
{
    MA()->trigger();
    EXPECT_TRUE(MA()->isChecked());
    EXPECT_EQ(top("Frame4"), 100);
    EXPECT_EQ(height("Frame4"), H - 1000);
    EXPECT_EQ(height("DataGrid2"), H - 1000 - 2 * top("DataGrid2") + 120);
    for (const char* hidden : {"Frame1", "Frame2", "cmdMikro", "Label6(0)", "Label6(1)", "Command5", "Command11",
                               "FrameTastatur", "Image17(7)", "Image17(8)", "Image17(11)"})
        EXPECT_FALSE(shown(QString::fromLatin1(hidden))) << hidden;
    // The cover and the volume and crossfader groups stay in place, but no row of the grid lies under them.
    form->show();
    QApplication::processEvents();
    QWidget* client = form->centralWidget();
    QWidget* archive = w("Frame4");
    QWidget* grid = w("DataGrid2");
    // Probes the grid every 8 pixels. childAt gives the topmost visible child at a point, so a
    // control lying over the rows would be hit instead of something inside Frame4. Hidden controls
    // are passed over, which is why the window must be shown first.
    for (int x = 0; x < grid->width(); x += 8)
        for (int y = 0; y < grid->height(); y += 8) {
            QWidget* hit = client->childAt(grid->mapTo(client, QPoint(x, y)));
            ASSERT_TRUE(hit && archive->isAncestorOf(hit)) << x << "," << y << " " << (hit ? qPrintable(hit->objectName()) : "");
        }

    // Straight to the playlist full view: the centre column and the archive's strips come back.
    WL()->trigger();
    // The two full views exclude each other: triggering one while the other is on also takes the
    // check mark from the other.
    EXPECT_FALSE(MA()->isChecked());
    EXPECT_EQ(top("Frame4"), 4080);
    for (const char* back : {"Frame1", "cmdMikro", "Label6(0)", "Label6(1)", "Image17(7)", "Image17(8)", "Image17(11)"})
        EXPECT_TRUE(shown(QString::fromLatin1(back))) << back;

    // Leaves the playlist view by its menu item, so the frames are at 3855 when the archive view
    // begins, and that is the height expected when it ends.
    WL()->trigger();
    MA()->trigger();
    MA()->trigger(); // and out again through its own item
    EXPECT_FALSE(MA()->isChecked());
    EXPECT_EQ(top("Frame4"), 4080);
    EXPECT_EQ(height("Frame1"), 3855);
    EXPECT_TRUE(shown("Frame1") && shown("cmdMikro") && shown("Label6(0)"));
}

TEST_F(FullViews, LeavingThroughTheMenuClosesTheSamplerAndClearsItsMark)
{
    QAction* sampler = form->menuControls()->SampleAnzeigen;
    sampler->setCheckable(true);
    WL()->trigger();
    sampler->setChecked(true);
    // The second trigger leaves the full view, and this way out unchecks the sampler's action too.
    WL()->trigger();
    EXPECT_FALSE(sampler->isChecked());
    sampler->setChecked(true);
    click(QStringLiteral("Image11(1)")); // entering leaves the sampler alone
    EXPECT_TRUE(sampler->isChecked());
}

} // namespace sonavi::test
