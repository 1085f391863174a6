// Every information routine on a drive with no disc, a blank, an appendable and a closed disc; and replies
// whose lengths lie, sent to all of them.
#include "mmc/VX_CDInfo.h"
#include "mmc/VX_DriveInfo.h"
#include "simfixture.h"

namespace discwright::sim {
namespace {

// Sends the information routines through four disc states and then through replies that are false
// or cut short. The first test is driven by a table whose rows hold a disc and the answers
// expected for it, with fresh info objects for each row so that no value carries over. The second
// puts lasting faults on the drive and calls the routines mainly to see that they return. Both
// work on one drive, so the disc and the faults must be set anew before each round.
struct StateCase {
    const char* name;
    SimDisc disc;
    bool ready;
    int mediaType;
    int mediaStatus;
    const char* manufacturer;
    double capacityRead;
};

class DiscStatesTest : public SimDriveTest {
protected:
    modMMC mmc {transport};
};

TEST_F(DiscStatesTest, EachInformationCallOnEachDisc)
{
    // The last column tells a failed read from an empty disc: -1 without a disc, 0 for a blank
    // one, and otherwise the last block's address times 2048.
    const StateCase cases[] = {
        {"no disc", SimDisc {}, false, MediaOther, 0, "Unbekannt", -1},
        {"blank", SimDisc::blankCdR(), true, MediaCdR, 0, "Taiyo Yuden Company Limited", 0},
        {"appendable", SimDisc::appendableCdR(100), true, MediaCdR, 1, "Taiyo Yuden Company Limited", 99 * 2048},
        {"closed", SimDisc::closedCdR(100), true, MediaCdR, 2, "Taiyo Yuden Company Limited", 99 * 2048},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        drive.disc = c.disc;
        EXPECT_EQ(mmc.WaitUnitReady(id()), c.ready);
        EXPECT_EQ(mmc.IsMediumPresent(id()), c.ready);
        EXPECT_FALSE(mmc.IsTrayOpen(id()));
        EXPECT_FALSE(mmc.IsDVDMedium(id()));
        EXPECT_EQ(mmc.GetMediaType(id()), c.mediaType);
        EXPECT_EQ(mmc.GetDiscManufacturer(id()), QString::fromLatin1(c.manufacturer));
        EXPECT_EQ(mmc.ReadCapacity(id()), c.capacityRead);
        const DiscInfoRecord record = mmc.GetDiscInfo(id());
        EXPECT_EQ(record.mediaStatus, c.mediaStatus);
        EXPECT_EQ(record.mediaType, c.mediaType);

        VX_CDInfo cd(transport);
        // Disc information needs a disc and fails without one, while the drive information below
        // succeeds in all four states.
        EXPECT_EQ(cd.GetInfo(id()), c.ready);
        VX_DriveInfo driveInfo(transport);
        EXPECT_TRUE(driveInfo.GetInfo(id()));
        EXPECT_EQ(driveInfo.DiscPresent(), c.ready);
        EXPECT_TRUE(driveInfo.DriveClosed());
        EXPECT_EQ(driveInfo.WriteCapabilities() & (WriteCdR | WriteCdRw), WriteCdR | WriteCdRw);
        EXPECT_TRUE(driveInfo.GetWriteSpeeds(id()));
    }
}

// Every reply of every command gets a lying length field or is cut short; the decoders must stay inside
// their buffers (the sanitizers watch) and the calls must still return.
TEST_F(DiscStatesTest, LyingAndShortRepliesStayInsideTheBuffers)
{
    const QList<QByteArray> lies {QByteArray::fromHex("ffff"), QByteArray::fromHex("0000"),
                                  QByteArray::fromHex("ffffffff")};
    // Offset 0 hits the length field of a MODE SENSE reply and 38 the count of write speed
    // descriptors; other commands get the same bytes wherever they fall.
    const int offsets[] = {0, 2, 6, 30, 38};
    const quint32 cuts[] = {0, 1, 2, 5, 9, 13, 40};
    // The return values are dropped on purpose, since a refused reply is as good as a decoded one.
    auto runAll = [&] {
        VX_CDInfo cd(transport);
        cd.GetInfo(id());
        VX_DriveInfo driveInfo(transport);
        driveInfo.GetInfo(id());
        driveInfo.GetWriteSpeeds(id());
        driveInfo.GetReadSpeeds(id());
        QList<quint16> list;
        mmc.GetWriteSpeedList(id(), list);
        // A reply of at most 65535 bytes holds 16383 descriptors of four bytes, and the drive's
        // maximum speed is added behind them: 16384.
        EXPECT_LE(list.size(), 0xFFFF / 4 + 1);
    };
    for (const SimDisc& disc : {SimDisc::blankCdR(), SimDisc::closedCdR(50), SimDisc::blankDvd(10, 0x1B)}) {
        drive.disc = disc;
        for (const QByteArray& lie : lies) {
            for (int offset : offsets) {
                // Faults queued with -1 do not run out, so without this the earlier lies would
                // pile up on the new one.
                drive.faults.clear();
                drive.patchNext(-1, offset, lie, -1);
                runAll();
            }
        }
        for (quint32 cut : cuts) {
            drive.faults.clear();
            // The first -1 matches any command and the last keeps the cut in force; 0 is a reply
            // without a single byte.
            drive.shortNext(-1, cut, -1);
            runAll();
        }
    }
    drive.faults.clear();
    SUCCEED();
}

} // namespace
} // namespace discwright::sim
