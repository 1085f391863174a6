/*
 * Runs the main window's layout at chosen sizes in twips and compares where the controls end up
 * with figures worked out by hand. The fixture's layout() passes the form's table of controls to
 * layoutMainWindow, and short readers look a control up by object name and return one edge in
 * twips. Two tests go through the window instead, by a real resize or by Form1_Resize, because
 * they depend on its frame and its queued events. The settings are shared between tests, so SetUp
 * puts the skin and the button size back before each one.
 */
#include "app/Form1.h"
#include "support/test_settings.h"
#include "app/Form1Layout.h"
#include "archive/archivedatabases.h"
#include "app/ShellControls.h"
#include "core/twipgeometry.h"
#include "core/twips.h"
#include "support/form1_standins.h"
#include "support/textfit.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

class Layout : public ::testing::Test {
protected:
    void SetUp() override
    {
        testSettings().SkinName = "Light Green";
        // Some tests switch this on and do not switch it back.
        testSettings().bigButtons = false;
        test::addStandInControls(form);
    }
    // The layout as the window's resizing runs it.
    void layout(double W, double H, bool minimised = false) { layout(form.mainControls(), W, H, minimised); }
    // Takes the table as an argument, so a test can blank entries in a copy before the layout sees
    // them.
    void layout(const MainControls& controls, double W, double H, bool minimised = false)
    {
        layoutMainWindow(controls, W, H, minimised, form.findChild<QTimer*>("Timer6"));
    }

    QWidget* c(const char* name) { return form.findChild<QWidget*>(name); }
    // Values set by the layout read back unrounded, such as 4998, which is no whole number of
    // pixels at 15 twips each. The name must exist, as nothing here checks for null.
    double tw(const char* name, TwipEdge edge) { return twips(c(name), edge); }
    double left(const char* name) { return tw(name, TwipEdge::Left); }
    double top(const char* name) { return tw(name, TwipEdge::Top); }
    double width(const char* name) { return tw(name, TwipEdge::Width); }
    double height(const char* name) { return tw(name, TwipEdge::Height); }
    double column(const char* list, int col) { return columnTwips(form.findChild<QAbstractItemView*>(list), col); }
    bool timer6On() { return form.findChild<QTimer*>("Timer6")->isActive(); }

    // Built before SetUp runs, and anew for each test, so a test starts from the design positions
    // and not from the layout of the test before.
    Form1 form {testSettings()};
};

