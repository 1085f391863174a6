// The simulated drive keeps a consistent disc through writing, closing and blanking.
#include "mmc/VX_CDInfo.h"
#include "simfixture.h"
#include "util/VX_DiscFunctions.h"
#include "util/modMMCUtil.h"

#include <array>

namespace discwright::sim {
namespace {

// Commands go in through mmc, and cd reads the resulting state back from the same simulated drive,
// so the two views must agree.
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
    // The drive takes its write mode from this page, so it has to be sent before the first write.
    // The last argument, false, allows no further session, and closing the session therefore ends
    // the disc.
    ASSERT_TRUE(mmc.SendWriteParametersPage(id(), false, true, 150, 1, 4, 8, false));
    ASSERT_TRUE(mmc.Write10(id(), 0, 2, data));
    EXPECT_FALSE(mmc.Write10(id(), 7, 1, std::span(data).first(2048))); // not the next writable address
    ASSERT_TRUE(mmc.SyncCache(id()));
    // Function 1 closes the track, function 2 the session around it, so the track has to come
    // first.
    ASSERT_TRUE(mmc.CloseTrackSession(id(), 1, 1));
    ASSERT_TRUE(mmc.CloseTrackSession(id(), 2, 0));

    ASSERT_TRUE(cd.GetInfo(id()));
    EXPECT_EQ(cd.MediaStatus(), 2);
    EXPECT_EQ(cd.Tracks(), 1);
    // Two blocks were written, but the size is the last block address times 2048, as with
    // ReadCapacity.
    EXPECT_EQ(cd.Size(), 1 * 2048);
    std::array<quint8, 2048> block {};
    ASSERT_TRUE(mmc.Read10(id(), 1, block, 1));
    EXPECT_EQ(block[0], 'D');
    std::array<quint8, 12> toc {};
    ASSERT_TRUE(mmc.ReadTOC(id(), 0, false, 0, toc));
    EXPECT_EQ(toc[3], 1); // last track
    // Address 2 would be the next one on an open disc. The write is refused because the disc is
    // closed.
    EXPECT_FALSE(mmc.Write10(id(), 2, 1, std::span(data).first(2048)));
}

TEST_F(SimDriveModelTest, MultiSessionLeavesTheDiscAppendable)
{
    drive.disc = SimDisc::blankCdR();
    std::array<quint8, 2048> data {};
    // The same sequence as in the test before, except that the last argument now allows another
    // session. That alone turns the status from 2 into 1.
    ASSERT_TRUE(mmc.SendWriteParametersPage(id(), false, true, 150, 1, 4, 8, true));
    ASSERT_TRUE(mmc.Write10(id(), 0, 1, data));
    ASSERT_TRUE(mmc.CloseTrackSession(id(), 1, 1));
    ASSERT_TRUE(mmc.CloseTrackSession(id(), 2, 0));
    ASSERT_TRUE(cd.GetInfo(id()));
    EXPECT_EQ(cd.MediaStatus(), 1);
    // The closed session and the still empty one opened behind it.
    EXPECT_EQ(cd.Sessions(), 2);
}

TEST_F(SimDriveModelTest, OnlyRewritableDiscsAreBlanked)
{
    drive.disc = SimDisc::closedCdR(10);
    EXPECT_FALSE(mmc.BlankDisc(id(), 1, true));
    // The written state is set by hand here, so the blanking is tested without depending on write
    // and close.
    drive.disc = SimDisc::blankCdRw();
    drive.disc.state = SimDisc::State::Closed;
    drive.disc.usedBlocks = 10;
    EXPECT_TRUE(mmc.BlankDisc(id(), 1, true));
    ASSERT_TRUE(cd.GetInfo(id()));
    EXPECT_EQ(cd.MediaStatus(), 0);
    // Blanking resets the contents and the status but keeps the kind of medium.
    EXPECT_EQ(cd.MediaType(), MediaCdRw);
}

TEST_F(SimDriveModelTest, TocFullTocAndSessionsComeFromTheWrittenTracks)
{
    // Session 1: tracks 1 (100 blocks) and 2 (50); session 2: track 3 (30).
    drive.disc = SimDisc::blankCdR();
    std::vector<quint8> data(100 * 2048);
    data[0] = 'C';
    ASSERT_TRUE(mmc.SendWriteParametersPage(id(), false, true, 150, 1, 4, 8, true));
    for (const quint16 blocks : {100, 50}) {
        // The count of used blocks is also the next writable address: 0 for the first track, 100
        // for the second.
        ASSERT_TRUE(mmc.Write10(id(), drive.disc.usedBlocks, blocks, std::span(data).first(blocks * 2048u)));
        ASSERT_TRUE(mmc.CloseTrackSession(id(), 1, 0));
    }
    ASSERT_TRUE(mmc.CloseTrackSession(id(), 2, 0));
    // This works only because the session was closed with multi-session on. The simulated second
    // session starts directly behind the first, without a gap.
    ASSERT_TRUE(mmc.Write10(id(), 150, 30, std::span(data).first(30 * 2048)));
    ASSERT_TRUE(mmc.CloseTrackSession(id(), 1, 0));
    ASSERT_TRUE(mmc.CloseTrackSession(id(), 2, 0));

    const TocTrackList toc = ReadTOCTracks(mmc, id());
    ASSERT_EQ(toc.count, 3);
    EXPECT_EQ(toc.entries[1].startLBA, 100);
    EXPECT_EQ(toc.entries[2].startLBA, 150);
    EXPECT_EQ(toc.entries[2].endLBA, 180); // the lead-out

    struct Session {
        int number, first, last;
        qint32 start, leadOut;
    };
    // The lead-out of a session lies behind its last track: 0 + 100 + 50 = 150 for the first, 150
    // + 30 = 180 for the second.
    for (const Session& want : {Session {1, 1, 2, 0, 150}, Session {2, 3, 3, 150, 180}}) {
        VX_SessionInfo session(transport);
        ASSERT_TRUE(session.GetInfo(id(), want.number));
        EXPECT_EQ(session.FirstTrack(), want.first) << want.number;
        EXPECT_EQ(session.LastTrack(), want.last) << want.number;
        EXPECT_EQ(session.FirstTrackLBA(), want.start) << want.number;
        EXPECT_EQ(session.LeadOutLBA(), want.leadOut) << want.number;
    }
    FullTocTrack track;
    ASSERT_TRUE(GetTrackFromFullTOC(mmc, id(), 1, track));
    EXPECT_EQ(track.session, 1);
    EXPECT_EQ(track.startLBA, 0);
    EXPECT_EQ(track.length, 100);
    // READ CD delivers sync, header and data of a mode 1 sector.
    EXPECT_EQ(track.sectorMode, 1);
    std::array<quint8, 2352> raw {};
    ASSERT_TRUE(mmc.ReadCD(id(), 0, 1, raw, 0xF8, 0));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(raw.data()), 16).toHex(' '),
              "00 ff ff ff ff ff ff ff ff ff ff 00 00 02 00 01"); // 00:02:00, mode 1
    // Twelve sync bytes and four header bytes come before the user data, so its first byte is at
    // index 16.
    EXPECT_EQ(raw[16], 'C');
}

