// The write parameters page: found behind headers and block descriptors, decoded, and sent back unchanged.
#include "simfixture.h"
#include "writer/VX_WriteParams.h"

namespace discwright::sim {
namespace {

// The page under test needs a drive with a blank CD-R. sentPage() walks the log from its end, so
// it returns the data of the latest MODE SELECT (0x55), or an empty array if none was sent; the
// signed index lets an empty log end the loop at once.
class WriteParamsTest : public SimDriveTest {
protected:
    WriteParamsTest() { drive.disc = SimDisc::blankCdR(); }
    QByteArray sentPage() const
    {
        for (qsizetype i = drive.log.size() - 1; i >= 0; --i)
            if (drive.log[i].opcode() == 0x55)
                return drive.log[i].dataOut;
        return {};
    }
};

// The sizes add up from the front: a page length of 0x32 is 50, plus 2 bytes of page head, plus 16
// bytes of mode header and block descriptor, makes 68; 0x36 makes 72. HeaderSize() is 15, one less
// than those 16 bytes.
TEST_F(WriteParamsTest, FindsThePageOfEitherLengthBehindTheBlockDescriptor)
{
    struct Case {
        int pageLength;
        int pageSize;
    };
    for (const Case c : {Case {0x32, 68}, Case {0x36, 72}}) {
        drive.defaultWriteParameters = QByteArray(c.pageLength + 2, '\0');
        drive.defaultWriteParameters[0] = char(0x85); // saveable bit set
        drive.defaultWriteParameters[1] = char(c.pageLength);
        VX_WriteParams page(transport);
        ASSERT_TRUE(page.GetData(id())) << c.pageLength;
        EXPECT_EQ(page.HeaderSize(), 15);
        EXPECT_EQ(page.PageSize(), c.pageSize);
        EXPECT_EQ(page.DataSize(), c.pageSize - 14);
        EXPECT_EQ(QByteArray(drive.log.last().cdb.constData() + 2, 1).toHex(), "85"); // default values asked for
    }
}

TEST_F(WriteParamsTest, ExtractThenSendReturnsThePageAsReadWithTheReservedFieldsCleared)
{
    QByteArray p(52, '\0');
    p[0] = char(0x85);
    p[1] = 0x32;
    // Packed bytes: 0x41 is the buffer underrun bit 0x40 with write type 1, and 0xC4 is
    // multisession 3 in the top two bits with track mode 4.
    p[2] = char(0x41);
    p[3] = char(0xC4);
    p[4] = 0x08;
    p[5] = 0x07;
    p[7] = 0x3F;
    p[8] = 0x20;
    p[10] = 0x12;
    p[11] = 0x34;
    p[12] = 0x56;
    p[13] = 0x78;
    p[14] = 0x00;
    p[15] = char(150);
    // Each remaining byte holds its own index, so a byte that is lost or moved on the way back
    // shows in the comparison.
    for (int i = 16; i < 52; ++i)
        p[i] = char(i);
    drive.defaultWriteParameters = p;
    VX_WriteParams page(transport);
    ASSERT_TRUE(page.GetData(id()));
    page.ExtractData();
    EXPECT_EQ(page.WriteType, 1);
    EXPECT_TRUE(page.BURNProof);
    EXPECT_EQ(page.Multisession, 3);
    EXPECT_EQ(page.TrackMode, 4);
    EXPECT_EQ(page.DataBlockType, 8);
    EXPECT_EQ(page.ApplicationCode, 0x3F);
    EXPECT_EQ(page.SessionFormat, 0x20);
    EXPECT_EQ(page.AudioPauseLength, 150);
    ASSERT_TRUE(page.SendData(id()));
    const QByteArray sent = sentPage();
    ASSERT_EQ(sent.size(), 68);
    EXPECT_EQ(sent.left(2).toHex(), "0000");  // mode data length is reserved in MODE SELECT
    QByteArray expected = p;
    expected[0] = 0x05;                       // no saveable bit back
    // The first 16 of the 68 bytes sent are header and block descriptor; the 52 bytes of the page
    // follow.
    EXPECT_EQ(sent.mid(16).toHex(), expected.toHex());
    EXPECT_EQ(drive.writeParameters.toHex(), expected.toHex());
}

TEST_F(WriteParamsTest, SetFieldsReachTheDrive)
{
    VX_WriteParams page(transport);
    ASSERT_TRUE(page.GetData(id()));
    page.ExtractData();
    page.TestMode = true;
    page.Multisession = 3;
    // 0x17 has a bit above the field; masked with 0x0F it leaves the 7 expected below.
    page.LinkSize = 0x17; // only the low four bits go out
    ASSERT_TRUE(page.SendData(id()));
    EXPECT_EQ(quint8(drive.writeParameters[2]) & 0x10, 0x10);
    EXPECT_EQ(quint8(drive.writeParameters[3]) & 0xC0, 0xC0);
    EXPECT_EQ(quint8(drive.writeParameters[5]), 0x07);
}

TEST_F(WriteParamsTest, RefusesMissingShortOrOversizedPages)
{
    {
        drive.defaultWriteParameters[0] = 0x06; // another page
        VX_WriteParams page(transport);
        // A page that was not read must not be sent either, so SendData() refuses after a failed
        // GetData().
        EXPECT_FALSE(page.GetData(id()));
        EXPECT_FALSE(page.SendData(id()));
    }
    // Puts the right page code back, so that each case below fails for its own fault and not for
    // this one.
    drive.defaultWriteParameters[0] = 0x05;
    {
        drive.patchNext(0x5A, 0, QByteArray::fromHex("ffff")); // lying mode data length
        VX_WriteParams page(transport);
        EXPECT_FALSE(page.GetData(id()));
    }
    {
        drive.shortNext(0x5A, 40); // the page cut off before its fields
        VX_WriteParams page(transport);
        EXPECT_FALSE(page.GetData(id()));
    }
    {
        drive.failNext(0x5A, 5, 0x24, 0);
        VX_WriteParams page(transport);
        EXPECT_FALSE(page.GetData(id()));
    }
}

} // namespace
} // namespace discwright::sim
