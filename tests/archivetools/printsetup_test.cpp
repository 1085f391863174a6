// The archive print dialog's state: opening, page estimates, margin and orientation, column choices and
// the width buttons; and the cell shortening of the printout.
#include "archivetools/printsetup.h"

#include <gtest/gtest.h>

namespace sonavi::test {
namespace {

// An A4 page at 600 dpi without margins.
class FakeDevice final : public PrintDevice {
public:
    // Kept from call to call, so a test can see that the orientation reached the device; the
    // printable area swaps its sides with it.
    bool landscapeSet = false;
    QString name() const override { return QStringLiteral("Testdrucker"); }
    void setLandscape(bool landscape) override { landscapeSet = landscape; }
    bool landscape() const override { return landscapeSet; }
    QSize printableArea() const override { return landscapeSet ? QSize(7016, 4960) : QSize(4960, 7016); }
};

class PrintSetupTest : public ::testing::Test {
protected:
    QStringList widths(const ArchivePrintSetup& s) const
    {
        QStringList out;
        for (int c = 1; c <= 6; ++c)
            out << s.widthText(c);
        return out;
    }
    // One press picks the column and the direction, then each tick moves its border a step. The
    // callers pass more ticks than needed, so the column ends at its limit whatever the exact step
    // is.
    void pressAndHold(ArchivePrintSetup& s, int c, bool widen, int ticks)
    {
        s.press(c);
        for (int i = 0; i < ticks; ++i)
            widen ? s.widenStep() : s.narrowStep();
    }
    FakeDevice device;
    // The decimal comma ends the number that a width text keeps, so German widths show whole
    // numbers.
    const QLocale german {QLocale::German};
};

TEST_F(PrintSetupTest, OpeningState)
{
    ArchivePrintSetup s(10, device, german);
    // A width is the distance between two borders divided by 1.98 in portrait: 2200 / 1.98 =
    // 1111.11, 1000 / 1.98 = 505.05.
    EXPECT_EQ(widths(s), (QStringList {"1111", "1111", "505", "505", "505", "936"}));
    EXPECT_EQ(s.choice(1), QStringLiteral("Interpret"));
    for (int c = 2; c <= 6; ++c) {
        EXPECT_EQ(s.choice(c), Deaktiviert);
        EXPECT_FALSE(s.widthEnabled(c));
        EXPECT_FALSE(s.borderShown(c));
        EXPECT_FALSE(s.nameShown(c));
    }
    EXPECT_TRUE(s.widthEnabled(1) && s.borderShown(1) && s.buttonsEnabled(1) && s.nameShown(1));
    EXPECT_FALSE(s.buttonsEnabled(2));
    EXPECT_EQ(s.border(0), 0);
    EXPECT_EQ(s.nameLeft(1), 40);
    EXPECT_EQ(s.border(2), 4400);
    EXPECT_EQ(s.status(), QStringLiteral(" Bereit ..."));
    EXPECT_EQ(s.printerName(), QStringLiteral("Testdrucker"));
    // The width shown is 400 less than the device's 4960; the height is shown in full.
    EXPECT_EQ(s.dimensions(), QStringLiteral("Druckbereich:  Breite = 4560 [Pixel]  Höhe = 7016 [Pixel]"));
    EXPECT_FALSE(ArchivePrintSetup::items(1).contains(Deaktiviert));

    // With a decimal point the same widths keep their decimals, to fifteen digits in all.
    ArchivePrintSetup point(10, device, QLocale::c());
    EXPECT_EQ(widths(point), (QStringList {"1111.11111111111", "1111.11111111111", "505.050505050505",
                                           "505.050505050505", "505.050505050505", "936.868686868687"}));
}

TEST_F(PrintSetupTest, PageEstimates)
{
    struct Case {
        int titles;
        bool landscape;
        int pages;
    };
    // The first page holds 64 titles in portrait and 41 in landscape, so 65 and 42 are the first
    // counts to need a second page. An empty archive still counts as one page.
    for (const Case c : {Case {0, false, 1}, Case {64, false, 1}, Case {65, false, 2}, Case {41, true, 1},
                         Case {42, true, 2}, Case {130, true, 4}}) {
        ArchivePrintSetup s(c.titles, device, german);
        s.setLandscape(c.landscape);
        EXPECT_EQ(s.pages(), c.pages) << c.titles << (c.landscape ? " landscape" : " portrait");
    }
}

TEST_F(PrintSetupTest, MarginAndLandscape)
{
    ArchivePrintSetup s(0, device, german);
    s.setMargin(true);
    EXPECT_EQ(s.border(0), 400);
    EXPECT_EQ(s.nameLeft(1), 445);
    // The margin comes off after the division: 2200 / 1.98 - 400 = 711.11.
    EXPECT_EQ(s.widthText(1), QStringLiteral("711"));
    EXPECT_EQ(s.pagePicture(), QRect(1320, 220, 255, 375));

    s.setLandscape(true);
    EXPECT_TRUE(device.landscapeSet);
    // Turning the page takes the margin back, and landscape refuses a new one below.
    EXPECT_FALSE(s.marginTicked());
    EXPECT_EQ(s.border(0), 0);
    // The picture turns about its middle height: 220 + 375 / 2 and 280 + 255 / 2 are both 407.5.
    // Its left edge stays.
    EXPECT_EQ(s.pagePicture(), QRect(1320, 280, 375, 255));
    EXPECT_EQ(s.status(), QStringLiteral(" Querformat ..."));
    EXPECT_EQ(s.widthText(1), QStringLiteral("1692")); // 2200 / 1.3
    s.setMargin(true);
    EXPECT_FALSE(s.marginTicked());

    // Nothing clamps a column narrower than the margin.
    ArchivePrintSetup narrow(0, device, german);
    pressAndHold(narrow, 1, false, 400);
    EXPECT_EQ(narrow.border(1), 450);
    narrow.setMargin(true);
    // 450 / 1.98 - 400 = -172.7, cut and not rounded. The portrait divisor applies although the
    // setup before it turned the shared device to landscape.
    EXPECT_EQ(narrow.widthText(1), QStringLiteral("-172"));
}

TEST_F(PrintSetupTest, SwitchedOffColumnsSwitchOffTheirRight)
{
    ArchivePrintSetup s(0, device, german);
    // Chosen from left to right, because a column is refused while its left neighbour is off.
    s.choose(2, QStringLiteral("Titel"));
    s.choose(3, QStringLiteral("Jahr"));
    s.choose(4, QStringLiteral("Stil"));
    s.choose(5, QStringLiteral("Zeit"));
    EXPECT_TRUE(s.borderShown(5) && s.nameShown(5) && s.buttonsEnabled(5));
    EXPECT_EQ(s.nameText(5), QStringLiteral("Zeit"));
    s.choose(3, Deaktiviert);
    for (int c = 3; c <= 6; ++c) {
        EXPECT_EQ(s.choice(c), Deaktiviert) << c;
        EXPECT_FALSE(s.nameShown(c) || s.widthEnabled(c)) << c;
        if (c <= 5)
            EXPECT_FALSE(s.borderShown(c) || s.buttonsEnabled(c)) << c;
    }
    s.choose(4, QStringLiteral("Stil"));
    EXPECT_EQ(s.choice(4), Deaktiviert);
    // The first column cannot be switched off, so the call changes nothing.
    s.choose(1, Deaktiviert);
    EXPECT_EQ(s.choice(1), QStringLiteral("Interpret"));
}

TEST_F(PrintSetupTest, WidthButtons)
{
    ArchivePrintSetup s(0, device, german);
    s.choose(2, QStringLiteral("Titel"));
    pressAndHold(s, 2, false, 500); // 2200 wide: stops at 450
    EXPECT_EQ(s.border(2) - s.border(1), 450);
    EXPECT_EQ(s.border(3), 5400 - 1750); // the borders to the right move along

    ArchivePrintSetup margin(0, device, german);
    margin.setMargin(true);
    pressAndHold(margin, 1, false, 500);
    // The smallest width counts from the margin, not from the paper's edge: 400 + 450.
    EXPECT_EQ(margin.border(1), 850);

    // Widening stops when the rightmost shown border reaches 8800; a hidden border carried past the preview
    // refuses its column, and each refusal moves it back by 20.
    ArchivePrintSetup wide(0, device, german);
    pressAndHold(wide, 1, true, 1000);
    EXPECT_EQ(wide.border(1), 8800);
    // The hidden border moved along by the same 6600, from 4400, and did not stop the widening.
    EXPECT_EQ(wide.border(2), 11000);
    wide.choose(2, QStringLiteral("Titel"));
    EXPECT_EQ(wide.choice(2), Deaktiviert);
    EXPECT_FALSE(wide.borderShown(2));
    EXPECT_EQ(wide.border(2), 10980);
    // Refused while the border lies at 9230 or beyond: 9240 is refused, 9220 is taken.
    int chosen = 1;
    // The bound of 200 ends the loop should the column never be taken.
    while (wide.choice(2) == Deaktiviert && chosen < 200) {
        wide.choose(2, QStringLiteral("Titel"));
        ++chosen;
    }
    // The count includes the refusal above. After 89 refusals the border lies at 11000 - 89 * 20 =
    // 9220, so the 90th call succeeds.
    EXPECT_EQ(chosen, 90);
    EXPECT_EQ(wide.choice(2), QStringLiteral("Titel"));
    EXPECT_EQ(wide.border(2), 9220);
    EXPECT_TRUE(wide.borderShown(2));
}

TEST(FitTextToWidth, ShortensOrGivesNothing)
{
    const auto measure = [](const QString& text) { return 100.0 * text.size(); };
    const double fiveCharacters = 500 + 5 * 15;
    EXPECT_EQ(FitTextToWidth(QStringLiteral("abcde"), fiveCharacters, measure), QStringLiteral("abcde"));
    // Six characters measure 600, over the 575 allowed; two letters and the three dots measure
    // 500.
    EXPECT_EQ(FitTextToWidth(QStringLiteral("abcdef"), fiveCharacters, measure), QStringLiteral("ab..."));
    EXPECT_EQ(FitTextToWidth(QStringLiteral("abcdef"), 300 + 75, measure), QStringLiteral("..."));
    // The dots alone measure 300, over 275, so there is no text at all. That differs from the
    // empty string an empty cell gives below, even at width 0.
    EXPECT_EQ(FitTextToWidth(QStringLiteral("abc"), 200 + 75, measure), std::nullopt);
    EXPECT_EQ(FitTextToWidth(QStringLiteral("ab"), 200 + 75, measure), QStringLiteral("ab"));
    EXPECT_EQ(FitTextToWidth(QString(), 0, measure), QString());
}

TEST(WidthText, LeadingNumberOfTheUsersFormat)
{
    EXPECT_EQ(widthTextOf(-172.2, QLocale(QLocale::German)), QStringLiteral("-172"));
    // No group point may appear in the text: read as a number, 12.345 would be a different width.
    EXPECT_EQ(widthTextOf(12345.5, QLocale(QLocale::German)), QStringLiteral("12345"));
    EXPECT_EQ(leadingNumber(QStringLiteral("12.5 px")), 12.5);
    // Text that does not start with a number counts as 0.
    EXPECT_EQ(leadingNumber(QStringLiteral("x")), 0);
}

} // namespace
} // namespace sonavi::test
