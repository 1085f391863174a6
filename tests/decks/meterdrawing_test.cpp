/*
 * Checks the drawing code of the level meters on pictures in memory, with no window and no engine.
 * The helpers come first: the bar graphic, the spectrum buffer, and the conversion of level words
 * and colour numbers. Then the spectrum and the shapes are drawn on their own, and at last the
 * DeckMeter fixture goes through drawDeckMeter, which picks the drawing by the style's name. That
 * function changes the surface and the colour text it is given, so the fixture keeps both between
 * draws, and some tests depend on what an earlier draw left behind.
 */
#include "decks/meterdrawing.h"

#include <gtest/gtest.h>

using namespace sonavi;

namespace {

const QColor kRed(255, 0, 0);
const QColor kGrid(0, 0, 96);
const QColor kCaption(255, 128, 0);

QColor pixel(const MeterSurface& meter, int x, int y) { return meter.image.pixelColor(x, y); }
// Colour a bar pixel should have if it shows this row of the graphic. Both columns of the graphic
// are alike, so column 0 will do.
QColor barRow(int row) { return makeBarGraphic().pixelColor(0, row); }

// Every pixel of the picture in one colour.
bool allOf(const MeterSurface& meter, const QColor& colour)
{
    for (int y = 0; y < meter.image.height(); ++y)
        for (int x = 0; x < meter.image.width(); ++x)
            if (meter.image.pixelColor(x, y) != colour)
                return false;
    return true;
}

// A meter of the design size (108 x 24 pixels) on the grid colour.
MeterSurface gridMeter()
{
    // Pixels that a shape leaves out are expected in this colour, so it has to differ from the
    // colours of the shapes.
    MeterSurface meter;
    meter.setBackColour(kGrid);
    return meter;
}

TEST(MeterImages, BarGraphicMirrorsItsColoursAroundTheMiddle)
{
    const QImage gph = makeBarGraphic();
    ASSERT_EQ(gph.size(), QSize(2, 26));
    EXPECT_EQ(gph.pixelColor(0, 0), QColor(207, 40, 16));
    EXPECT_EQ(gph.pixelColor(0, 7), QColor(191, 216, 47));
    EXPECT_EQ(gph.pixelColor(0, 12), QColor(48, 152, 15));
    // Row r equals row 25 - r: 0 pairs with 25, and 12 with 13.
    for (int row = 0; row < 26; ++row) {
        EXPECT_EQ(gph.pixelColor(0, row), gph.pixelColor(0, 25 - row)) << row;
        EXPECT_EQ(gph.pixelColor(1, row), gph.pixelColor(0, row)) << row;
    }
    const QImage abuff = makeSpectrumBuffer();
    EXPECT_EQ(abuff.size(), QSize(369, 45));
    EXPECT_EQ(abuff.pixelColor(368, 44), QColor(Qt::black));
}

TEST(MeterValues, LevelWordsAndColourNumbers)
{
    struct Split {
        qint32 word;
        int left;
        int right;
    };
    // Left is the low word and right the high one: 0x00400020 gives 0x20 = 32 and 0x40 = 64. The
    // error value -1 counts as silence and must not come out as 65535 on each side.
    for (const Split c : {Split {0x00400020, 32, 64}, Split {0x00800080, 128, 128}, Split {0, 0, 0},
                          Split {-1, 0, 0}}) {
        const ChannelLevels levels = splitLevel(c.word);
        EXPECT_EQ(levels.left, c.left) << c.word;
        EXPECT_EQ(levels.right, c.right) << c.word;
    }
    // Red is the lowest byte and blue the highest of the three: 16711680 is 0xFF0000.
    EXPECT_EQ(colourFromNumber("255"), QColor(255, 0, 0));
    EXPECT_EQ(colourFromNumber("16711680"), QColor(0, 0, 255));
    // No colour comes back for text that is no number or for a number outside 24 bits; 16777216 is
    // the first one too large.
    for (const char* bad : {"rot", "", "-1", "16777216"})
        EXPECT_FALSE(colourFromNumber(bad)) << bad;
    // 1 + 2 x 256 + 3 x 65536 = 197121.
    EXPECT_EQ(colourNumber(QColor(1, 2, 3)), "197121");
    EXPECT_EQ(colourFromNumber(colourNumber(kCaption)), kCaption);
}

TEST(Spectrum, BarsStandOnRow22InTheColumnsOfTheirBins)
{
    MeterSurface meter;
    meter.fillColour = kRed; // the spectrum ignores it
    QImage abuff = makeSpectrumBuffer();
    // A 512-point transform has 512 / 2 + 1 = 257 bins, from zero frequency to half the sampling
    // rate.
    std::array<float, 257> bins {};
    bins[0] = 1.0f;   // never shown
    bins[2] = 0.1f;   // 14 rows: 9 to 22
    bins[10] = 0.5f;  // taller than the graphic
    // Bin n starts at column 3n, so this one would start at 108, one past the last column.
    bins[36] = 1.0f;  // right of the picture
    drawSpectrum(meter, abuff, makeBarGraphic(), bins);

    // Bin 1 is silent: one row of red at the foot, columns 3 and 4.
    EXPECT_EQ(pixel(meter, 3, 22), barRow(0));
    EXPECT_EQ(pixel(meter, 4, 22), barRow(0));
    EXPECT_EQ(pixel(meter, 3, 21), QColor(Qt::black));
    EXPECT_EQ(pixel(meter, 5, 22), QColor(Qt::black)); // the gap column
    EXPECT_EQ(pixel(meter, 0, 22), QColor(Qt::black)); // bin 0 has no column
    // Bin 2 starts with the graphic's top row.
    EXPECT_EQ(pixel(meter, 6, 8), QColor(Qt::black));
    EXPECT_EQ(pixel(meter, 6, 9), barRow(0));
    // The bar starts at row 9 with the graphic's row 0, so row 22 shows 22 - 9 = 13.
    EXPECT_EQ(pixel(meter, 7, 22), barRow(13));
    // Bin 10 is cut to the graphic: its foot is the graphic's last row, the top row shows row 3.
    EXPECT_EQ(pixel(meter, 30, 22), barRow(25));
    // Row 22 shows the graphic's row 25, so row 0 shows 25 - 22 = 3.
    EXPECT_EQ(pixel(meter, 30, 0), barRow(3));
    // Row 23 stays black; abuff is black again for its next user.
    for (int x : {3, 6, 30})
        EXPECT_EQ(pixel(meter, x, 23), QColor(Qt::black)) << x;
    // The same buffer serves draw after draw, so a bar left in it could turn up in the next
    // picture.
    EXPECT_EQ(abuff, makeSpectrumBuffer());
}

TEST(LevelShapes, BoxesAndCirclesLieWhereTheLevelsPutThem)
{
    struct Point {
        int x;
        int y;
        bool drawn; // in the shape's colour (boxes) or fill colour (circles)
    };
    struct Case {
        const char* style;
        int left;
        int right;
        std::vector<Point> points;
    };
    // In Vertikal 50 of 100 fills 12 of 24 rows, 12 to 23; the left box ends at column 53 and the
    // right one begins at 55. In Horizontal 64 reaches column 54 and 128 the right edge; the left
    // level has the rows down to 11, the right one those from 13.
    const Case cases[] = {
        // Left at half height, right at 100: the full height; a gap in the middle.
        {"Vertikal", 50, 100, {{10, 23, true}, {10, 12, true}, {10, 11, false}, {53, 23, true}, {54, 23, false},
                               {55, 0, true}, {107, 0, true}}},
        {"Vertikal", 128, 0, {{10, 0, true}, {80, 23, false}}},
        {"Horizontal", 64, 128, {{54, 0, true}, {55, 0, false}, {10, 11, true}, {10, 12, false}, {107, 23, true},
                                 {0, 13, true}}},
        // Radius 3 x level units: 9.7 pixels for 50; the ellipse is 0.6 as high.
        {"Kreis 2Kanal", 50, 0, {{27, 12, true}, {27, 4, true}, {45, 12, false}}},
        {"Ellipse 2Kanal", 50, 0, {{27, 12, true}, {34, 12, true}, {27, 4, false}}},
        // One channel: both levels add up; the ellipse is 0.3 as high.
        {"Kreis 1Kanal", 50, 50, {{54, 12, true}, {68, 12, true}, {54, 3, true}}},
        {"Ellipse 1Kanal", 50, 50, {{54, 12, true}, {68, 12, true}, {54, 3, false}}},
    };
    for (const Case& c : cases) {
        MeterSurface meter = gridMeter();
        // Shape and fill colour are the same here, so one comparison serves both the boxes and the
        // filled circles.
        meter.fillColour = kRed;
        drawLevelShapes(meter, c.style, {c.left, c.right}, kRed);
        for (const Point& p : c.points)
            EXPECT_EQ(pixel(meter, p.x, p.y), p.drawn ? kRed : kGrid)
                << c.style << " " << c.left << "/" << c.right << " at " << p.x << "," << p.y;
    }
}

TEST(LevelShapes, CirclesAreOutlinedInTheColourAndFilledOnlyWhenSolid)
{
    for (const bool solid : {true, false}) {
        MeterSurface meter = gridMeter();
        meter.fillColour = kRed;
        meter.solidFill = solid;
        drawLevelShapes(meter, "Kreis 1Kanal", {20, 20}, kCaption); // radius 7.8 pixels at 54, 12
        EXPECT_EQ(pixel(meter, 54, 12), solid ? kRed : kGrid);
        int outline = 0;
        // Row 12 cuts the circle through its centre, so the outline is met once on each side, near
        // columns 46 and 62. A filled circle must show the same two pixels.
        for (int x = 44; x <= 64; ++x)
            outline += pixel(meter, x, 12) == kCaption ? 1 : 0;
        EXPECT_EQ(outline, 2) << solid;
        EXPECT_EQ(pixel(meter, 70, 12), kGrid);
    }
}

// The members are the state that drawDeckMeter works on; a test may set them before a draw or read
// them afterwards. Some styles change vuColor, so two equal calls in a row need not give the same
// picture.
class DeckMeter : public ::testing::Test {
protected:
    void draw(const QString& style, qint32 level, bool active = true)
    {
        MeterReading reading;
        reading.active = active;
        reading.level = level;
        reading.spectrum = &bins;
        reading.captionColour = kCaption;
        reading.gridColour = kGrid;
        drawDeckMeter(meter, abuff, gph, reading, style, vuColor);
    }