TEST_F(Layout, FiguresAtTheMinimumWidth)
{
    layout(11900, 8000);

    // The cover is a square of 16 percent of the window's width: 0.16 * 11900 = 1904. It is
    // centred, so its left is 5950 - 952 = 4998.
    EXPECT_DOUBLE_EQ(width("imgV2"), 1904);
    EXPECT_DOUBLE_EQ(height("imgV2"), 1904);
    EXPECT_DOUBLE_EQ(left("imgV2"), 4998);
    EXPECT_DOUBLE_EQ(top("imgV2"), 720);
    // The deck frames take what the cover leaves: Frame1 is 4998 - 220 wide, Frame2 starts 100
    // after the cover's right edge at 6902 and stops 240 before the window's. Each list is 180
    // narrower than its frame.
    EXPECT_DOUBLE_EQ(width("Frame1"), 4778);
    EXPECT_DOUBLE_EQ(left("Frame2"), 7002);
    EXPECT_DOUBLE_EQ(width("Frame2"), 4658);
    EXPECT_DOUBLE_EQ(width("List(1)"), 4598);
    EXPECT_DOUBLE_EQ(width("List(2)"), 4478);
    // (4598 - 350) / 2 and (4478 - 350) / 2, in whole pixels.
    EXPECT_DOUBLE_EQ(column("List(1)", 0), 2130);
    // 2124 twips are 141.6 pixels; rounded to 142 pixels they make 2130. In the same way 2064
    // becomes 138 pixels, or 2070.
    EXPECT_DOUBLE_EQ(column("List(1)", 1), 2130);
    EXPECT_DOUBLE_EQ(column("List(2)", 0), 2070);
    EXPECT_DOUBLE_EQ(column("List(2)", 1), 2070);
    // The window's width less 360.
    EXPECT_DOUBLE_EQ(width("Frame4"), 11540);
    EXPECT_DOUBLE_EQ(height("Frame4"), 8000 - 4100 - 900);
    EXPECT_DOUBLE_EQ(height("DataGrid2"), 3000 - 2 * 250 + 120);
    EXPECT_DOUBLE_EQ(width("DataGrid2"), 11540 - 400 - 120);
    EXPECT_DOUBLE_EQ(height("Image20"), height("DataGrid2"));

    // The volume and crossfader groups follow the cover.
    EXPECT_DOUBLE_EQ(left("Image15"), 4998);
    EXPECT_DOUBLE_EQ(width("Image16"), 1904);
    // The slider is inset by 160 from the cover's left and is 720 narrower than the cover.
    EXPECT_DOUBLE_EQ(left("hscroll1"), 5158);
    EXPECT_DOUBLE_EQ(width("hscroll1"), 1184);
    EXPECT_DOUBLE_EQ(left("cmdMikro"), 4998 + 1904 - width("cmdMikro") - 220);
    // The volume caption is the window's own, centred in the group and read whole.
    auto* caption = qobject_cast<QLabel*>(form.mainControls().Label2);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("L a u t s t ä r k e"));
    // Allows one pixel, 15 twips, for the rounding of the centred position.
    EXPECT_NEAR(left("Label2"), 4998 + 1904 / 2 - width("Label2") / 2, 15);
    EXPECT_DOUBLE_EQ(top("Label2"), 450);
    EXPECT_EQ(test::clippedTexts(caption), "");
    // 5950 is the middle of the window; the buttons checked next are placed from the fader's
    // edges.
    EXPECT_DOUBLE_EQ(left("SFader"), 5950 - width("SFader") / 2);
    EXPECT_DOUBLE_EQ(left("Command5"), left("SFader") - width("Command5"));
    EXPECT_DOUBLE_EQ(left("Command6"), left("SFader") + width("SFader"));
    EXPECT_DOUBLE_EQ(left("Command8"), left("Command5"));
    EXPECT_DOUBLE_EQ(left("Label6(1)"), left("Label6(0)") + 750);
    EXPECT_DOUBLE_EQ(left("Label1"), left("Command8") + width("Command8"));
    // Unchanged by the layout.
    EXPECT_DOUBLE_EQ(top("Image16"), 3280);
    // A design position is stored in whole pixels, and 3590 is not a multiple of 15, so the
    // expected value takes the same way through pixels.
    EXPECT_DOUBLE_EQ(top("SFader"), twipsToPixels(3590) * 15.0);

    // Compact: the side panels are hidden.
    EXPECT_FALSE(timer6On());
    EXPECT_TRUE(c("Picture2(1)")->isHidden());
    // Still sized although hidden: the panel gets the list's width less 4540, here 4598 - 4540 =
    // 58.
    EXPECT_DOUBLE_EQ(width("Picture2(1)"), 58);
    EXPECT_DOUBLE_EQ(width("txtToolTip(1)"), 4598 - 345);
    EXPECT_DOUBLE_EQ(left("txtToolTip(2)"), 110);
    EXPECT_DOUBLE_EQ(top("txtToolTip(2)"), 2000);
    EXPECT_DOUBLE_EQ(height("txtToolTip(2)"), 1450);
}

// The archive's count label says the count, an archive that cannot be read, and how far the sorting in of titles
// without sort keys is: each reads whole, beside the search box's caption.
TEST_F(Layout, TheArchiveCountReadsWholeInEachOfItsTexts)
{
    layout(11900, 8000);
    auto* label = form.findChild<QLabel*>(QStringLiteral("Label19"));
    ASSERT_NE(label, nullptr);
    // A seven-digit count and a full 100 make the texts long; the empty optional is the archive
    // that cannot be read.
    for (const QString& text : {archiveCountCaption(1000000), archiveCountCaption(std::nullopt), sortingCaption(100)}) {
        label->setText(text);
        // Checks the label's parent, so a neighbouring text cut off by the new one is found too.
        EXPECT_EQ(test::clippedTexts(label->parentWidget()), "") << text.toStdString();
    }
}

