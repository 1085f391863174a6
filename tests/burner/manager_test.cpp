// The drive manager over one or several simulated drives.
#include "manager/VX_Manager.h"
#include "simfixture.h"
#include "transport/sgioport.h"

namespace discwright::sim {
namespace {

// Each listed drive yields its path, and one empty string closes the list, so two drives give
// three entries. The path serves as both drive id and drive letter, which is why both conversions
// return their input.
TEST(DriveManager, ListsEveryDriveAndOneEmptyElement)
{
    SimulatedDrive d(QStringLiteral("/dev/sr0"));
    SimulatedDrive f(QStringLiteral("/dev/sr2"));
    SimulatedBus bus;
    bus.add(d);
    bus.add(f);
    clsCDROM transport(bus);
    VX_Manager manager(transport);
    EXPECT_TRUE(manager.Init(false));
    EXPECT_EQ(manager.CurrentInterface(), 2);
    EXPECT_EQ(manager.GetCDVDROMs(), (QStringList {QStringLiteral("/dev/sr0"), QStringLiteral("/dev/sr2"), QString()}));
    EXPECT_TRUE(manager.IsCDVDDrive(QStringLiteral("/dev/sr2")));
    EXPECT_EQ(manager.DrvChr2DrvID(QStringLiteral("/dev/sr2")), QStringLiteral("/dev/sr2"));
    EXPECT_EQ(manager.DrvID2DrvChr(QStringLiteral("/dev/sr2")), QStringLiteral("/dev/sr2"));
    // Commands on an id reach that drive.
    EXPECT_TRUE(manager.UnLoadDrive(QStringLiteral("/dev/sr2")));
    EXPECT_TRUE(f.trayOpen);
    EXPECT_FALSE(d.trayOpen);
    manager.Goodbye();
    // sr0 got no tray command here, yet Goodbye closes it too, and each drive exactly once.
    EXPECT_EQ(d.closeCount, 1);
    EXPECT_EQ(f.closeCount, 1);
}

TEST(DriveManager, WithoutDrivesInitFailsAndTheListHasOneEmptyElement)
{
    SgIoPort port(QStringList {});
    clsCDROM transport(port);
    VX_Manager manager(transport);
    EXPECT_FALSE(manager.Init(false));
    EXPECT_FALSE(manager.Init(true));
    EXPECT_FALSE(manager.ASPISupport());
    EXPECT_FALSE(manager.SPTISupport());
    // A caller can't use an empty list as the sign of no drives, because the empty element is
    // there even then. The result of Init tells.
    EXPECT_EQ(manager.GetCDVDROMs(), QStringList {QString()});
}

class ManagerTest : public SimDriveTest {
protected:
    // The tests of this fixture use the manager without calling Init. The disc is needed for the
    // drive to report ready once its tray is shut.
    ManagerTest() { drive.disc = SimDisc::blankCdR(); }
    VX_Manager manager {transport};
};

TEST_F(ManagerTest, TrayAndLockCommands)
{
    EXPECT_TRUE(manager.LockDrive(id()));
    EXPECT_TRUE(drive.locked);
    EXPECT_FALSE(manager.UnLoadDrive(id())); // removal prevented
    // The sense code belongs to the last command, so it is read before UnLockDrive sends another
    // one.
    EXPECT_EQ(transport.LastASC(), 0x53);
    EXPECT_TRUE(manager.UnLockDrive(id()));
    EXPECT_TRUE(manager.UnLoadDrive(id()));
    EXPECT_TRUE(drive.trayOpen);
    EXPECT_FALSE(manager.TestUnitReady(id()));
    EXPECT_TRUE(manager.LoadDrive(id()));
    EXPECT_TRUE(manager.TestUnitReady(id()));
    EXPECT_FALSE(manager.LoadDrive(QStringLiteral("/dev/sr-none")));
    EXPECT_FALSE(manager.LoadDrive(QString()));
}

TEST_F(ManagerTest, SpeedWithRotationControlFromTheList)
{
    drive.writeSpeeds << SpeedDescriptor {7056, 0} << SpeedDescriptor {4234, 1} << SpeedDescriptor {1411, 0};
    struct Case {
        qint32 write;
        const char* cdb;
    };
    // The second byte is the rotation control that the drive lists for exactly this write speed:
    // 4234 is listed with 1, 1411 with 0, and 2822 isn't listed and gets 0. The speed follows high
    // byte first, so 4234 becomes 10 8a.
    const Case cases[] = {{4234, "bb 01 ff ff 10 8a 00 00 00 00 00 00"},
                          {1411, "bb 00 ff ff 05 83 00 00 00 00 00 00"},
                          {2822, "bb 00 ff ff 0b 06 00 00 00 00 00 00"},
                          {65535, "bb 00 ff ff ff ff 00 00 00 00 00 00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        drive.log.clear();
        EXPECT_TRUE(manager.SetCDRomSpeed(id(), 65535, c.write));
        ASSERT_FALSE(drive.log.isEmpty());
        EXPECT_EQ(drive.log.first().opcode(), 0x00);
        EXPECT_EQ(drive.log.last().cdb.toHex(' '), QByteArray(c.cdb));
    }
}

TEST_F(ManagerTest, SpeedFailsWithoutTheDrivesList)
{
    // The count of -1 keeps MODE SENSE failing until the faults are cleared. The speed list then
    // can't be read, and no SET CD SPEED may go out.
    drive.failNext(0x5A, 5, 0x24, 0, -1);
    EXPECT_FALSE(manager.SetCDRomSpeed(id(), 65535, 1411));
    EXPECT_EQ(drive.count(0xBB), 0);
    drive.faults.clear();
    drive.failNext(0xBB, 5, 0x24, 0);
    EXPECT_FALSE(manager.SetCDRomSpeed(id(), 65535, 1411));
}

} // namespace
} // namespace discwright::sim
