/*
 * Applies colour schemes to a Form1 built for the test and reads the outcome back from palettes,
 * sizes and pixmap cache keys. Each scheme test puts a name into testSettings(), then passes the
 * form's control pointers and that name to SkinAnwenden. Some tests alter their own copy of those
 * pointers first, to see what happens when a control is left out. The last test needs no form and
 * looks the built-in pictures up by name.
 */
#include "app/Form1.h"
#include "support/test_settings.h"
#include "decks/MeterControls.h"
#include "look/pictures.h"
#include "look/skins.h"
#include "core/twipgeometry.h"
#include "support/form1_standins.h"

#include <QDialog>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

// GoogleTest builds a new fixture for each test, so colours set on one form never reach the next
// test.
class Skins : public ::testing::Test {
protected:
    void SetUp() override { test::addStandInControls(form); }

    // Searches the form's children at any depth by object name. Callers use the result unchecked,
    // so the name must exist on the form.
    QWidget* c(const char* name) { return form.findChild<QWidget*>(name); }
    QColor gridBackground() { return c("DataGrid2")->palette().color(QPalette::Base); }

    Form1 form {testSettings()};
};

struct SchemeCase {
    const char* name;
    QColor text;
    QColor background;
    QSize tile; // pixels
};

TEST_F(Skins, EachSchemeColoursTheListsLabelsAndGrid)
{
    const SchemeCase cases[] = {
        {"Dark Blue", QColor(255, 128, 0), QColor(0, 0, 0), QSize(128, 128)},
        {"Light Blue", QColor(235, 235, 235), QColor(28, 61, 125), QSize(103, 100)},
        {"Light Green", QColor(28, 28, 28), QColor(220, 227, 193), QSize(200, 100)},
        {"Grey", QColor(214, 214, 214), QColor(83, 83, 83), QSize(200, 100)},
        {"Light Grey", QColor(58, 58, 58), QColor(221, 221, 221), QSize(200, 100)},
    };
    // The form is kept from scheme to scheme, so each one must overwrite what the one before it
    // left: after "Dark Blue" the grid goes from black to (28, 61, 125).
    for (const SchemeCase& s : cases) {
        SCOPED_TRACE(s.name);
        testSettings().SkinName = s.name;
        SkinAnwenden(form.skinControls(), testSettings().SkinName);
        for (const char* name : {"List(1)", "List(2)", "LArtist(1)", "LSong(2)", "LTiempo(1)", "lblCount(2)",
                                 "lblbitrate(1)", "Label3", "Label4", "Label8", "Label9", "Label20", "Label21",
                                 "DataGrid2", "Label10", "Label15", "Label24(2)", "Label25(1)"})
            EXPECT_EQ(textColour(c(name)), s.text) << name;
        EXPECT_EQ(gridBackground(), s.background);

        // ASSERT rather than EXPECT, because the next lines dereference the tile.
        ASSERT_NE(schemeTile(s.name), nullptr);
        EXPECT_EQ(schemeTile(s.name)->pixmap().size(), s.tile);
        const QBrush list1 = c("List(1)")->palette().brush(QPalette::Base);
        const QBrush list2 = c("List(2)")->palette().brush(QPalette::Base);
        // Copies of a QPixmap keep the same cache key until one is changed, so equal keys mean
        // both lists are painted with the scheme's very tile, not just a similar one.
        EXPECT_EQ(list1.texture().cacheKey(), schemeTile(s.name)->pixmap().cacheKey());
        EXPECT_EQ(list2.texture().cacheKey(), list1.texture().cacheKey());
        // Both deck displays show the scheme's deck picture at the displays' size.
        EXPECT_EQ(c("Picture3")->size(), QSize(300, 94));
        EXPECT_EQ(c("Picture3")->palette().brush(QPalette::Window).texture().cacheKey(),
                  c("Picture4")->palette().brush(QPalette::Window).texture().cacheKey());
        // A child widget paints its own Window brush only with this flag set.
        EXPECT_TRUE(c("Picture2(1)")->autoFillBackground());
    }
}