TEST_F(SimDriveModelTest, ModeSenseHonoursPageControl)
{
    drive.disc = SimDisc::blankCdR();
    ASSERT_TRUE(mmc.SendWriteParametersPage(id(), true, false, 150, 2, 4, 8, false));
    std::array<quint8, 64> page {};
    // The page control sits in the top two bits of the third byte: 0 gives 05, 1 gives 45, 2 gives
    // 85 and 3 gives c5. Clearing the buffer first keeps the values of an earlier reply from
    // satisfying a later check.
    auto sense = [&](quint8 control) {
        page.fill(0);
        const quint8 cdb[10] {0x5A, 0x08, quint8(control << 6 | 0x05), 0, 0, 0, 0, 0, 64, 0};
        return transport.ExecCMD(id(), cdb, 10, false, DataDir::In, page.data(), 64, 5);
    };
    ASSERT_TRUE(sense(0)); // current: as set
    // The page starts behind the eight-byte header, so index 9 is its length and index 10 the
    // write mode: 10 for test writing plus write type 2.
    EXPECT_EQ(page[10], 0x12);
    ASSERT_TRUE(sense(2)); // default: as at power-on
    EXPECT_EQ(page[10], 0x01);
    for (const bool protection : {true, false}) {
        drive.underrunProtection = protection;
        ASSERT_TRUE(sense(1)); // changeable
        // In the changeable values a set bit marks a field that may be altered. The bit for
        // underrun protection shows up only on a drive that has it.
        EXPECT_EQ(page[10] & 0x40, protection ? 0x40 : 0);
        EXPECT_EQ(page[9], 0x32);
    }
    EXPECT_FALSE(sense(3)); // saved values: none
    EXPECT_EQ(transport.LastASC(), 0x39);
    // A page of length 36h is what the drive then takes back.
    drive.defaultWriteParameters.append(QByteArray(4, '\0'));
    // The length byte has to grow with the four bytes appended above, from 32h to 36h. The drive
    // then refuses the page sent next, whose length is still 32h.
    drive.defaultWriteParameters[1] = 0x36;
    EXPECT_FALSE(mmc.SendWriteParametersPage(id(), false, false, 150, 1, 4, 8, false));
}

