// The image-file writer: a finished image goes onto the disc byte for byte; too small an image, a failing WRITE
// and a cancel end with their codes.
#include "simfixture.h"
#include "writer/VX_CDISOWriter.h"

#include <QFile>
#include <QTemporaryDir>

namespace discwright::sim {
namespace {

// Burns image files onto a simulated blank CD-R and checks the return code, the commands that
// reached the drive and the content of the disc. The fixture connects the writer's signals once
// and records them in events, so a test can compare their order, while percents keeps each
// progress value. makeImage must run before WriteISOtoCD, because it creates the file and hands
// its name to the writer.
class IsoWriterTest : public SimDriveTest {
protected:
    IsoWriterTest()
    {
        drive.disc = SimDisc::blankCdR();
        QObject::connect(&writer, &VX_CDISOWriter::StartWriting, [this] { events << QStringLiteral("start"); });
        QObject::connect(&writer, &VX_CDISOWriter::Progress, [this](int p) {
            // Progress values in a row become one entry, so the expected order does not depend on
            // how often progress is reported.
            if (events.isEmpty() || events.last() != QStringLiteral("progress"))
                events << QStringLiteral("progress");
            percents << p;
        });
        QObject::connect(&writer, &VX_CDISOWriter::ClosingSession, [this] { events << QStringLiteral("closing"); });
        QObject::connect(&writer, &VX_CDISOWriter::Finished, [this] { events << QStringLiteral("finished"); });
    }
    // An image whose length is not whole sectors: its last sector goes out padded with zeros.
    QByteArray makeImage(qint64 size)
    {
        QByteArray bytes(size, '\0');
        // i * 7 repeats every 256 bytes and would make all sectors alike. Adding the sector number
        // makes them differ, so swapped or repeated sectors are noticed.
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + i / 2048);
        QFile f(tmp.filePath(QStringLiteral("image.iso")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Only the name is passed on; the data is flushed when f closes at the end of this
        // function, before a burn starts.
        writer.setISOFile(f.fileName());
        return bytes;
    }

    QTemporaryDir tmp;
    VX_CDISOWriter writer {transport};
    QStringList events;
    QList<int> percents;
};

TEST_F(IsoWriterTest, TheImageEndsUpOnTheDisc)
{
    const QByteArray image = makeImage(100 * 2048 + 1000);
    EXPECT_EQ(writer.WriteISOtoCD(id()), VX_CDDataWriter::Success);
    // 100 full sectors and one begun with 1000 bytes; the other 1048 bytes are checked as zeros
    // below.
    EXPECT_EQ(drive.disc.usedBlocks, 101u);
    EXPECT_EQ(drive.disc.data.left(image.size()), image);
    EXPECT_EQ(drive.disc.data.mid(image.size(), 2048 - 1000), QByteArray(2048 - 1000, '\0'));
    EXPECT_EQ(drive.disc.state, SimDisc::State::Closed);
    EXPECT_EQ(events, (QStringList {"start", "progress", "closing", "finished"}));
    EXPECT_EQ(percents.first(), 0);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
}

TEST_F(IsoWriterTest, NoImageOrTooSmallAnImageWritesNothing)
{
    writer.setISOFile(tmp.filePath(QStringLiteral("missing.iso")));
    EXPECT_EQ(writer.WriteISOtoCD(id()), VX_CDDataWriter::FileAccess);
    // One byte short of 17 sectors, so the image ends within sector 16, where the volume
    // descriptor lies.
    makeImage(17 * 2048 - 1);
    EXPECT_EQ(writer.WriteISOtoCD(id()), VX_CDDataWriter::FileAccess);
    // 0x2A is the SCSI command WRITE(10).
    EXPECT_EQ(drive.count(0x2A), 0);
    // The image is checked before StartWriting, so a refusal sends no signal at all.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(IsoWriterTest, AFailingWriteEndsTheBurn)
{
    makeImage(60 * 2048);
    drive.failNext(0x2A, 3, 0x0C, 0x00, -1);
    EXPECT_EQ(writer.WriteISOtoCD(id()), VX_CDDataWriter::WriteFailed);
    EXPECT_FALSE(events.contains(QStringLiteral("finished")));
    // 0x5B closes a track or session; after a failed write it must not be sent.
    EXPECT_EQ(drive.count(0x5B), 0);
}

TEST_F(IsoWriterTest, ACancelBeforeTheStartWritesNothingAndHoldsForOneBurnOnly)
{
    makeImage(40 * 2048);
    writer.bCancel = true;
    EXPECT_EQ(writer.WriteISOtoCD(id()), VX_CDDataWriter::Cancelled);
    EXPECT_EQ(drive.count(0x2A), 0);
    // Finished is also sent after a cancel, so only the return code tells a cancelled burn from a
    // successful one.
    EXPECT_EQ(events, (QStringList {"start", "finished"}));
    // The burn resets the flag itself; otherwise the second call below would be cancelled too.
    EXPECT_FALSE(writer.bCancel);
    EXPECT_TRUE(drive.trayOpen); // a cancelled burn always ejects
    drive.trayOpen = false;
    EXPECT_EQ(writer.WriteISOtoCD(id()), VX_CDDataWriter::Success);
}

TEST_F(IsoWriterTest, AnImageLargerThanTheDiscIsRefused)
{
    makeImage(40 * 2048);
    // Addresses count 75 sectors a second and start after 2 seconds: 2 * 75 + 30 - 150 = 30, too
    // few for the 40 of the image.
    drive.disc.atipLeadOut = {0, 2, 30}; // 30 free sectors
    EXPECT_EQ(writer.WriteISOtoCD(id()), VX_CDDataWriter::InvalidMedium);
    EXPECT_EQ(drive.count(0x2A), 0);
}

} // namespace
} // namespace discwright::sim
