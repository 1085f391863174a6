// Drive information, speed lists and the write-mode probes against the simulated drive.
#include "mmc/VX_DriveInfo.h"
#include "simfixture.h"

namespace discwright::sim {
namespace {

// Reads the identity, state, capabilities and speeds of the simulated drive through the info
// object and through the lower command layer, both on one transport. The tests set properties of
// the drive, make a call, and then check the result or the log of commands that were sent. Many of
// them queue faults, which are used up in the order of the commands, so the position of a read
// within a call matters. The fixture starts with a blank disc.
class DriveInfoTest : public SimDriveTest {
protected:
    DriveInfoTest() { drive.disc = SimDisc::blankCdR(); }
    VX_DriveInfo info {transport};
    modMMC mmc {transport};
};

TEST_F(DriveInfoTest, ReadsIdentityAddressAndCapabilities)
{
    drive.hostAdapter = 2;
    drive.target = 5;
    drive.features.insert(0x2B, QByteArray::fromHex("01000000")); // DVD+R, writes
    drive.features.insert(0x2F, QByteArray::fromHex("02000000")); // DVD-RW write
    ASSERT_TRUE(info.GetInfo(id()));
    // The vendor field keeps the blanks that fill it up to eight characters.
    EXPECT_EQ(info.Vendor(), QStringLiteral("SONAVI  "));
    EXPECT_EQ(info.Product(), QStringLiteral("Simulated Writer"));
    EXPECT_EQ(info.Revision(), QStringLiteral("1.00"));
    EXPECT_EQ(info.HostAdapter(), 2);
    EXPECT_EQ(info.Target(), 5);
    EXPECT_TRUE(info.DiscPresent());
    EXPECT_TRUE(info.DriveClosed());
    EXPECT_FALSE(info.DriveLocked());
    EXPECT_TRUE(info.Lockable());
    EXPECT_TRUE(info.AnalogAudioPlayback());
    EXPECT_TRUE(info.JitterEffectCorrection());
    EXPECT_EQ(info.BufferSizeKB(), 2048);
    EXPECT_EQ(info.LoadingMechanism(), 1);
    EXPECT_EQ(info.PhysicalInterface(), 1);
    // Three units side by side: 60000 ms is one minute, 600 steps of 100 ms are also one minute,
    // and 3000 are five.
    EXPECT_EQ(info.SpinDownTimerMS(), 60000);
    EXPECT_EQ(info.IdleTimer100MS(), 600);
    EXPECT_EQ(info.StandbyTimer100MS(), 3000);
    EXPECT_EQ(info.ReadSpeedMax(), 7056);
    EXPECT_EQ(info.WriteSpeedMax(), 7056);

    const qint32 read = info.ReadCapabilities();
    EXPECT_EQ(read & (ReadCdR | ReadCdRw | ReadDvdRom | ReadDvdR | ReadDvdRam),
              ReadCdR | ReadCdRw | ReadDvdRom | ReadDvdR | ReadDvdRam);
    EXPECT_TRUE(read & ReadCdText);
    // The DVD+R feature inserted above sets this flag and, through its write bit, the write flag
    // further down. DVD+RW has a feature of its own, which was not inserted.
    EXPECT_TRUE(read & ReadDvdPlusRFeature);
    EXPECT_FALSE(read & ReadDvdPlusRwFeature);
    EXPECT_FALSE(read & ReadBarCode);
    const qint32 write = info.WriteCapabilities();
    EXPECT_EQ(write & (WriteCdR | WriteCdRw | WriteTest | WriteBufferUnderrunProtection),
              WriteCdR | WriteCdRw | WriteTest | WriteBufferUnderrunProtection);
    EXPECT_EQ(write & (WriteTao | WriteTaoTest | WriteSao | WriteSaoTest), WriteTao | WriteTaoTest | WriteSao | WriteSaoTest);
    EXPECT_FALSE(write & (WriteRaw16 | WriteRaw96 | WriteRaw16Test | WriteRaw96Test));
    EXPECT_TRUE(write & WriteDvdPlusR);
    EXPECT_TRUE(write & WriteDvdRw);
    EXPECT_FALSE(write & WriteDvdPlusRw);
}

TEST_F(DriveInfoTest, WithoutAnAddressGetInfoFails)
{
    drive.addressKnown = false;
    EXPECT_FALSE(info.GetInfo(id()));
    EXPECT_FALSE(info.GetInfo(QString()));
}

TEST_F(DriveInfoTest, TrayAndMedium)
{
    drive.trayOpen = true;
    // An open tray or an empty drive is no error: the call succeeds and reports the state.
    ASSERT_TRUE(info.GetInfo(id()));
    EXPECT_FALSE(info.DriveClosed());
    EXPECT_FALSE(info.DiscPresent());

    drive.trayOpen = false;
    drive.disc = SimDisc {};
    ASSERT_TRUE(info.GetInfo(id()));
    EXPECT_TRUE(info.DriveClosed());
    EXPECT_FALSE(info.DiscPresent());

    // Without the event query the medium follows TEST UNIT READY.
    drive.eventStatusSupported = false;
    drive.disc = SimDisc::appendableCdR(10);
    ASSERT_TRUE(info.GetInfo(id()));
    EXPECT_TRUE(info.DiscPresent());
}

TEST_F(DriveInfoTest, TrayStateWhenTheSenseDoesNotTellIt)
{
    drive.disc = SimDisc {};
    // Sense 3Ah with qualifier 00 says that there is no medium but not whether the tray is open,
    // so the routine has to ask for the event status.
    drive.failNext(0x00, 2, 0x3A, 0x00);
    drive.trayOpen = false;
    EXPECT_FALSE(mmc.IsTrayOpen(id())); // the event says closed
    // The first fault is used up by the call above and has to be queued again.
    drive.failNext(0x00, 2, 0x3A, 0x00);
    drive.eventStatusSupported = false;
    // With neither source giving an answer, a drive without a medium counts as open, although the
    // tray is closed here.
    EXPECT_TRUE(mmc.IsTrayOpen(id()));
}

TEST_F(DriveInfoTest, LockedDriveAndUnreadablePage)
{
    drive.locked = true;
    EXPECT_TRUE(mmc.IsDriveLocked(id()));
    drive.locked = false;
    EXPECT_FALSE(mmc.IsDriveLocked(id()));
    drive.failNext(0x5A, 5, 0x24, 0);
    // A page that cannot be read counts as locked, even though the drive was just unlocked.
    EXPECT_TRUE(mmc.IsDriveLocked(id()));
}

TEST_F(DriveInfoTest, SpinDownFromTheInactivityMultiplier)
{
    drive.inactivityMultiplier = 0;
    ASSERT_TRUE(info.GetInfo(id()));
    // Multiplier 0 names no time and gives -1; 0Fh below is 32 minutes, 32 * 60000 = 1920000 ms.
    EXPECT_EQ(info.SpinDownTimerMS(), -1);
    drive.inactivityMultiplier = 0x0F;
    ASSERT_TRUE(info.GetInfo(id()));
    EXPECT_EQ(info.SpinDownTimerMS(), 1920000);
    // A byte with upper bits set leaves the value: the fourth MODE SENSE reads page 0Dh.
    drive.patchNext(0x5A, 8 + 3, QByteArray::fromHex("1a"));
    // The fault lets three MODE SENSE commands pass before it strikes; a change in the order of
    // the page reads would move it to another page.
    drive.faults.last().after = 3;
    ASSERT_TRUE(info.GetInfo(id()));
    // This is the value from the call before, so the same object has to be used for both.
    EXPECT_EQ(info.SpinDownTimerMS(), 1920000);
}

TEST_F(DriveInfoTest, PhysicalInterfaceFromTheCoreFeatureOrInquiry)
{
    struct Case {
        quint32 standard;
        quint8 inquiryByte5;
        int expected;
        int inquiries;
    };
    // The last column counts INQUIRY commands: the codes 5 and FFFFh do not settle the interface,
    // and only for them is byte 5 of the inquiry data looked at.
    const Case cases[] = {{1, 0, 0, 0}, {2, 0, 1, 0}, {7, 0, 1, 0}, {3, 0, 2, 0}, {6, 0, 2, 0},
                          {8, 0, 3, 0}, {5, 0, 1, 1}, {5, 0x10, 4, 1}, {0xFFFF, 1, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standard);
        // The log is emptied for each row, since the count below would otherwise include earlier
        // rows.
        drive.log.clear();
        drive.physicalStandard = c.standard;
        drive.inquiryByte5 = c.inquiryByte5;
        EXPECT_EQ(mmc.GetPhysicalInterface(id()), c.expected);
        EXPECT_EQ(drive.count(0x12), c.inquiries);
        if (c.inquiries)
            EXPECT_EQ(drive.log.back().cdb.toHex(' '), QByteArray("12 00 00 00 38 00"));
    }
}

TEST_F(DriveInfoTest, WriteSpeedsFromDescriptors)
{
    // The speed 4234 gets rotation control 1 to show how the list marks it.
    for (quint16 speed : {7056, 5645, 4234, 3528, 2822, 2117, 1411, 706})
        drive.writeSpeeds << SpeedDescriptor {speed, quint8(speed == 4234 ? 1 : 0)};
    QList<quint16> list;
    ASSERT_TRUE(mmc.GetWriteSpeedList(id(), list));
    // Eight descriptors and the drive's maximum behind them, so 7056 appears both first and last.
    ASSERT_EQ(list.size(), 9);
    // The top bit carries the rotation control; the info object takes it off again before it hands
    // out the speeds.
    EXPECT_EQ(list[2], 4234 | 0x8000);
    EXPECT_EQ(list.last(), 7056);
    const auto speeds = info.GetWriteSpeeds(id());
    ASSERT_TRUE(speeds);
    EXPECT_EQ(speeds->at(2), 4234);
}

TEST_F(DriveInfoTest, WriteSpeedsSteppedWithoutDescriptors)
{
    QList<quint16> list;
    ASSERT_TRUE(mmc.GetWriteSpeedList(id(), list));
    // Steps of 4 * 177 = 708. The tenth would be 7080, above the maximum, so the maximum itself
    // ends the list.
    EXPECT_EQ(list, (QList<quint16> {708, 1416, 2124, 2832, 3540, 4248, 4956, 5664, 6372, 7056}));
    drive.maxWriteSpeed = 1200; // 6x: the maximum alone
    ASSERT_TRUE(mmc.GetWriteSpeedList(id(), list));
    EXPECT_EQ(list, (QList<quint16> {1200}));
    drive.maxWriteSpeed = 150;
    ASSERT_TRUE(mmc.GetWriteSpeedList(id(), list));
    // 150 is less than a single speed of 177, which leaves one entry of 0 and not an empty list.
    EXPECT_EQ(list, (QList<quint16> {0}));
}

TEST_F(DriveInfoTest, ReadSpeedsStepped)
{
    drive.maxReadSpeed = 1411 * 4; // 32x
    // The eighth step would be 5664, but the drive stops at 5644.
    EXPECT_EQ(info.GetReadSpeeds(id()), (QList<quint16> {708, 1416, 2124, 2832, 3540, 4248, 4956, 5644}));
}

TEST_F(DriveInfoTest, WithoutTheCapabilitiesPageThereIsNoSpeedList)
{
    drive.failNext(0x5A, 5, 0x24, 0, -1);
    QList<quint16> list {1, 2};
    EXPECT_FALSE(mmc.GetWriteSpeedList(id(), list));
    // On failure the caller's list is not even emptied, so old entries must not be taken for a
    // result.
    EXPECT_EQ(list, (QList<quint16> {1, 2}));
    EXPECT_FALSE(info.GetWriteSpeeds(id()));
}

TEST_F(DriveInfoTest, APageShorterThanAnnouncedIsRefused)
{
    for (int i = 0; i < 4; ++i)
        drive.writeSpeeds << SpeedDescriptor {quint16(1000 + i), 0};
    // The first read announces 514 bytes; the page that follows has 56.
    drive.patchNext(0x5A, 0, QByteArray::fromHex("0200"));
    QList<quint16> list;
    EXPECT_FALSE(mmc.GetWriteSpeedList(id(), list));
    // The announced length leaves out its own two bytes: 0200h + 2 = 202h, which the second read
    // asks for.
    EXPECT_EQ(drive.log[1].dataLength, 0x202u);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(DriveInfoTest, ADescriptorCountBeyondThePageIsNotRead)
{
    drive.writeSpeeds << SpeedDescriptor {2822, 0} << SpeedDescriptor {1411, 0};
    // Both reads claim 60000 descriptors in a page of two.
    drive.patchNext(0x5A, 38, QByteArray::fromHex("ea60"), 3);
    QList<quint16> list;
    ASSERT_TRUE(mmc.GetWriteSpeedList(id(), list));
    // The number of entries follows from the bytes that arrived: two descriptors, then the maximum
    // of 7056.
    EXPECT_EQ(list, (QList<quint16> {2822, 1411, 7056}));
}

TEST_F(DriveInfoTest, AHugeModeDataLengthStaysWithinTheAllocationField)
{
    // The first read says the page is 65535 bytes long: the second asks for no more than 65535.
    drive.patchNext(0x5A, 0, QByteArray::fromHex("ffff"));
    QList<quint16> list;
    EXPECT_FALSE(mmc.GetWriteSpeedList(id(), list));
    // FFFFh + 2 = 65537 would wrap to 1 in a 16-bit field, so the request stops at FFFFh.
    EXPECT_EQ(drive.log[1].dataLength, 0xFFFFu);
    // Each byte takes three characters in the hex text, so position 21 is byte 7; bytes 7 and 8
    // hold the allocation length.
    EXPECT_EQ(drive.log[1].cdb.toHex(' ').mid(21, 5), QByteArray("ff ff"));
}

TEST_F(DriveInfoTest, ShortRepliesReadAsZeroWithoutTouchingTheBuffersEnd)
{
    // Any command, cut to 3 bytes, for as long as the test runs.
    drive.shortNext(-1, 3, -1);
    ASSERT_TRUE(info.GetInfo(id()));
    EXPECT_EQ(info.BufferSizeKB(), 0);
    EXPECT_EQ(info.ReadCapabilities(), 0);
    // Bytes that did not arrive read as zero, so the name is eight NUL characters and not empty.
    EXPECT_EQ(info.Vendor(), QString(QChar(0)).repeated(8));
    EXPECT_EQ(info.SpinDownTimerMS(), -1);
}

TEST_F(DriveInfoTest, ProbesLeaveTheWriteParametersPageAsItWas)
{
    drive.acceptedWriteTypes = {1, 2, 3};
    const QByteArray before = drive.writeParameters;
    mmc.GetDriveCapabilities(id());
    EXPECT_EQ(drive.writeParameters.toHex(' '), before.toHex(' '));
    // Eight probes between the saving read and the restoring write.
    const QList<quint8> ops = drive.opcodes();
    // The search starts at 1 to pass over the command at index 0; the hit must be the read of page
    // 05h, the write parameters.
    const qsizetype save = ops.indexOf(0x5A, 1);
    EXPECT_EQ(drive.log[save].cdb[2], 0x05);
    // Eight probes and the restoring write make nine MODE SELECT commands in a row, with nothing
    // in between.
    EXPECT_EQ(ops.mid(save + 1, 9), QList<quint8>(9, 0x55));
}

TEST_F(DriveInfoTest, ProbeFlagsFollowWhatTheDriveAccepts)
{
    // Write type 3 is raw: both raw flags depend on it, while types 1 and 2 are refused. With test
    // writing refused as well, the test flags stay off although raw writing itself works.
    drive.acceptedWriteTypes = {3};
    drive.testWriteAccepted = false;
    const DriveCapsRecord caps = mmc.GetDriveCapabilities(id());
    EXPECT_FALSE(caps.trackAtOnce);
    EXPECT_FALSE(caps.sessionAtOnce);
    EXPECT_TRUE(caps.raw16);
    EXPECT_TRUE(caps.raw96);
    EXPECT_FALSE(caps.raw16Test);
    EXPECT_FALSE(caps.raw96Test);
}

TEST_F(DriveInfoTest, ProbeReadSpeedsFindsTheAcceptedFactors)
{
    drive.maxReadSpeed = 176 * 3;
    // The accepted factors 3, 2 and 1 come back highest first as multiples of 177, so the first
    // entry is 531 although the drive's own maximum is 528.
    EXPECT_EQ(mmc.ProbeReadSpeeds(id(), 0), (QList<qint32> {531, 354, 177}));
    // A drive that keeps its speed accepts nothing.
    drive.log.clear();
    drive.failNext(0xBB, 5, 0x24, 0, -1);
    drive.curReadSpeed = 176 * 3;
    EXPECT_EQ(mmc.ProbeReadSpeeds(id(), 1), (QList<qint32> {532}));
}

} // namespace
} // namespace discwright::sim
