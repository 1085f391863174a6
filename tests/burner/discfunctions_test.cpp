// Session information, sub-channel codes, buffer sizes, blanking and the CRC.
#include "simfixture.h"
#include "util/VX_DiscFunctions.h"

namespace discwright::sim {
namespace {

// Runs the disc helper classes against the simulated drive and compares their results with fixed
// values; the CRC check alone needs no drive. The drive tests start from a closed disc of 1000
// blocks and put a helper on the shared transport. They then change the disc, or queue a failed or
// patched reply just before the call it is meant for.
TEST(Crc, XmodemParameters)
{
    EXPECT_EQ(clsCRC::CRC16A(QByteArray("123456789")), 0x31C3);
    EXPECT_EQ(clsCRC::CRC16A(QByteArray(1, '\0')), 0);
}

class DiscFunctionsTest : public SimDriveTest {
protected:
    DiscFunctionsTest() { drive.disc = SimDisc::closedCdR(1000); }
};

TEST_F(DiscFunctionsTest, IsrcAndCatalogueNumber)
{
    VX_CDReader reader(transport);
    const int before = drive.count(0x42);
    // Tracks 0 and 101 are refused before a command goes out, so the READ SUB-CHANNEL count stays
    // put; 100 still reaches the drive.
    EXPECT_EQ(reader.ReadISRC(id(), 0), "");
    EXPECT_EQ(reader.ReadISRC(id(), 101), "");
    EXPECT_EQ(drive.count(0x42), before);
    EXPECT_EQ(reader.ReadISRC(id(), 100), ""); // sent, but no valid bit
    EXPECT_EQ(drive.count(0x42), before + 1);
    EXPECT_EQ(reader.ReadMCN(id()), "");
    // Byte 8 gets the valid bit 80h; the twelve characters behind it come back with dashes after
    // the 2nd, 5th and 7th.
    drive.patchNext(0x42, 8, QByteArray("\x80" "USABC2612345", 13));
    EXPECT_EQ(reader.ReadISRC(id(), 1), "US-ABC-26-12345");
}

TEST_F(DiscFunctionsTest, BufferSizes)
{
    VX_CDReader reader(transport);
    EXPECT_EQ(reader.BufferSize(id(), 26, 1, false, 0), -1);
    // 10 sectors of 2352 + 16 bytes each: 10 * 2368 = 23680.
    EXPECT_EQ(reader.BufferSize(id(), 10, 1, true, 2), 23680);
    EXPECT_EQ(VX_CDReader::BytesPerSector(1), 2048);
    EXPECT_EQ(VX_CDReader::BytesPerSector(4), 2328);
    EXPECT_EQ(VX_CDReader::BytesPerSector(9), 0);
}

TEST_F(DiscFunctionsTest, SessionInfoKeepsValuesForAnUnlistedSession)
{
    VX_SessionInfo info(transport);
    // Session 7 is not on the disc, yet the call succeeds and takes the number with size 0.
    EXPECT_TRUE(info.GetInfo(id(), 7));
    EXPECT_EQ(info.SessionNumber(), 7);
    EXPECT_EQ(info.Size(), 0);
    drive.failNext(0x43, 5, 0x24, 0);
    EXPECT_FALSE(info.GetInfo(id(), 1));
    EXPECT_EQ(info.SessionNumber(), 7);
}

TEST_F(DiscFunctionsTest, CdTextMissingLeavesNothing)
{
    VX_CDText text(transport);
    EXPECT_FALSE(text.ReadCDText(id()));
    EXPECT_EQ(text.TrackCount(), 0);
    EXPECT_EQ(text.Track(3), "");
}

TEST_F(DiscFunctionsTest, BlankingWithoutWaitingPollsUntilReady)
{
    drive.disc = SimDisc::closedCdR(1000);
    drive.disc.rewritable = true;
    drive.becomingReady = 3;
    VX_CDBlanker blanker(transport);
    EXPECT_TRUE(blanker.BlankCDRW(id(), 1, false));
    EXPECT_EQ(drive.disc.state, SimDisc::State::Blank);
    EXPECT_EQ(drive.log.last().opcode(), 0x00); // the last command was a TEST UNIT READY that succeeded
    drive.disc.rewritable = false;
    EXPECT_FALSE(blanker.BlankCDRW(id(), 1, false));
}

} // namespace
} // namespace discwright::sim
