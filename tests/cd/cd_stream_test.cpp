// CD streams of the audio engine over a made image: exact samples, lengths, data tracks, read errors.
#include "cd/CdTrackStream.h"
#include "support/cd_image.h"
#include "support/events_until.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace sonavi::test {
namespace {

using namespace sonavi::audio;

// Checks CD tracks as audio engine streams, read from an image made in the fixture's temporary
// folder. SetUp must bring the engine up before a stream is created, and TearDown takes it down
// again. One test pulls decoded samples through a bare handle and compares them with cdSample; the
// other renders a playing CdTrackStream and waits in the event loop for its read error.
class CdStreamTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitOffline(0)); }
    void TearDown() override
    {
        while (Free()) {
        }
    }
    QTemporaryDir dir_;
};

TEST_F(CdStreamTest, DecodesTheTracksSamplesExactly)
{
    FakeCdDrive drive(makeCdImage(dir_.path(), {{1000, false}, {40}, {75}}));
    EXPECT_EQ(StreamCreateCd(drive, 0, kStreamDecode), 0u) << "a data track does not play";
    EXPECT_EQ(StreamCreateCd(drive, 3, kStreamDecode), 0u);

    const Handle h = StreamCreateCd(drive, 2, kStreamDecode);
    ASSERT_NE(h, 0u);
    // A sector holds 2352 bytes and a second 75 sectors: 176400 bytes, or 44100 stereo frames of 4
    // bytes, hence the 1.0 second below.
    EXPECT_EQ(StreamGetLength(h), 75 * 2352);
    EXPECT_NEAR(ChannelBytes2Seconds(h, quint64(StreamGetLength(h))), 1.0, 1e-6);
    // Positions are in bytes: 4 * 1000 is frame 1000, so the first pair read must be sample 1000
    // of the track.
    ASSERT_TRUE(ChannelSetPosition(h, 4 * 1000));
    std::vector<qint16> pcm(2 * 3000);
    ASSERT_EQ(ChannelGetData(h, pcm.data(), quint32(pcm.size() * 2)), qint32(pcm.size() * 2));
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(pcm[2 * i], cdSample(2, 1000 + i)) << i;
        ASSERT_EQ(pcm[2 * i + 1], -cdSample(2, 1000 + i)) << i;
    }
    StreamFree(h);
}

TEST_F(CdStreamTest, AReadErrorReachesTheOwnerOnTheGuiThread)
{
    const QString cue = makeCdImage(dir_.path(), {{75}, {75 * 4}});
    CdTrackStream stream(std::make_shared<FakeCdDrive>(cue), 1, kCdPlay);
    ASSERT_TRUE(test::processEventsUntil([&stream] { return !stream.opening(); }));
    ASSERT_NE(stream.handle(), 0u);
    int errors = 0;
    QObject::connect(&stream, &CdTrackStream::readError, [&] {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        ++errors;
    });
    // Track 1 fills 75 sectors, so 80 leave 5 of track 2, or 2940 frames. The 44100 frames
    // rendered below run past them.
    QFile::resize(dir_.filePath("disc.bin"), 2352 * 80); // the disc goes bad after 5 sectors of track 2

    ASSERT_TRUE(StreamPlay(stream.handle(), true, 0));
    std::vector<float> out(2 * 44100);
    RenderChannel(stream.handle(), out.data(), 44100);
    EXPECT_TRUE(test::processEventsUntil([&errors] { return errors > 0; }));
    EXPECT_EQ(errors, 1);
}

} // namespace
} // namespace sonavi::test
