// The transport: the road, commands, sense in both formats, drive names.
#include "simfixture.h"
#include "transport/sgioport.h"

#include <QFile>

#include <array>
#include <scsi/sg.h>

namespace discwright::sim {
namespace {

using TransportTest = SimDriveTest;

// The same fault, sent in both sense formats, must decode to the same three fields. Fixed format
// keeps key, ASC and ASCQ in bytes 2, 12 and 13, descriptor format in bytes 1, 2 and 3, so a
// decoder that ignored the response code would fail one of the two passes.
TEST_F(TransportTest, KeepsSenseInFixedAndDescriptorFormat)
{
    for (bool descriptor : {false, true}) {
        SCOPED_TRACE(descriptor ? "descriptor" : "fixed");
        drive.descriptorSense = descriptor;
        drive.failNext(0x25, 3, 0x11, 0x05);
        quint8 cdb[10] {0x25};
        quint8 buffer[8] {};
        EXPECT_FALSE(transport.ExecCMD(id(), cdb, 10, false, DataDir::In, buffer, 8, 10));
        EXPECT_EQ(transport.LastSK(), 3);
        EXPECT_EQ(transport.LastASC(), 0x11);
        EXPECT_EQ(transport.LastASCQ(), 0x05);
    }
}

// The cut lies elsewhere in each format. 70 00 03 carries its key in byte 2 and ends before byte
// 12, where the ASC would be; 72 03 carries its key in byte 1 and ends right before the ASC. The
// last input is long enough and holds 3a in byte 12, but its first byte is no sense response code,
// so the 3a must not be taken for an ASC.
TEST_F(TransportTest, SenseShorterThanItsFieldsReadsTheMissingOnesAsZero)
{
    EXPECT_EQ(DecodeSense(QByteArray::fromHex("700003")).key, 3);
    EXPECT_EQ(DecodeSense(QByteArray::fromHex("700003")).asc, 0);
    EXPECT_EQ(DecodeSense(QByteArray::fromHex("7203")).key, 3);
    EXPECT_EQ(DecodeSense(QByteArray::fromHex("7203")).asc, 0);
    EXPECT_EQ(DecodeSense(QByteArray()).key, 0);
    // Not a sense format at all.
    EXPECT_EQ(DecodeSense(QByteArray::fromHex("0005000000000000000000003a00")).asc, 0);
}

// Without automatic sense the status alone says that something failed. The transport has to send
// REQUEST SENSE (0x03) itself after the failed TEST UNIT READY (0x00), and the drive's log proves
// both the pair and its order.
TEST_F(TransportTest, CheckConditionWithoutAutomaticSenseAsksForIt)
{
    drive.autoSense = false;
    drive.disc = SimDisc {};
    quint8 cdb[6] {};
    EXPECT_FALSE(transport.ExecCMD(id(), cdb, 6, false, DataDir::In, nullptr, 0, 5));
    EXPECT_EQ(transport.LastASC(), 0x3A);
    EXPECT_EQ(transport.LastASCQ(), 0x01);
    EXPECT_EQ(drive.opcodes(), (QList<quint8> {0x00, 0x03}));
}

TEST_F(TransportTest, EveryCommandStartsWithClearedSense)
{
    drive.failNext(0x00, 6, 0x28, 0);
    quint8 cdb[6] {};
    EXPECT_FALSE(transport.ExecCMD(id(), cdb, 6, false, DataDir::In, nullptr, 0, 5));
    EXPECT_EQ(transport.LastSK(), 6);
    // A time-out never reaches the drive: no sense, not the old one.
    drive.timeoutNext(0x00);
    EXPECT_FALSE(transport.ExecCMD(id(), cdb, 6, false, DataDir::In, nullptr, 0, 5));
    EXPECT_EQ(transport.LastSK(), 0);
    EXPECT_EQ(transport.LastASC(), 0);
    // Nor does an empty drive id.
    drive.failNext(0x00, 6, 0x28, 0);
    // Brings back a non-zero sense. The time-out above has already left it at 0, so without this
    // step the check after the empty id would pass by itself.
    transport.ExecCMD(id(), cdb, 6, false, DataDir::In, nullptr, 0, 5);
    EXPECT_FALSE(transport.ExecCMD(QString(), cdb, 6, false, DataDir::In, nullptr, 0, 5));
    EXPECT_EQ(transport.LastSK(), 0);
}

// The last argument counts seconds, the log milliseconds. A true fourth argument overrides the
// seconds, so 5 becomes 9999 s. With false, 0 stands for 10 s, which like 5 is raised to 30 s,
// while 40 goes through unchanged.
TEST_F(TransportTest, TimeOutsFollowTheWaitRule)
{
    quint8 cdb[6] {};
    transport.ExecCMD(id(), cdb, 6, false, DataDir::In, nullptr, 0, 0);
    transport.ExecCMD(id(), cdb, 6, true, DataDir::In, nullptr, 0, 5);
    transport.ExecCMD(id(), cdb, 6, false, DataDir::In, nullptr, 0, 40);
    transport.ExecCMD(id(), cdb, 6, false, DataDir::In, nullptr, 0, 5);
    ASSERT_EQ(drive.log.size(), 4);
    EXPECT_EQ(drive.log[0].timeoutMs, 30000u); // 10 s, raised to the least a drive is given
    EXPECT_EQ(drive.log[1].timeoutMs, 9999000u);
    EXPECT_EQ(drive.log[2].timeoutMs, 40000u);
    EXPECT_EQ(drive.log[3].timeoutMs, 30000u);
}

TEST_F(TransportTest, TransferredBytesComeFromTheReplyNotTheBuffer)
{
    // The reply is cut to 20 bytes although the cdb and the buffer both offer 56, so a count taken
    // from either of them would show.
    drive.shortNext(0x12, 20);
    quint8 cdb[6] {0x12, 0, 0, 0, 56, 0};
    quint8 buffer[56] {};
    EXPECT_TRUE(transport.ExecCMD(id(), cdb, 6, false, DataDir::In, buffer, 56, 5));
    EXPECT_EQ(transport.LastTransferred(), 20u);
}

// Vendor, product and revision take 8, 16 and 4 characters, padding included, and selector 7 gives
// all 28. The log entry checked is that of the first call: allocation length 0x38 is 56, the same
// as the data length handed to the drive.
TEST_F(TransportTest, InquiryNamesTheDriveWithSixByteCdb)
{
    EXPECT_EQ(transport.CDROMGetName(id(), 1), QStringLiteral("SONAVI  "));
    EXPECT_EQ(transport.CDROMGetName(id(), 2), QStringLiteral("Simulated Writer"));
    EXPECT_EQ(transport.CDROMGetName(id(), 4), QStringLiteral("1.00"));
    EXPECT_EQ(transport.CDROMGetName(id(), 7).size(), 28);
    EXPECT_EQ(cdbHex(0), QByteArray("12 00 00 00 38 00"));
    EXPECT_EQ(drive.log[0].dataLength, 56u);
    EXPECT_EQ(drive.log[0].timeoutMs, 9999000u);
}

TEST_F(TransportTest, ShortOrFailedInquiryGivesNulCharacters)
{
    // The vendor field starts at byte 8 of the INQUIRY data, so a reply of 12 bytes brings 12 - 8
    // = 4 of its characters. The rest become NUL characters, which keeps the field at its full
    // length; a failed command gives a field made of them alone.
    drive.shortNext(0x12, 12);
    EXPECT_EQ(transport.CDROMGetName(id(), 1), QStringLiteral("SONA") + QString(4, QChar(0)));
    drive.failNext(0x12, 5, 0x20, 0);
    EXPECT_EQ(transport.CDROMGetName(id(), 4), QString(4, QChar(0)));
}

// The probe asks whether a drive answers, not whether it is ready: TEST UNIT READY fails without a
// disc, yet that failure is an answer and the road is chosen.
TEST_F(TransportTest, ChoosesPassThroughWhenADriveAnswers)
{
    drive.disc = SimDisc {}; // no disc still counts
    EXPECT_TRUE(transport.ChooseInterface(false));
    EXPECT_EQ(transport.CurrentInterface(), clsCDROM::PassThrough);
    EXPECT_TRUE(transport.InterfaceAvailable(2));
    // ASPI has no form here.
    EXPECT_FALSE(transport.ChooseInterface(true));
    EXPECT_FALSE(transport.InterfaceAvailable(1));
    EXPECT_FALSE(transport.InterfaceAvailable(3));
}

TEST_F(TransportTest, NoRoadWhenTheProbeNeverReachesADrive)
{
    // The counterpart of the empty drive above: here the probe command gets no answer at all, and
    // that is what rules the road out.
    drive.timeoutNext(0x00);
    EXPECT_FALSE(transport.ChooseInterface(false));
}

TEST_F(TransportTest, DriveIdsAreDevicePathsBothWays)
{
    EXPECT_EQ(transport.DrvIDFromDrvChr(id()), id());
    EXPECT_EQ(transport.DrvChrFromDrvID(id()), id());
    EXPECT_TRUE(transport.IsCDROM(id()));
    EXPECT_FALSE(transport.IsCDROM(QStringLiteral("/dev/sda")));
    EXPECT_FALSE(transport.IsCDROM(QString()));
    // Adapter and target come back as two characters whose code values are the numbers, so 3 and 1
    // are U+0003 and U+0001, not digits. An unknown address gives an empty string instead of two
    // zero characters, which would name a real address.
    drive.hostAdapter = 3;
    drive.target = 1;
    EXPECT_EQ(transport.HAIDFromDrvChr(id()), QString(QChar(3)) + QChar(1));
    drive.addressKnown = false;
    EXPECT_TRUE(transport.HAIDFromDrvChr(id()).isEmpty());
}

// The wrapper takes the wait flag after the buffer length, while the transport takes it before the
// direction. The 9999000 ms show that the flag arrives in its place, the 12 bytes that the length
// does, and the sense is read back through the wrapper too.
TEST_F(TransportTest, ExecCdbWrapperPassesItsArgumentsOn)
{
    VX_ExecCDB exec(transport);
    drive.failNext(0x5C, 3, 0x04, 0x08);
    quint8 cdb[10] {0x5C, 0, 0, 0, 0, 0, 0, 0, 12, 0};
    quint8 buffer[12] {};
    EXPECT_FALSE(exec.ExecCMD(id(), cdb, 10, DataDir::In, buffer, 12, true, 5));
    EXPECT_EQ(exec.LastSK(), 3);
    EXPECT_EQ(exec.LastASC(), 4);
    EXPECT_EQ(exec.LastASCQ(), 8);
    EXPECT_EQ(drive.log[0].timeoutMs, 9999000u);
    EXPECT_EQ(drive.log[0].dataLength, 12u);
}

TEST_F(TransportTest, APassingStateIsWaitedOutForAMinuteAtMost)
{
    const quint8 capacity[10] {0x25};
    std::array<quint8, 8> buffer {};
    drive.disc = SimDisc::appendableCdR(100);
    // The last argument is the number of times the fault strikes. Three refusals and the success
    // after them make four commands, with one pause after each refusal.
    drive.failNext(0x25, 2, 0x04, 0x08, 3);
    EXPECT_TRUE(transport.ExecCMD(id(), capacity, 10, false, DataDir::In, buffer.data(), 8, 10));
    EXPECT_EQ(drive.count(0x25), 4);
    EXPECT_EQ(sleeps, QList<int>(3, clsCDROM::kStatePauseMs));

    sleeps.clear();
    // A count of -1 makes the fault permanent, so the wait can end by its limit alone. It has to
    // be cleared by hand below, or it would also strike the commands that follow.
    drive.failNext(0x25, 6, 0x29, 0x00, -1);
    EXPECT_FALSE(transport.ExecCMD(id(), capacity, 10, false, DataDir::In, buffer.data(), 8, 10));
    EXPECT_EQ(transport.LastSK(), 6);
    int waited = 0;
    for (const int ms : sleeps)
        waited += ms;
    EXPECT_EQ(waited, clsCDROM::kStateWaitMs);
    drive.faults.clear();

    // Other sense is an answer at once; TEST UNIT READY is left to the one who waits for readiness.
    sleeps.clear();
    drive.log.clear();
    // Close to the state waited out above, 2/04/08, but with another ASCQ. Two log entries for two
    // commands, and no pause, prove that neither was repeated.
    drive.failNext(0x25, 2, 0x04, 0x02);
    EXPECT_FALSE(transport.ExecCMD(id(), capacity, 10, false, DataDir::In, buffer.data(), 8, 10));
    drive.failNext(0x00, 2, 0x04, 0x01);
    const quint8 tur[6] {};
    EXPECT_FALSE(transport.ExecCMD(id(), tur, 6, false, DataDir::In, nullptr, 0, 10));
    EXPECT_EQ(drive.log.size(), 2);
    EXPECT_TRUE(sleeps.isEmpty());
}

TEST_F(TransportTest, GoodbyeClosesTheHandles)
{
    transport.Goodbye();
    EXPECT_EQ(drive.closeCount, 1);
}

// The table runs through the ways status, host error and sense can combine. Sense that was written
// means the drive was reached, even with a host error, but then the transferred count is 0. A host
// error without sense means it was not reached, whatever the status says, and the reply status is
// 0xFF.
TEST(SgIoPort, ASenseThatCameWithAHostErrorStillCounts)
{
    unsigned char sense[32] {0x70, 0, 0x06, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x29, 0x00};
    auto io = [&](int status, int host, int driver, int senseLength) {
        sg_io_hdr_t h {};
        h.status = quint8(status);
        h.host_status = quint16(host);
        h.driver_status = quint16(driver);
        h.sbp = sense;
        h.mx_sb_len = sizeof sense;
        h.sb_len_wr = quint8(senseLength);
        // Length and residue give the 24 bytes expected below: 64 - 40.
        h.dxfer_len = 64;
        h.resid = 40;
        return ReplyFromSgIo(h);
    };
    struct Case {
        const char* what;
        int status, host, driver, senseLength;
        bool reached;
        quint8 replyStatus;
        quint32 transferred;
    };
    const Case cases[] = {
        {"good", 0, 0, 0, 0, true, 0, 24},
        {"check condition", 2, 0, 0x08, 18, true, 2, 24},
        {"check condition with a host error", 2, 0x07, 0x08, 18, true, 2, 0},
        {"host error alone", 0, 0x03, 0, 0, false, 0xFF, 0},
        {"check condition with a host error but no sense", 2, 0x07, 0, 0, false, 0xFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScsiReply reply = io(c.status, c.host, c.driver, c.senseLength);
        EXPECT_EQ(reply.reached, c.reached);
        EXPECT_EQ(reply.status, c.replyStatus);
        EXPECT_EQ(reply.transferred, c.transferred);
        if (c.reached && c.senseLength)
            EXPECT_EQ(DecodeSense(reply.sense).asc, 0x29);
    }
}

TEST(SgIoPort, WithoutDrivesNoRoadIsFound)
{
    // An empty list leaves the probe nothing to try. The command after it goes to a path that does
    // not exist and must return false as well.
    SgIoPort port(QStringList {});
    clsCDROM transport(port);
    EXPECT_FALSE(transport.ChooseInterface(false));
    quint8 cdb[6] {};
    EXPECT_FALSE(transport.ExecCMD(QStringLiteral("/nonexistent/sr9"), cdb, 6, false, DataDir::In, nullptr, 0, 5));
}

TEST(SgIoPort, AGivenNodeThatIsNoDriveIsNotReached)
{
    // This node can be opened but is no SCSI device, so being able to open a path must not count
    // as finding a drive.
    SgIoPort port(QStringList {QStringLiteral("/dev/null")});
    clsCDROM transport(port);
    EXPECT_FALSE(transport.ChooseInterface(false));
}

TEST(SgIoPort, ARealDriveAnswersInquiry)
{
    const QStringList drives = SgIoPort::enumerate();
    if (drives.isEmpty())
        GTEST_SKIP() << "no /dev/sr* on this machine";
    clsCDROM transport;
    // Read-only: INQUIRY alone.
    const QString vendor = transport.CDROMGetName(drives.first(), 1);
    // The name differs from machine to machine, so the fixed width of the field is what can be
    // checked.
    EXPECT_EQ(vendor.size(), 8);
}

} // namespace
} // namespace discwright::sim
