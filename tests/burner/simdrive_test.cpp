// The simulated drive keeps a consistent disc through writing, closing and blanking.
#include "mmc/VX_CDInfo.h"
#include "simfixture.h"

#include <array>

namespace discwright::sim {
namespace {

class SimDriveModelTest : public SimDriveTest {
protected:
    modMMC mmc {transport};
    VX_CDInfo cd {transport};
};

TEST_F(SimDriveModelTest, WrittenBlocksReadBackAndClosingEndsTheDisc)
{
    drive.disc = SimDisc::blankCdR();
    std::array<quint8, 4096> data {};
    data[0] = 'C';
    data[2048] = 'D';
    ASSERT_TRUE(mmc.SendWriteParametersPage(id(), false, true, 150, 1, 4, 8, false));
    ASSERT_TRUE(mmc.Write10(id(), 0, 2, data));
    EXPECT_FALSE(mmc.Write10(id(), 7, 1, std::span(data).first(2048))); // not the next writable address
    ASSERT_TRUE(mmc.SyncCache(id()));
    ASSERT_TRUE(mmc.CloseTrackSession(id(), 1, 1));
    ASSERT_TRUE(mmc.CloseTrackSession(id(), 2, 0));

    ASSERT_TRUE(cd.GetInfo(id()));
    EXPECT_EQ(cd.MediaStatus(), 2);
    EXPECT_EQ(cd.Tracks(), 1);
    EXPECT_EQ(cd.Size(), 1 * 2048);
    std::array<quint8, 2048> block {};
    ASSERT_TRUE(mmc.Read10(id(), 1, block, 1));
    EXPECT_EQ(block[0], 'D');
    std::array<quint8, 12> toc {};
    ASSERT_TRUE(mmc.ReadTOC(id(), 0, false, 0, toc));
    EXPECT_EQ(toc[3], 1); // last track
    EXPECT_FALSE(mmc.Write10(id(), 2, 1, std::span(data).first(2048)));
}

TEST_F(SimDriveModelTest, MultiSessionLeavesTheDiscAppendable)
{
    drive.disc = SimDisc::blankCdR();
    std::array<quint8, 2048> data {};
    ASSERT_TRUE(mmc.SendWriteParametersPage(id(), false, true, 150, 1, 4, 8, true));
    ASSERT_TRUE(mmc.Write10(id(), 0, 1, data));
    ASSERT_TRUE(mmc.CloseTrackSession(id(), 1, 1));
    ASSERT_TRUE(mmc.CloseTrackSession(id(), 2, 0));
    ASSERT_TRUE(cd.GetInfo(id()));
    EXPECT_EQ(cd.MediaStatus(), 1);
    EXPECT_EQ(cd.Sessions(), 2);
}

TEST_F(SimDriveModelTest, OnlyRewritableDiscsAreBlanked)
{
    drive.disc = SimDisc::closedCdR(10);
    EXPECT_FALSE(mmc.BlankDisc(id(), 1, true));
    drive.disc = SimDisc::blankCdRw();
    drive.disc.state = SimDisc::State::Closed;
    drive.disc.usedBlocks = 10;
    EXPECT_TRUE(mmc.BlankDisc(id(), 1, true));
    ASSERT_TRUE(cd.GetInfo(id()));
    EXPECT_EQ(cd.MediaStatus(), 0);
    EXPECT_EQ(cd.MediaType(), MediaCdRw);
}

} // namespace
} // namespace discwright::sim