TEST_F(Layout, ANarrowerWindowIsWidenedAndLaidOutForTheMinimum)
{
    // The layout's sizes include the window frame while resize() takes the inside, so the design
    // frame is taken off first.
    form.resize(twipsToPixels(9000 - kDesignFrameWidth), twipsToPixels(8000 - kDesignFrameHeight));
    layout(9000, 8000);
    // The widening is a queued call, and with no event loop running it has to be delivered by hand
    // before the width is read.
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);

    EXPECT_GE(layoutWidth(form), 11900);
    // The width is rounded to whole pixels, so it may exceed the minimum by less than one pixel.
    EXPECT_LT(layoutWidth(form), 11900 + kTwipsPerPixel);
    EXPECT_DOUBLE_EQ(left("imgV2"), 4998);
    EXPECT_DOUBLE_EQ(width("Frame2"), 4658);
    EXPECT_DOUBLE_EQ(width("Frame4"), 11540);
    EXPECT_DOUBLE_EQ(width("txtToolTip(2)"), 4478 - 345);
}

// At the narrowest window both deck frames show every control they hold (the pitch reset "x" last).
TEST_F(Layout, TheDeckFramesHoldTheirControlsAtTheMinimumWidth)
{
    layout(9000, 8000);
    for (const char* name : {"Frame1", "Frame2"}) {
        QWidget* frame = c(name);
        QList<QWidget*> controls;
        // Only direct children, since their geometry is relative to the frame and can be compared
        // with its contentsRect. Buttons deeper down would have other coordinates.
        for (QAbstractButton* button : frame->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            controls << button;
        for (QAbstractSlider* slider : frame->findChildren<QAbstractSlider*>(Qt::FindDirectChildrenOnly))
            controls << slider;
        for (QWidget* control : controls)
            if (!control->isHidden())
                EXPECT_LE(control->geometry().right(), frame->contentsRect().right())
                    << name << " " << control->objectName().toStdString();
    }
}

TEST_F(Layout, TheWideLayoutStartsAt14850)
{
    layout(14849, 8000);
    EXPECT_FALSE(timer6On());
    EXPECT_TRUE(c("Picture2(2)")->isHidden());

    layout(14850, 8000);
    EXPECT_TRUE(timer6On());
    EXPECT_FALSE(c("Picture2(1)")->isHidden());
    EXPECT_FALSE(c("Picture2(2)")->isHidden());
    // 16 percent of 14850 is 2376, and 7425 - 1188 gives the left of 6237.
    EXPECT_DOUBLE_EQ(width("imgV2"), 2376);
    EXPECT_DOUBLE_EQ(left("imgV2"), 6237);
    // From Frame1, 6237 - 220 = 6017, the list takes 5837, and 5837 - 4540 leaves 1297. The right
    // side is 120 narrower throughout.
    EXPECT_DOUBLE_EQ(width("Picture2(1)"), 1297);
    EXPECT_DOUBLE_EQ(width("Picture2(2)"), 1177);
    for (const char* label : {"Label10", "Label14", "Label24(1)", "Label25(1)"})
        EXPECT_DOUBLE_EQ(width(label), 1297) << label;
    for (const char* label : {"Label12", "Label15", "Label24(2)", "Label25(2)"})
        EXPECT_DOUBLE_EQ(width(label), 1177) << label;
    // The panels keep their design top and height.
    EXPECT_DOUBLE_EQ(top("Picture2(1)"), 280);
    EXPECT_DOUBLE_EQ(height("Picture2(1)"), 1400);

    // Going back below the limit has to undo the wide layout: the timer stops and the panels hide
    // again.
    layout(12000, 8000);
    EXPECT_FALSE(timer6On());
    EXPECT_TRUE(c("Picture2(1)")->isHidden());
}

TEST_F(Layout, TheCoverStopsGrowingAt2500)
{
    // 2500 / 0.16 = 15625 is the width at which 16 percent just reaches the limit, so the cover is
    // 2500 here and no larger at 20000, where 16 percent would be 3200.
    layout(2500 / 0.16, 8000);
    EXPECT_DOUBLE_EQ(width("imgV2"), 2500);
    layout(20000, 8000);
    EXPECT_DOUBLE_EQ(width("imgV2"), 2500);
    EXPECT_DOUBLE_EQ(height("imgV2"), 2500);
    EXPECT_DOUBLE_EQ(left("imgV2"), 10000 - 1250);
    // The key panel lies over the cover, 50 narrower and 25 below its top at 720.
    EXPECT_DOUBLE_EQ(width("FrameTastatur"), 2450);
    EXPECT_DOUBLE_EQ(top("FrameTastatur"), 745);
    EXPECT_DOUBLE_EQ(width("Label26(0)"), 2450);
}

TEST_F(Layout, LargeButtonsOnlyAbove16500WhenGross)
{
    testSettings().bigButtons = true;
    // The limit itself still counts as too narrow; one twip more shows the buttons.
    layout(16500, 8000);
    for (const char* button : {"cmdPlay(3)", "cmdPlay(4)", "cmdStop(3)", "cmdStop(4)"})
        EXPECT_TRUE(c(button)->isHidden()) << button;

    layout(16501, 8000);
    for (const char* button : {"cmdPlay(3)", "cmdPlay(4)", "cmdStop(3)", "cmdStop(4)"}) {
        EXPECT_FALSE(c(button)->isHidden()) << button;
        EXPECT_DOUBLE_EQ(height(button), 1330) << button;
    }
    EXPECT_DOUBLE_EQ(width("cmdPlay(3)"), width("Picture2(1)") / 4);
    EXPECT_DOUBLE_EQ(width("cmdStop(4)"), width("Picture2(2)") / 4);
    // The stop button keeps 70 twips from the panel's right edge, while the play button starts at
    // its left.
    EXPECT_DOUBLE_EQ(left("cmdStop(3)"), width("Picture2(1)") - width("cmdStop(3)") - 70);
    EXPECT_DOUBLE_EQ(top("cmdStop(3)"), 0);
    EXPECT_DOUBLE_EQ(left("cmdPlay(3)"), 0);

    // The setting's text must match exactly: a capital letter or an empty text gives no large
    // buttons, even in a very wide window.
    for (const char* size : {"klein", "Gross", ""}) {
        testSettings().bigButtons = isBigButtons(QString::fromUtf8(size));
        layout(30000, 8000);
        EXPECT_TRUE(c("cmdPlay(3)")->isHidden()) << size;
        EXPECT_TRUE(c("cmdStop(4)")->isHidden()) << size;
    }
}

TEST_F(Layout, BorderStripsFollowTheFrames)
{
    layout(14850, 9000);
    // The strips are checked against the frames' measured sizes. At this size Frame4 is 14490 wide
    // and 9000 - 4100 - 900 = 4000 high.
    const double f1 = width("Frame1"), f2 = width("Frame2"), f4 = width("Frame4"), h4 = height("Frame4");
    EXPECT_DOUBLE_EQ(left("Image17(5)"), f1 - 105);
    EXPECT_DOUBLE_EQ(left("Image17(6)"), f2 - 105);
    EXPECT_DOUBLE_EQ(height("Image17(7)"), h4);
    EXPECT_DOUBLE_EQ(left("Image17(8)"), f4 - 105);
    EXPECT_DOUBLE_EQ(height("Image17(8)"), h4);
    EXPECT_DOUBLE_EQ(width("Image17(9)"), f1);
    EXPECT_DOUBLE_EQ(width("Image17(10)"), f2);
    EXPECT_DOUBLE_EQ(width("Image17(11)"), f4);
    // The bottom strip starts 130 above the lower edge of the frame, here at 3870.
    EXPECT_DOUBLE_EQ(top("Image17(11)"), h4 - 130);
    EXPECT_DOUBLE_EQ(top("Image17(12)"), 0);
    EXPECT_DOUBLE_EQ(left("Image17(12)"), 75 + 10950);
    // Fills the room between the strip's left at 11025 and the right border strip of 105: 14490 -
    // 10950 - 75 - 105 = 3360.
    EXPECT_DOUBLE_EQ(width("Image17(12)"), f4 - 10950 - 75 - 105);
    EXPECT_DOUBLE_EQ(left("Image17(13)"), 4500 + 80);
    EXPECT_DOUBLE_EQ(width("Image17(13)"), f1 - 4500 - 75 - 105);
    EXPECT_DOUBLE_EQ(top("Image17(14)"), 0);
    EXPECT_DOUBLE_EQ(width("Image17(14)"), f2 - 4500 - 75 - 105);
}

TEST_F(Layout, AVeryLowWindowKeepsTheArchiveHeight)
{
    // At 4500 the height would come out as 4500 - 4100 - 900 = -500. The layout then leaves the
    // height as it was, so a run at 8000 has to come first to give the 3000 expected afterwards.
    layout(12000, 8000);
    layout(12000, 4500);
    EXPECT_DOUBLE_EQ(height("Frame4"), 3000);
    EXPECT_DOUBLE_EQ(height("DataGrid2"), 2620);
}

TEST_F(Layout, MinimisingHidesTheSamplerAndRestoringShowsIt)
{
    // The sampler is a window of its own, with a frame inside that has the same object name as a
    // deck frame. It therefore reaches the layout through setSamplerWindow and not by name.
    QWidget sampler(nullptr, Qt::FramelessWindowHint);
    auto* frame = new QWidget(&sampler);
    frame->setObjectName("Frame1");
    placeTwips(frame, 120, 0, 1695, 1695);
    form.shellControls()->setSamplerWindow(&sampler, frame);
    form.findChild<QAction*>("SampleAnzeigen")->setChecked(true);

    layout(14850, 8000);
    EXPECT_TRUE(sampler.isVisible());
    EXPECT_DOUBLE_EQ(twips(&sampler, TwipEdge::Top), 1430);
    EXPECT_DOUBLE_EQ(twips(&sampler, TwipEdge::Left), 6237 + 30);
    EXPECT_DOUBLE_EQ(twips(&sampler, TwipEdge::Width), 2376 - 50);
    EXPECT_DOUBLE_EQ(twips(&sampler, TwipEdge::Height), 2376 - 20);
    // The inner frame is centred in the sampler and moved 10 to the right: 1163 - 847.5 + 10 =
    // 325.5.
    EXPECT_DOUBLE_EQ(twips(frame, TwipEdge::Left), (2376 - 50) / 2.0 - 1695 / 2.0 + 10);

    // The minimised flag ends the layout after the sampler is hidden. The width of 20000 is passed
    // on purpose, since it would otherwise make the cover 2500.
    layout(20000, 8000, true);
    EXPECT_FALSE(sampler.isVisible());
    EXPECT_DOUBLE_EQ(width("imgV2"), 2376); // nothing else moves

    layout(14850, 8000);
    EXPECT_TRUE(sampler.isVisible());

    // Without the check mark the sampler's visibility stays as it is.
    sampler.hide();
    form.findChild<QAction*>("SampleAnzeigen")->setChecked(false);
    layout(14850, 8000);
    EXPECT_FALSE(sampler.isVisible());
}

TEST_F(Layout, ResizingTheWindowLaysItOutWithTheSampler)
{
    QWidget sampler(nullptr, Qt::FramelessWindowHint);
    // The inner frame may be null; the sampler window is placed all the same.
    form.shellControls()->setSamplerWindow(&sampler, nullptr);
    form.findChild<QAction*>("SampleAnzeigen")->setChecked(true);
    form.show();
    setTwips(&form, TwipEdge::Width, 12000);
    QCoreApplication::processEvents();

    EXPECT_TRUE(sampler.isVisible());
    // Compared with the cover's actual place, because the inside width that 12000 leaves depends
    // on the platform's frame.
    EXPECT_DOUBLE_EQ(twips(&sampler, TwipEdge::Left), left("imgV2") + 30);
    EXPECT_DOUBLE_EQ(twips(&sampler, TwipEdge::Width), width("imgV2") - 50);
}

// The window manager's frame is known only once the window is shown, and differs from one window manager to the
// next: a layout run before and after it, the sampler shown over the cover or not, leaves every control where the
// first run put it.
TEST_F(Layout, RunningAgainAtTheSameSizeMovesNothing)
{
    QWidget sampler(nullptr, Qt::FramelessWindowHint);
    auto* frame = new QWidget(&sampler);
    placeTwips(frame, 120, 0, 1695, 1695);
    const auto geometries = [this, &sampler] {
        // Each line holds place, size and visibility. isVisibleTo(&form) ignores whether the form
        // itself is shown, so lists taken before and after show() can be compared.
        QStringList all;
        // The named controls in the window's inside (the window itself lays out its inside and menu bar once shown).
        for (const QWidget* w : form.centralWidget()->findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_")))
                all << QStringLiteral("%1 %2,%3 %4x%5 %6")
                       .arg(w->objectName())
                       .arg(w->x())
                       .arg(w->y())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(w->isVisibleTo(&form));
        all << QStringLiteral("sampler %1,%2 %3x%4").arg(sampler.x()).arg(sampler.y()).arg(sampler.width()).arg(sampler.height());
        return all;
    };
    // Inside widths in pixels: 500 is far below the minimum and gets widened, 793 is close to it,
    // and 990 is already 14850 twips before a frame is added, so the wide layout is covered too.
    for (const int width : {500, 793, 850, 990, 1280}) {
        form.hide();
        form.resize(width, 700);
        // The first run may only queue the widening. Once that call is delivered, the second run
        // lays the window out at its final width, and this is the state the later runs are held
        // against.
        Form1_Resize(form.mainControls());
        QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
        Form1_Resize(form.mainControls());
        const QStringList unframed = geometries();
        form.show();
        QCoreApplication::processEvents();
        // Without a real frame the later comparison would show nothing, so the test stops here
        // instead of passing for the wrong reason.
        ASSERT_NE(form.frameGeometry(), form.geometry()) << "the platform frames a shown window";
        for (const bool withSampler : {false, true}) {
            form.shellControls()->setSamplerWindow(withSampler ? &sampler : nullptr, withSampler ? frame : nullptr);
            // Run twice, so a run that shifts something because of the run before it is noticed.
            Form1_Resize(form.mainControls());
            Form1_Resize(form.mainControls());
            const QStringList framed = geometries();
            // Stops before the last line, which is the sampler's: it is meant to move over the
            // cover. value(i) gives an empty string if the second list is shorter, so a lost
            // control fails the comparison.
            for (int i = 0; i + 1 < unframed.size(); ++i)
                EXPECT_EQ(unframed[i].toStdString(), framed.value(i).toStdString()) << "width " << width;
        }
        // Takes the sampler off again, so the next width is measured without it first.
        form.shellControls()->setSamplerWindow(nullptr, nullptr);
    }
}

TEST_F(Layout, SidePanelsGetTheSchemeTileOnlyForAKnownScheme)
{
    // Differs from the known "Light Green" only in its capitals, which is enough to make the
    // scheme unknown to the side panels.
    testSettings().SkinName = "light green";
    layout(14850, 8000);
    EXPECT_FALSE(c("Picture2(1)")->autoFillBackground());
    EXPECT_TRUE(form.centralWidget()->autoFillBackground()); // the window's background regardless

    testSettings().SkinName = "Grey";
    layout(14850, 8000);
    EXPECT_TRUE(c("Picture2(1)")->autoFillBackground());
    EXPECT_TRUE(c("Picture2(2)")->autoFillBackground());
}

TEST_F(Layout, MissingControlsAreSkipped)
{
    // A copy of the table, so clearing entries hides the controls from the layout only; the form
    // keeps them and the readers still find them by name.
    MainControls controls = form.mainControls();
    controls.imgV2 = nullptr;
    controls.List[2] = nullptr;
    layout(controls, 14850, 8000);
    // Without the cover the deck frames keep their width; the rest is laid out.
    EXPECT_DOUBLE_EQ(width("Frame1"), 4935);
    EXPECT_DOUBLE_EQ(width("Frame4"), 14490);
    // The fader is placed from the middle of the window, 14850 / 2 = 7425, and so does not need
    // the cover.
    EXPECT_DOUBLE_EQ(left("SFader"), 7425 - width("SFader") / 2);
    EXPECT_TRUE(timer6On());
}

// A window over the main window carries controls of the same names; the layout moves only the main
// window's own, also where the main window has no such control.
TEST_F(Layout, ControlsOfChildWindowsKeepTheirPlaces)
{
    MainControls controls = form.mainControls();
    // With this entry empty, a layout that searched the form by name would come upon the dialog's
    // label instead.
    controls.Label2 = nullptr;
    // The dialog is a child of the form, so a recursive search from the form reaches its controls
    // as well.
    QWidget dialog(&form, Qt::Dialog);
    QList<QWidget*> namesakes;
    for (const char* name : {"Label2", "Label1", "Frame1", "imgV2", "List(1)", "Picture2(1)", "cmdPlay(3)"}) {
        auto* control = new QLabel(&dialog);
        control->setObjectName(name);
        control->setGeometry(3, 4, 50, 20);
        namesakes << control;
    }
    // Large buttons at a width above 16500 bring cmdPlay(3) into the layout, so its namesake in
    // the dialog is put to the test too.
    testSettings().bigButtons = true;
    layout(controls, 20000, 9000);
    for (QWidget* control : namesakes)
        EXPECT_EQ(control->geometry(), QRect(3, 4, 50, 20)) << control->objectName().toStdString();
    // Shows that the layout really ran and moved the main window's own cover.
    EXPECT_DOUBLE_EQ(width("imgV2"), 2500);
}

} // namespace