TEST_F(SimDriveModelTest, RepliesStopAtTheAllocationLength)
{
    drive.disc = SimDisc::blankCdR();
    std::array<quint8, 96> buffer {};
    const quint8 inquiry[6] {0x12, 0, 0, 0, 36, 0};
    // The buffer has room for 96 bytes, but the CDB asks for 36. The smaller allocation length
    // decides how much is transferred, and likewise with the 8 below.
    ASSERT_TRUE(transport.ExecCMD(id(), inquiry, 6, false, DataDir::In, buffer.data(), 96, 5));
    EXPECT_EQ(transport.LastTransferred(), 36u);
    const quint8 discInfo[10] {0x51, 0, 0, 0, 0, 0, 0, 0, 8, 0};
    ASSERT_TRUE(transport.ExecCMD(id(), discInfo, 10, false, DataDir::In, buffer.data(), 96, 5));
    EXPECT_EQ(transport.LastTransferred(), 8u);
}

TEST_F(SimDriveModelTest, TestWritesRecordNothingAndNothingGoesPastTheLeadOut)
{
    drive.disc = SimDisc::blankCdR();
    std::array<quint8, 2 * 2048> data {};
    ASSERT_TRUE(mmc.SendWriteParametersPage(id(), true, true, 150, 1, 4, 8, false));
    ASSERT_TRUE(mmc.Write10(id(), 0, 2, data));
    // The drive moves its write position on even in test mode, so address 2 is accepted although
    // nothing was recorded at 0 and 1.
    ASSERT_TRUE(mmc.Write10(id(), 2, 2, data));
    EXPECT_EQ(drive.disc.usedBlocks, 0u);
    EXPECT_EQ(drive.disc.state, SimDisc::State::Blank);
    EXPECT_TRUE(drive.disc.data.isEmpty());

    // Sending the page with test writing off starts over: the writes below begin at address 0
    // again.
    ASSERT_TRUE(mmc.SendWriteParametersPage(id(), false, true, 150, 1, 4, 8, false));
    // 00:02:01 is address 1, so only block 0 lies before the lead-out. The two-block write is
    // refused as a whole, and the single block still fits at 0 afterwards.
    drive.disc.atipLeadOut = {0, 2, 1}; // room for one block
    EXPECT_FALSE(mmc.Write10(id(), 0, 2, data));
    EXPECT_EQ(transport.LastSK(), 5);
    EXPECT_EQ(transport.LastASC(), 0x21);
    EXPECT_TRUE(mmc.Write10(id(), 0, 1, std::span(data).first(2048)));
}

} // namespace
} // namespace discwright::sim
