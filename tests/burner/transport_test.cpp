// The transport: the road, commands, sense in both formats, drive names.
#include "simfixture.h"
#include "transport/sgioport.h"

#include <QFile>

namespace discwright::sim {
namespace {

using TransportTest = SimDriveTest;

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
    transport.ExecCMD(id(), cdb, 6, false, DataDir::In, nullptr, 0, 5);
    EXPECT_FALSE(transport.ExecCMD(QString(), cdb, 6, false, DataDir::In, nullptr, 0, 5));
    EXPECT_EQ(transport.LastSK(), 0);
}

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
    drive.shortNext(0x12, 20);
    quint8 cdb[6] {0x12, 0, 0, 0, 56, 0};
    quint8 buffer[56] {};
    EXPECT_TRUE(transport.ExecCMD(id(), cdb, 6, false, DataDir::In, buffer, 56, 5));
    EXPECT_EQ(transport.LastTransferred(), 20u);
}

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
    drive.shortNext(0x12, 12);
    EXPECT_EQ(transport.CDROMGetName(id(), 1), QStringLiteral("SONA") + QString(4, QChar(0)));
    drive.failNext(0x12, 5, 0x20, 0);
    EXPECT_EQ(transport.CDROMGetName(id(), 4), QString(4, QChar(0)));
}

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
    drive.hostAdapter = 3;
    drive.target = 1;
    EXPECT_EQ(transport.HAIDFromDrvChr(id()), QString(QChar(3)) + QChar(1));
    drive.addressKnown = false;
    EXPECT_TRUE(transport.HAIDFromDrvChr(id()).isEmpty());
}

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

TEST_F(TransportTest, GoodbyeClosesTheHandles)
{
    transport.Goodbye();
    EXPECT_EQ(drive.closeCount, 1);
}

TEST(SgIoPort, WithoutDrivesNoRoadIsFound)
{
    SgIoPort port(QStringList {});
    clsCDROM transport(port);
    EXPECT_FALSE(transport.ChooseInterface(false));
    quint8 cdb[6] {};
    EXPECT_FALSE(transport.ExecCMD(QStringLiteral("/nonexistent/sr9"), cdb, 6, false, DataDir::In, nullptr, 0, 5));
}

TEST(SgIoPort, AGivenNodeThatIsNoDriveIsNotReached)
{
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
    EXPECT_EQ(vendor.size(), 8);
}

} // namespace
} // namespace discwright::sim
