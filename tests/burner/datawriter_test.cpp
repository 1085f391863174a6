// The data writer on its own: test writes, a whole image in the temporary file, and closing a session.
#include "simfixture.h"
#include "writer/VX_CDDataWriter.h"

#include <QFile>
#include <QTemporaryDir>

namespace discwright::sim {
namespace {

class DataWriterTest : public SimDriveTest {
protected:
    DataWriterTest()
    {
        drive.disc = SimDisc::blankCdR();
        writer.setTempDir(tmp.path());
        writer.setISOClass(&iso);
        const QString path = tmp.filePath(QStringLiteral("a.bin"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'a'));
        f.close();
        EXPECT_TRUE(iso.AddFile(path, QStringLiteral("\\")));
        QObject::connect(&writer, &VX_CDDataWriter::ClosingSession, [this] { ++closing; });
        QObject::connect(&writer, &VX_CDDataWriter::CheckForFiles, [this] { ++checks; });
    }
    QTemporaryDir tmp;
    VX_ISO9660Writer iso;
    VX_CDDataWriter writer {transport};
    int closing = 0;
    int checks = 0;
};

TEST_F(DataWriterTest, TestModeWritesButClosesNothing)
{
    writer.TestMode = true;
    EXPECT_EQ(writer.WriteISOtoCD(id()), VX_CDDataWriter::Success);
    EXPECT_EQ(closing, 0);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(drive.count(0x5B), 0);
    EXPECT_EQ(quint8(drive.writeParameters[2]) & 0x1F, 0x11); // test write, track at once
    // The drive went through the writes and recorded nothing.
    EXPECT_GT(drive.count(0x2A), 0);
    EXPECT_EQ(drive.disc.state, SimDisc::State::Blank);
    EXPECT_EQ(drive.disc.usedBlocks, 0u);
}

TEST_F(DataWriterTest, AWholeImageInTheTemporaryFileIsTheOnlyEntry)
{
    writer.OnTheFly = false;
    EXPECT_EQ(writer.WriteISOtoCD(id()), VX_CDDataWriter::Success);
    // 21 sectors of header and directories, the file's 3 sectors behind them
    EXPECT_EQ(drive.disc.usedBlocks, 24u);
    EXPECT_EQ(drive.disc.data.mid(21 * 2048, 5000), QByteArray(5000, 'a'));
    EXPECT_EQ(drive.disc.state, SimDisc::State::Closed); // no next session
}

TEST_F(DataWriterTest, ClosingTheLastSession)
{
    drive.disc = SimDisc::appendableCdR(300);
    EXPECT_TRUE(writer.CloseLastSession(id(), true));
    EXPECT_EQ(drive.disc.state, SimDisc::State::Closed);
    EXPECT_EQ(quint8(drive.writeParameters[3]) & 0xC0, 0);
    drive.failNext(0x5A, 5, 0x24, 0);
    EXPECT_FALSE(writer.CloseLastSession(id(), false));
}

} // namespace
} // namespace discwright::sim
