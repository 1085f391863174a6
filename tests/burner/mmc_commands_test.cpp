// The command routines: their CDBs, directions, lengths and time-outs (never below 30 s, loading the tray 300 s:
// a command that times out makes Linux reset the drive), and the retry rules.
#include "mmc/modMMC.h"
#include "simfixture.h"

#include <array>
#include <functional>

namespace discwright::sim {
namespace {

class CommandTest : public SimDriveTest {
protected:
    // Blocks 0 to 99 are used, so 100 is the next writable address. The write tests below start
    // there, and ReadCapacity finds 99 as the last block.
    CommandTest() { drive.disc = SimDisc::appendableCdR(100); }
    modMMC mmc {transport};
};

TEST_F(CommandTest, EachRoutineBuildsItsCdb)
{
    // The odd sizes make the length fields recognisable in the CDBs: 33 bytes show up as 21, 60 as
    // 3c, 28 as 1c and 16 as 10.
    std::array<quint8, 33> b33 {};
    std::array<quint8, 60> b60 {};
    std::array<quint8, 16> b16 {};
    std::array<quint8, 8> b8 {};
    std::array<quint8, 28> b28 {};
    std::array<quint8, 4096> b4k {};
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* cdb;
        DataDir dir;
        quint32 length;
        quint32 timeoutS;
    };
    // Some arguments are packed into one byte. ModeSense10 puts the page control above the page
    // code, so default values of page 05 give 80 + 05 = 85. BlankDisc adds 10 to the blanking type
    // when it need not wait, so type 1 gives 11. A speed above 65535 is clamped to ff ff instead
    // of losing its high bits, which for 70000 would leave 4464.
    const Case cases[] = {
        {"CloseTray", [&] { mmc.CloseTray(id()); }, "1b 00 00 00 03 00", DataDir::In, 0, 300},
        {"EjectMedium", [&] { mmc.EjectMedium(id()); }, "1b 00 00 00 02 00", DataDir::In, 0, 30},
        {"LockMedium", [&] { mmc.LockMedium(id()); }, "1e 00 00 00 01 00", DataDir::In, 0, 30},
        {"UnlockMedium", [&] { mmc.UnlockMedium(id()); }, "1e 00 00 00 00 00", DataDir::In, 0, 30},
        {"ModeSense10", [&] { mmc.ModeSense10(id(), 0x2A, b33, true, true); },
         "5a 08 2a 00 00 00 00 00 21 00", DataDir::In, 33, 30},
        {"ModeSense10 default values", [&] { mmc.ModeSense10(id(), 0x05, b33, false, false); },
         "5a 00 85 00 00 00 00 00 21 00", DataDir::In, 33, 30},
        {"ModeSelect10", [&] { mmc.ModeSelect10(id(), b60); }, "55 10 00 00 00 00 00 00 3c 00", DataDir::Out, 60,
         9999},
        {"GetConfiguration", [&] { mmc.GetConfiguration(id(), 0x2B, 2, b16); }, "46 02 00 2b 00 00 00 00 10 00",
         DataDir::In, 16, 30},
        {"GetEventStatus", [&] { mmc.GetEventStatus(id(), 0x10, b8); }, "4a 01 00 00 10 00 00 00 08 00",
         DataDir::In, 8, 30},
        {"ReadTOC", [&] { mmc.ReadTOC(id(), 4, true, 0, b28); }, "43 02 04 00 00 00 00 00 1c 00", DataDir::In, 28,
         30},
        {"ReadDiscInformation", [&] { mmc.ReadDiscInformation(id(), b33); }, "51 00 00 00 00 00 00 00 21 00",
         DataDir::In, 33, 30},
        {"ReadTrackInformation", [&] { mmc.ReadTrackInformation(id(), 1, 2, b28); },
         "52 01 00 00 00 02 00 00 1c 00", DataDir::In, 28, 30},
        {"ReadCapacity", [&] { mmc.ReadCapacity(id()); }, "25 00 00 00 00 00 00 00 00 00", DataDir::In, 8, 30},
        {"ReadBufferCapacity", [&] { mmc.ReadBufferCapacity(id(), b16); }, "5c 00 00 00 00 00 00 00 10 00",
         DataDir::In, 16, 30},
        {"Read10", [&] { mmc.Read10(id(), 0x01020304, std::span(b4k).first(2048), 1); },
         "28 00 01 02 03 04 00 00 01 00", DataDir::In, 2048, 30},
        {"Write10", [&] { mmc.Write10(id(), 100, 2, b4k); }, "2a 00 00 00 00 64 00 00 02 00", DataDir::Out, 4096,
         9999},
        {"ReadCD", [&] { mmc.ReadCD(id(), 5, 1, b4k, 0xF8, 0x02); }, "be 00 00 00 00 05 00 00 01 f8 02 00",
         DataDir::In, 4096, 40},
        {"ReadCDMSF", [&] { mmc.ReadCDMSF(id(), 0, 2, 0, 0, 2, 1, b4k, 0x10, 0); },
         "b9 00 00 00 02 00 00 02 01 10 00 00", DataDir::In, 4096, 30},
        {"ReadSubChannel", [&] { mmc.ReadSubChannel(id(), true, true, 1, 3, b16); },
         "42 02 40 01 00 00 03 00 10 00", DataDir::In, 16, 30},
        {"ReadDVDStructure", [&] { mmc.ReadDVDStructure(id(), 0, 0, 0, b60); },
         "ad 00 00 00 00 00 00 00 00 3c 00 00", DataDir::In, 60, 30},
        {"SetCDSpeed", [&] { mmc.SetCDSpeed(id(), 7056, 1411, false); }, "bb 00 1b 90 05 83 00 00 00 00 00 00",
         DataDir::Out, 0, 30},
        {"SetCDSpeed clamps", [&] { mmc.SetCDSpeed(id(), 65535, 70000, true); },
         "bb 01 ff ff ff ff 00 00 00 00 00 00", DataDir::Out, 0, 30},
        {"SyncCache", [&] { mmc.SyncCache(id()); }, "35 00 00 00 00 00 00 00 00 00", DataDir::Out, 0, 9999},
        {"CloseTrackSession", [&] { mmc.CloseTrackSession(id(), 1, 2); }, "5b 00 01 00 00 02 00 00 00 00",
         DataDir::Out, 0, 9999},
        {"BlankDisc async", [&] { mmc.BlankDisc(id(), 1, false); }, "a1 11 00 00 00 00 00 00 00 00 00 00",
         DataDir::Out, 0, 5000},
        {"BlankDisc sync", [&] { mmc.BlankDisc(id(), 0, true); }, "a1 00 00 00 00 00 00 00 00 00 00 00",
         DataDir::Out, 0, 5000},
        {"SendCueSheet", [&] { mmc.SendCueSheet(id(), b16); }, "5d 00 00 00 00 00 00 00 10 00", DataDir::Out, 16,
         9999},
        {"SendOPCInformation", [&] { mmc.SendOPCInformation(id(), true, b8); }, "54 01 00 00 00 00 00 00 08 00",
         DataDir::Out, 8, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive.log.clear();
        c.call();
        // Exactly one command per call: a hidden retry or an extra query would fail here. The
        // assert also protects the index 0 used below.
        ASSERT_EQ(drive.log.size(), 1);
        EXPECT_EQ(cdbHex(0), QByteArray(c.cdb));
        // Without data the direction has no effect on the transfer, so it is compared just for
        // commands that carry some.
        if (c.length)
            EXPECT_EQ(drive.log[0].direction, c.dir);
        EXPECT_EQ(drive.log[0].dataLength, c.length);
        EXPECT_EQ(drive.log[0].timeoutMs, c.timeoutS * 1000);
    }
}

TEST_F(CommandTest, ModeSelectListsCarryTheirPages)
{
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* list;
    };
    // Each list starts with the eight-byte mode header, left zero, and the page follows. In the
    // write parameters 51 is 40 for underrun protection, 10 for test writing and 1 for the write
    // type; c4 is c0 for multi-session plus track mode 4; and 96 is the pause of 150 blocks. In
    // the timer page 3c and 4b are 60 seconds to a minute and 75 frames to a second.
    const Case cases[] = {
        {"SendWriteParametersPage", [&] { mmc.SendWriteParametersPage(id(), true, true, 150, 1, 4, 8, true); },
         "00 00 00 00 00 00 00 00 05 32 51 c4 08 00 00 00 00 00 00 00 00 00 00 96"},
        {"SetInactivityTimer", [&] { mmc.SetInactivityTimer(id(), 10); },
         "00 00 00 00 00 00 00 00 0d 06 00 0a 00 3c 00 4b"},
        {"SetErrorRecoveryDCR", [&] { mmc.SetErrorRecoveryDCR(id()); },
         "00 00 00 00 00 00 00 00 01 06 01 00 00 00 00 00"},
        {"SetErrorRecoveryTBDCR", [&] { mmc.SetErrorRecoveryTBDCR(id()); },
         "00 00 00 00 00 00 00 00 01 06 11 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive.log.clear();
        c.call();
        ASSERT_EQ(drive.log.size(), 1);
        EXPECT_EQ(drive.log[0].opcode(), 0x55);
        const QByteArray expected = QByteArray::fromHex(QByteArray(c.list).replace(' ', ""));
        // Only the beginning is compared. The write parameters page has 32h = 50 bytes behind its
        // two-byte head, 60 with the mode header, while the expected text stops after 24.
        EXPECT_EQ(drive.log[0].dataOut.left(expected.size()).toHex(' '), expected.toHex(' '));
    }
    EXPECT_EQ(drive.log.size(), 1);
}

TEST_F(CommandTest, ReadCapacityIsTheLastBlockTimes2048)
{
    // The result is the address of the last block times 2048, so 100 used blocks give 99 * 2048 =
    // 202752 and not the full 204800 bytes.
    EXPECT_EQ(mmc.ReadCapacity(id()), 99.0 * 2048);
    drive.failNext(0x25, 2, 0x3A, 0);
    EXPECT_EQ(mmc.ReadCapacity(id()), -1.0);
    // Three bytes don't even hold the four-byte address. Such a reply must count as a failure and
    // not yield a size from a half-filled buffer.
    drive.shortNext(0x25, 3);
    EXPECT_EQ(mmc.ReadCapacity(id()), -1.0);
}

TEST_F(CommandTest, WaitUnitReadyWaitsAMinuteForADriveThatStaysNotReady)
{
    drive.becomingReady = -1;
    EXPECT_FALSE(mmc.WaitUnitReady(id()));
    // One command comes first, then 60 in the loop with a pause of 1000 ms after each failure,
    // then a final one whose result is returned: 1 + 60 + 1 = 62.
    EXPECT_EQ(drive.count(0x00), 62);
    EXPECT_EQ(sleeps, QList<int>(60, 1000));
}

TEST_F(CommandTest, WaitUnitReadyWaitsOutEveryPassingState)
{
    // Sense key, additional code and qualifier. Key 6 reports an event such as a reset or a
    // changed medium, key 2 with 04 a drive that is not ready yet or still busy with an operation
    // or a long write.
    const std::array<std::array<quint8, 3>, 6> states {{
        {6, 0x29, 0x00}, {6, 0x29, 0x02}, {6, 0x28, 0x00}, {2, 0x04, 0x00}, {2, 0x04, 0x07}, {2, 0x04, 0x08}}};
    for (const auto& s : states) {
        SCOPED_TRACE(QByteArray(reinterpret_cast<const char*>(s.data()), 3).toHex(' ').toStdString());
        sleeps.clear();
        // Three failures use up the first command and two rounds of the loop, hence two pauses;
        // the third round succeeds.
        drive.failNext(0x00, s[0], s[1], s[2], 3);
        EXPECT_TRUE(mmc.WaitUnitReady(id()));
        EXPECT_EQ(sleeps, QList<int>(2, 1000));
    }
}

TEST_F(CommandTest, WaitUnitReadyStopsAtTheFirstSuccessAndAsksOnceMore)
{
    drive.becomingReady = 2;
    EXPECT_TRUE(mmc.WaitUnitReady(id()));
    // first, one more failure, a success, then the final one
    EXPECT_EQ(drive.count(0x00), 4);
    EXPECT_EQ(sleeps, (QList<int> {1000}));
}

TEST_F(CommandTest, WaitUnitReadyRetriesAfterAMediumChange)
{
    drive.mediumChanged = true;
    EXPECT_TRUE(mmc.WaitUnitReady(id()));
    // A pause follows only a failed attempt inside the loop. A state that is gone by the second
    // command therefore costs no waiting.
    EXPECT_TRUE(sleeps.isEmpty());
}

TEST_F(CommandTest, WaitUnitReadyGivesUpAtOnce)
{
    // An empty drive won't become ready by waiting, whether its tray is open or shut, so a single
    // command has to settle it.
    for (bool trayOpen : {false, true}) {
        drive.log.clear();
        drive.trayOpen = trayOpen;
        drive.disc = SimDisc {};
        EXPECT_FALSE(mmc.WaitUnitReady(id()));
        EXPECT_EQ(drive.count(0x00), 1);
    }
    // The tray and the disc are put back so that the injected hardware error is the only reason
    // left for the failure.
    drive.trayOpen = false;
    drive.disc = SimDisc::blankCdR();
    drive.log.clear();
    drive.failNext(0x00, 4, 0x44, 0);
    EXPECT_FALSE(mmc.WaitUnitReady(id()));
    EXPECT_EQ(drive.count(0x00), 1);
    // The list isn't cleared within this test, so this covers the two empty-drive attempts as
    // well.
    EXPECT_TRUE(sleeps.isEmpty());
}

TEST_F(CommandTest, AWriteErrorIsNotRetried)
{
    std::array<quint8, 2048> block {};
    drive.failNext(0x2A, 3, 0x0C, 0);
    EXPECT_FALSE(mmc.WriteBlocksWithRetry(id(), 100, 1, block));
    // Not even the buffer is queried: a medium error ends the call before the retry rule is looked
    // at.
    EXPECT_EQ(drive.opcodes(), (QList<quint8> {0x2A}));
}

TEST_F(CommandTest, AWriteIsRetriedWhileTheBufferHoldsData)
{
    std::array<quint8, 2048> block {};
    // Blank space smaller than the buffer means that data is still waiting in it. That is the
    // condition for a retry.
    drive.bufferBlank = drive.bufferLength / 2;
    drive.failNext(0x2A, 0x0B, 0x00, 0x00, 3); // aborted
    EXPECT_TRUE(mmc.WriteBlocksWithRetry(id(), 100, 1, block));
    // Three aborted writes and one that succeeds. Before each repeat the buffer is queried once
    // and 50 ms are waited.
    EXPECT_EQ(drive.count(0x2A), 4);
    EXPECT_EQ(drive.count(0x5C), 3);
    EXPECT_EQ(sleeps, (QList<int> {50, 50, 50}));
    // The aborted attempts recorded nothing; otherwise address 100 would no longer be the next
    // writable one and the last write would be refused.
    EXPECT_EQ(drive.disc.usedBlocks, 101u);
}

TEST_F(CommandTest, AWriteGivesUpAfter600Retries)
{
    std::array<quint8, 2048> block {};
    drive.bufferBlank = 0;
    drive.failNext(0x2A, 0x0B, 0x00, 0x00, -1);
    EXPECT_FALSE(mmc.WriteBlocksWithRetry(id(), 100, 1, block));
    // The first write plus 600 repeats. With 50 ms before each repeat the limit is about 30
    // seconds of waiting.
    EXPECT_EQ(drive.count(0x2A), 601);
    EXPECT_EQ(sleeps.size(), 600);
}

TEST_F(CommandTest, AWriteIsNotRetriedWhenTheBufferIsEmptyOrItsReplyShort)
{
    std::array<quint8, 2048> block {};
    drive.failNext(0x2A, 0x0B, 0x00, 0x00, -1);
    EXPECT_FALSE(mmc.WriteBlocksWithRetry(id(), 100, 1, block)); // blank == length
    // The buffer now counts as full, which alone would lead to retries. What stops the call is the
    // reply, cut to eight bytes, just before the field with the blank length.
    drive.bufferBlank = 0;
    drive.shortNext(0x5C, 8);
    EXPECT_FALSE(mmc.WriteBlocksWithRetry(id(), 100, 1, block));
    // One write from each of the two calls.
    EXPECT_EQ(drive.count(0x2A), 2);
    EXPECT_TRUE(sleeps.isEmpty());
}

TEST(VX_MISC, AddressArithmetic)
{
    // Address 0 lies 150 frames, or two seconds, into the disc. Addresses below -150 wrap around
    // at 100 minutes = 450000 frames: -151 + 150 + 450000 = 449999, which is 99:59:74.
    EXPECT_EQ(VX_MISC::LBA2MSF(0), QStringLiteral("00:02:00"));
    EXPECT_EQ(VX_MISC::LBA2MSF(-150), QStringLiteral("00:00:00"));
    EXPECT_EQ(VX_MISC::LBA2MSF(-151), QStringLiteral("99:59:74"));
    EXPECT_EQ(VX_MISC::LBA2MSF(-11850), QStringLiteral("97:24:00"));
    // From 90 minutes on a time stands for a negative address unless the last argument asks for
    // the positive one. 97:24:00 is 438300 frames, less 150 gives 438150, and less 450000 gives
    // -11850.
    EXPECT_EQ(VX_MISC::MSF2LBA(97, 24, 0, false), -11850);
    EXPECT_EQ(VX_MISC::MSF2LBA(97, 24, 0, true), 438150);
    EXPECT_EQ(VX_MISC::MSF2LBA(0, 2, 0, false), 0);
    EXPECT_EQ(VX_MISC::MSF2LBA(90, 0, 0, false), -45150);
    EXPECT_EQ(VX_MISC::MSF2LBA(90, 0, 0, true), 404850);
    // The shifts work on the bit pattern. Going right, zeros come in instead of copies of the sign
    // bit; going left, bits pushed out are dropped, so 3 shifted by 31 keeps only the top bit. A
    // shift by 32, undefined for the plain C++ operator, gives 0.
    EXPECT_EQ(quint32(VX_MISC::RShift(qint32(0x80000000u), 4)), 0x08000000u);
    EXPECT_EQ(quint32(VX_MISC::LShift(1, 31)), 0x80000000u);
    EXPECT_EQ(quint32(VX_MISC::LShift(3, 31)), 0x80000000u);
    EXPECT_EQ(quint32(VX_MISC::LShift(0x40000000, 1)), 0x80000000u);
    EXPECT_EQ(VX_MISC::LShift(5, 32), 0);
    EXPECT_EQ(VX_MISC::RShift(5, 0), 5);
    EXPECT_TRUE(VX_MISC::IsBitSet(0x40, 6));
    EXPECT_FALSE(VX_MISC::IsBitSet(0x40, 5));
}

TEST(VX_MSF, TextAndAddressRoundTrip)
{
    const VX_MSF parts = VX_MISC::MSF2Parts(QStringLiteral("79:59:74"));
    EXPECT_EQ(parts.M(), 79);
    EXPECT_EQ(parts.s(), 59);
    EXPECT_EQ(parts.F(), 74);
    VX_MSF msf;
    EXPECT_EQ(msf.MSF(), QStringLiteral("00:00:00"));
    // 79:59:74 is 79 * 4500 + 59 * 75 + 74 = 359999 frames, less the 150 of the offset.
    msf.setLBA(359849);
    EXPECT_EQ(msf.MSF(), QStringLiteral("79:59:74"));
    EXPECT_EQ(msf.LBA(), 359849);
    msf.setLBA(-11850);
    EXPECT_EQ(msf.MSF(), QStringLiteral("97:24:00"));
}

} // namespace
} // namespace discwright::sim