TEST_F(Skins, AnUnknownNameOnlySpreadsTheListColour)
{
    testSettings().SkinName = "Dark Blue";
    SkinAnwenden(form.skinControls(), testSettings().SkinName);
    // A colour no scheme uses, so that its later appearance on other controls can only come from
    // this list.
    setTextColour(c("List(1)"), QColor(1, 2, 3));

    // Names are matched by case. "dark blue" is no scheme, so the grid stays black, yet the colour
    // of List(1) still goes to the labels and the grid.
    testSettings().SkinName = "dark blue";
    SkinAnwenden(form.skinControls(), testSettings().SkinName);
    EXPECT_EQ(gridBackground(), QColor(0, 0, 0)); // unchanged
    EXPECT_EQ(textColour(c("List(1)")), QColor(1, 2, 3));
    EXPECT_EQ(textColour(c("LArtist(2)")), QColor(1, 2, 3));
    EXPECT_EQ(textColour(c("DataGrid2")), QColor(1, 2, 3));
}

TEST_F(Skins, WithoutAPlaylistTheSchemeTextColourIsSpread)
{
    SkinControls controls = form.skinControls();
    // Clears only the local copy's pointer; the form keeps its list. With no list to take a colour
    // from, the labels get the text colour of "Grey".
    controls.List[1] = nullptr;
    testSettings().SkinName = "Grey";
    SkinAnwenden(controls, testSettings().SkinName);
    EXPECT_EQ(textColour(c("LArtist(1)")), QColor(214, 214, 214));
}

TEST_F(Skins, AChildWindowsNamesakesKeepTheirColours)
{
    // As a child of the form, the dialog lies within reach of a name search starting there. It is
    // destroyed at the end of the test body, before the form.
    QDialog dialog(&form);
    auto* label = new QLabel(QStringLiteral("kbps"), &dialog);
    label->setObjectName(QStringLiteral("Label3"));
    auto* grid = new QTreeWidget(&dialog);
    grid->setObjectName(QStringLiteral("DataGrid2"));
    auto* display = new QLabel(&dialog);
    display->setObjectName(QStringLiteral("Picture3"));
    // Far from the 300 x 94 of a deck display, so a resize by mistake would show.
    display->resize(10, 10);
    const QColor labelColour = textColour(label);
    const QPalette gridPalette = grid->palette();

    // The window's own Label3, grid and deck display are missing from what is handed over.
    SkinControls controls = form.skinControls();
    // With these gone, a fallback to searching by name could end up at the dialog's controls.
    controls.labels.removeAll(form.meterControls()->Label3);
    controls.DataGrid2 = nullptr;
    controls.Picture3 = nullptr;
    testSettings().SkinName = "Dark Blue";
    SkinAnwenden(controls, testSettings().SkinName);

    EXPECT_EQ(textColour(label), labelColour);
    EXPECT_EQ(grid->palette(), gridPalette);
    EXPECT_EQ(display->size(), QSize(10, 10));
    EXPECT_TRUE(display->pixmap().isNull());
    // Label4 was still handed over; its new colour proves the scheme was applied at all.
    EXPECT_EQ(textColour(form.meterControls()->Label4), QColor(255, 128, 0));
}

TEST(ShellPictures, EveryPictureIsThere)
{
    for (const char* name : {"PicDarkBlue(0)", "PicDarkBlue(1)", "PicLightBlue(0)", "PicLightBlue(1)",
                             "PicLightGreen(0)", "PicLightGreen(1)", "PicGrey(0)", "PicGrey(1)", "PicLightGrey(0)",
                             "PicLightGrey(1)", "PicHintergrund", "ImgUEModus(1)", "ImgUEModus(3)", "imgMenue(46)",
                             "imgMenue(47)", "imgMenue(48)", "imgMenue(49)"}) {
        QLabel* picture = steuerElement(name);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_FALSE(picture->pixmap().isNull()) << name;
        // The label must be exactly as large as its picture, so code may take the size from
        // either.
        EXPECT_EQ(picture->size(), picture->pixmap().size()) << name;
    }
    EXPECT_EQ(steuerElement("PicHintergrund")->size(), QSize(200, 124));
    EXPECT_EQ(steuerElement("PicGrey(1)")->size(), QSize(300, 94));
    EXPECT_FALSE(logoPicture(QSize(100, 100)).isNull());
    // No "Sonavi.bmp" beside the test program: the program's own cover stands in.
    EXPECT_FALSE(defaultCoverPicture().isNull());
}

} // namespace
