// Disc information on every kind of disc the simulated drive holds.
#include "mmc/VX_CDInfo.h"
#include "simfixture.h"

namespace discwright::sim {
namespace {

// Loads one simulated disc after another into the drive, lets the same info object read it and
// checks the decoded media type, status, sizes and manufacturer. The object keeps its values
// between calls, so a test can show what a failed read leaves behind. Faults queued on the drive
// stand in for discs and drives that answer badly. The manufacturer lookup at the end is checked
// directly, without a drive.
class DiscInfoTest : public SimDriveTest {
protected:
    VX_CDInfo info {transport};
};

TEST_F(DiscInfoTest, NoDiscLeavesEverythingAsItWas)
{
    // A good read comes first, so that the failed one below has values it could spoil.
    drive.disc = SimDisc::blankCdR();
    ASSERT_TRUE(info.GetInfo(id()));
    drive.disc = SimDisc {};
    EXPECT_FALSE(info.GetInfo(id()));
    EXPECT_EQ(info.MediaType(), MediaCdR);
    EXPECT_EQ(info.CDRWVendor(), QStringLiteral("Taiyo Yuden Company Limited"));
}

TEST_F(DiscInfoTest, BlankCdR)
{
    drive.disc = SimDisc::blankCdR();
    ASSERT_TRUE(info.GetInfo(id()));
    EXPECT_EQ(info.MediaType(), MediaCdR);
    EXPECT_EQ(info.MediaStatus(), 0);
    EXPECT_EQ(info.LastSessionState(), 0);
    // The lead-out address times the block size: 359849 * 2048 = 736970752.
    EXPECT_EQ(info.Capacity(), 736970752);
    EXPECT_EQ(info.CDRWVendor(), QStringLiteral("Taiyo Yuden Company Limited"));
    EXPECT_EQ(info.LeadInMSF().MSF(), QStringLiteral("97:24:00"));
    EXPECT_EQ(info.LeadOutMSF().MSF(), QStringLiteral("79:59:74"));
    // 79:59:74 is (79 * 60 + 59) * 75 + 74 = 359999 frames, less the 150 frames before address 0.
    EXPECT_EQ(info.LeadOutMSF().LBA(), 359849);
    EXPECT_EQ(info.Sessions(), 1);
    EXPECT_EQ(info.Tracks(), 1);
    EXPECT_FALSE(info.Erasable());
    EXPECT_EQ(info.CDRWType(), 0);
}

TEST_F(DiscInfoTest, BlankCdRwIsErasable)
{
    drive.disc = SimDisc::blankCdRw();
    ASSERT_TRUE(info.GetInfo(id()));
    EXPECT_EQ(info.MediaType(), MediaCdRw);
    EXPECT_TRUE(info.Erasable());
    EXPECT_EQ(info.CDRWVendor(), QStringLiteral("Taiyo Yuden Company Limited")); // second code 97,46,00
}

TEST_F(DiscInfoTest, AppendableCdR)
{
    drive.disc = SimDisc::appendableCdR(1000);
    ASSERT_TRUE(info.GetInfo(id()));
    EXPECT_EQ(info.MediaType(), MediaCdR);
    EXPECT_EQ(info.MediaStatus(), 1);
    EXPECT_EQ(info.LastSessionState(), 0);
    // The empty session still open for writing counts as the second one, and its track likewise;
    // that is why the last session's state is 0.
    EXPECT_EQ(info.Sessions(), 2);
    EXPECT_EQ(info.Tracks(), 2);
    // The size comes from the address of the last block, not from the block count: 1000 blocks
    // give 999 * 2048.
    EXPECT_EQ(info.Size(), 999 * 2048);
}

TEST_F(DiscInfoTest, ClosedCdR)
{
    drive.disc = SimDisc::closedCdR(5000);
    ASSERT_TRUE(info.GetInfo(id()));
    EXPECT_EQ(info.MediaType(), MediaCdR);
    EXPECT_EQ(info.MediaStatus(), 2);
    EXPECT_EQ(info.LastSessionState(), 2);
    EXPECT_EQ(info.Sessions(), 1);
    EXPECT_EQ(info.Tracks(), 1);
    EXPECT_EQ(info.Size(), 4999 * 2048);
}

TEST_F(DiscInfoTest, PressedCdHasNoAtip)
{
    drive.disc = SimDisc::pressedCd(300);
    ASSERT_TRUE(info.GetInfo(id()));
    EXPECT_EQ(info.MediaType(), MediaCdRom);
    EXPECT_EQ(info.Capacity(), 0);
    EXPECT_EQ(info.CDRWVendor(), QStringLiteral("Unbekannt"));
    EXPECT_EQ(info.LeadInMSF().MSF(), QStringLiteral("00:00:00"));
}

TEST_F(DiscInfoTest, DamagedLastSessionOfACompleteDisc)
{
    drive.disc = SimDisc::closedCdR(10);
    // 0Ah is 1010 in binary: the lower two bits say the disc is complete, the next two hold 2 for
    // the last session. The getter returns 3 for that, so its numbers are not the raw bits; 2
    // means a complete session.
    drive.patchNext(0x51, 2, QByteArray::fromHex("0a"));
    ASSERT_TRUE(info.GetInfo(id()));
    EXPECT_EQ(info.MediaStatus(), 2);
    EXPECT_EQ(info.LastSessionState(), 3);
}

TEST_F(DiscInfoTest, UnreadableDiscInformationGivesTheZeroRecord)
{
    drive.disc = SimDisc::blankCdR();
    // The -1 keeps the fault in force for the whole call, so a repeated read finds no good reply
    // either.
    drive.failNext(0x51, 5, 0x24, 0, -1);
    drive.failNext(0x43, 5, 0x24, 0, -1);
    ASSERT_TRUE(info.GetInfo(id()));
    EXPECT_EQ(info.MediaStatus(), 0);
    EXPECT_EQ(info.MediaType(), MediaOther);
    EXPECT_EQ(info.Capacity(), 0);
    EXPECT_EQ(info.CDRWVendor(), QStringLiteral("Unbekannt"));
    // A zero time is not address 0: 00:00:00 lies 150 frames before it.
    EXPECT_EQ(info.LeadInMSF().LBA(), -150);
    EXPECT_EQ(info.LeadInMSF().MSF(), QStringLiteral("00:00:00"));
}

TEST_F(DiscInfoTest, DvdMediaByBookTypeOrProfile)
{
    struct Case {
        int bookType;
        quint16 profile;
        int expected;
    };
    // Book type 14 stands for no medium here, so the profile decides: 1Bh gives DVD+R, and 2Bh,
    // which has no type of its own, gives MediaOther.
    const Case cases[] = {{0, 0x10, MediaDvdRom}, {1, 0x12, MediaDvdRam}, {2, 0x11, MediaDvdR},
                          {3, 0x13, MediaDvdRw},  {9, 0x1A, MediaDvdPlusRw}, {10, 0x1B, MediaDvdPlusR},
                          {14, 0x1B, MediaDvdPlusR}, {14, 0x2B, MediaOther}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bookType);
        drive.disc = SimDisc::blankDvd(c.bookType, c.profile);
        ASSERT_TRUE(info.GetInfo(id()));
        EXPECT_EQ(info.MediaType(), c.expected);
    }
    drive.disc = SimDisc::blankDvd(14, 0x1B);
    // With GET CONFIGURATION failing there is no profile to fall back on, and the type stays
    // unknown.
    drive.failNext(0x46, 5, 0x20, 0);
    ASSERT_TRUE(info.GetInfo(id()));
    EXPECT_EQ(info.MediaType(), MediaDvdUnknown);
}

TEST_F(DiscInfoTest, SizesBeyond32BitsAreClamped)
{
    drive.disc = SimDisc::blankDvd(2, 0x11);
    drive.disc.state = SimDisc::State::Closed;
    drive.disc.usedBlocks = 2298496;
    ASSERT_TRUE(info.GetInfo(id()));
    // 2298495 * 2048 = 4707317760 is above 2147483647, so only the 64-bit getter can hold it; the
    // other stops at its maximum.
    EXPECT_EQ(info.Size64(), qint64(2298495) * 2048);
    EXPECT_EQ(info.Size(), 0x7FFFFFFF);
}

TEST(Manufacturer, KeyUsesTheTensOfTheFrame)
{
    // Frame 7 is cut to 0 and, further down, 55 to 50, so the last digit of the frame never picks
    // the maker.
    EXPECT_EQ(modMMC::ManufacturerOf(97, 24, 7), QStringLiteral("Taiyo Yuden Company Limited"));
    EXPECT_EQ(modMMC::ManufacturerOf(97, 29, 0), QStringLiteral("Harmonic Hall Optical Disc Ltd."));
    EXPECT_EQ(modMMC::ManufacturerOf(97, 22, 55), QStringLiteral("Hong Kong Digital Technology Co., Ltd."));
    EXPECT_EQ(modMMC::ManufacturerOf(97, 17, 0), QStringLiteral("Moser Baer India Limited."));
    EXPECT_EQ(modMMC::ManufacturerOf(0, 0, 0), QStringLiteral("Unbekannt"));
}

} // namespace
} // namespace discwright::sim