    MeterSurface meter;
    QImage abuff = makeSpectrumBuffer();
    QImage gph = makeBarGraphic();
    std::array<float, 257> bins {};
    QString vuColor = QStringLiteral("255");
};

TEST_F(DeckMeter, AnInactiveDeckIsClearedToTheCurrentBackground)
{
    meter.setBackColour(kGrid);
    meter.image.setPixelColor(5, 5, kRed);
    // The level is at full scale to show that an inactive deck ignores it.
    draw("Vertikal", 0x00800080, false);
    EXPECT_TRUE(allOf(meter, kGrid));
    EXPECT_EQ(vuColor, "255");
}

TEST_F(DeckMeter, AnUnknownStyleLeavesActiveMetersBlack)
{
    // The background starts in another colour, so the black found afterwards must come from the
    // draw.
    meter.setBackColour(kGrid);
    draw("Quer", 0x00800080);
    EXPECT_TRUE(allOf(meter, Qt::black));
    EXPECT_EQ(vuColor, "255");
}

TEST_F(DeckMeter, LineStylesTakeTheCaptionColourOnTheGridBackground)
{
    draw("Vertikal", 0x00640064); // 100 on both sides
    EXPECT_EQ(vuColor, colourNumber(kCaption));
    EXPECT_EQ(pixel(meter, 10, 0), kCaption);
    EXPECT_EQ(pixel(meter, 54, 0), kGrid);
    draw("Vertikal", -1); // the engine's error: no bars
    EXPECT_TRUE(allOf(meter, kGrid));
}

TEST_F(DeckMeter, CirclesAfterTheAnalyzerAreFilledBlackForOneTick)
{
    // The fill colour is taken from vuColor before the caption's number is written there. The
    // first draw therefore fills with 0, black, and the second with the caption colour.
    vuColor = "0";
    draw("Kreis 1Kanal", 0x00140014);
    EXPECT_EQ(pixel(meter, 54, 12), QColor(Qt::black));
    EXPECT_EQ(pixel(meter, 0, 0), kGrid);
    draw("Kreis 1Kanal", 0x00140014);
    EXPECT_EQ(pixel(meter, 54, 12), kCaption);
}

TEST_F(DeckMeter, TheBlinkerGlowsWithTheSumOfBothLevels)
{
    struct Case {
        const char* colour;
        qint32 level;
        QColor expected;
    };
    const QColor before(0, 200, 0);
    // The sum is the brightness of one colour channel: 0x0014000A is 20 + 10 = 30, and 128 + 128 =
    // 256 is held to 255.
    const Case cases[] = {
        {"rot", 0x00800080, QColor(255, 0, 0)},
        {"gruen", 0x0014000A, QColor(0, 30, 0)},
        {"blau", 0, QColor(0, 0, 0)},
        {"255", 0x00800080, before}, // a colour number keeps the last colour
    };
    for (const Case& c : cases) {
        // The glow becomes the meter's background and would carry over, so each case starts from
        // the same colour.
        meter.setBackColour(before);
        vuColor = c.colour;
        draw("Blinker", c.level);
        EXPECT_TRUE(allOf(meter, c.expected)) << c.colour;
        EXPECT_EQ(meter.backColour, c.expected) << c.colour;
        EXPECT_EQ(vuColor, c.colour);
    }
}

TEST_F(DeckMeter, TheAnalyzerDrawsTheSpectrumOnBlack)
{
    meter.setBackColour(kGrid);
    vuColor = "0";
    bins[2] = 0.1f;
    // The level is at full scale but plays no part; the bars come from bins.
    draw("Analyzer", 0x00800080);
    EXPECT_EQ(meter.backColour, QColor(Qt::black));
    EXPECT_EQ(pixel(meter, 6, 9), barRow(0));
    // Column 60 belongs to bin 20, which is silent and has a single row at 22, between the two
    // points looked at.
    EXPECT_EQ(pixel(meter, 60, 5), QColor(Qt::black));
    EXPECT_EQ(pixel(meter, 60, 23), QColor(Qt::black));
    EXPECT_EQ(vuColor, "0");
}

} // namespace
