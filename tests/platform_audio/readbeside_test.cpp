// A stream's reads beside the caller: a seek hands its place to the stream's read-ahead worker, a read held for one
// stream holds no other, and the end of the engine or of a length count lets a worker that a read holds go, as a
// file on a share that answers late holds it.
#include "audio_test_support.h"
#include "platform/audio/lengthcounter.h"
#include "platform/audio/stream.h"
#include "support/events_until.h"
#include "support/held_read.h"
#include "support/silence_decoder.h"

#include <QTimer>

namespace sonavi::test {
namespace {

using namespace sonavi::audio;

constexpr qint64 kHeldFrom = 5 * 44100; // where the stand-in's reads wait
constexpr qint64 kTarget = 7 * 44100;   // a seek into that held range

// A playing stream of the stand-in whose read-ahead waits in the held range after a seek there.
Handle seekIntoTheHeldRange(const HeldRead& read)
{
    const Handle stream = StreamCreateDecoder(read.open()(QString()), 0);
    EXPECT_NE(stream, 0u);
    EXPECT_TRUE(StreamPlay(stream, false, 0));
    EXPECT_TRUE(ChannelSetPosition(stream, quint64(kTarget) * 4));
    return stream;
}

TEST_F(AudioTest, ASeekIntoAHeldRangeAnswersAtOnceAndTheFramesFollowOnceTheReadReturns)
{
    HeldRead read(kHeldFrom);
    const Handle stream = seekIntoTheHeldRange(read);
    EXPECT_EQ(ChannelGetPosition(stream), kTarget * 4) << "the place asked for, at once";
    // The caller's thread goes on while the worker waits for the read.
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    ASSERT_TRUE(processEventsUntil([&] { return fired && read.held(); }));
    EXPECT_EQ(ChannelGetPosition(stream), kTarget * 4);
    EXPECT_EQ(ChannelIsActive(stream), kActivePlaying);
    read.release();
    render(stream, 4410);
    EXPECT_EQ(ChannelGetPosition(stream), (kTarget + 4410) * 4);
}

// One late file costs only its own stream: the deck on air plays on, on the device's clock, while another's read
// waits, and both play on once it answers.
TEST_F(AudioTest, AReadHeldForOneStreamLeavesTheOthersPlaying)
{
    ASSERT_TRUE(Free());
    ASSERT_TRUE(Init(0)); // its mixer takes only what the read-ahead put ready, and plays silence for the rest
    HeldRead read(kHeldFrom, kPlaysOnFrames);
    const Handle onAir = StreamCreateDecoder(std::make_unique<SilenceDecoder>(kPlaysOnFrames), 0);
    ASSERT_TRUE(StreamPlay(onAir, false, 0));
    const Handle late = seekIntoTheHeldRange(read);
    ASSERT_TRUE(processEventsUntil([&] { return read.held(); }));
    // Further than a full ring reaches: only fills while the read waits get there. A held read gives up in the
    // end, and so ends this wait too.
    const qint64 beyondTheRing = ChannelGetPosition(onAir) + 2 * qint64(Reader::kChunks) * Reader::kChunkFrames * 4;
    ASSERT_TRUE(processEventsUntil([&] { return ChannelGetPosition(onAir) >= beyondTheRing || !read.held(); }));
    EXPECT_TRUE(read.held()) << "the stream on air played on only once the other's read had given up";
    read.release();
    const qint64 released = ChannelGetPosition(onAir);
    EXPECT_TRUE(processEventsUntil(
        [&] { return ChannelGetPosition(late) > kTarget * 4 && ChannelGetPosition(onAir) > released; }));
    EXPECT_EQ(ChannelIsActive(late), kActivePlaying);
    EXPECT_EQ(ChannelIsActive(onAir), kActivePlaying);
}

TEST_F(AudioTest, TheEngineEndsWhileAReadAheadIsHeldAndItsWorkerFreesTheStreamLater)
{
    // Reads wait right behind the frames a start reads ahead: the worker's next fill, once some are played.
    HeldRead read(Reader::kAhead * Reader::kChunkFrames);
    const Handle stream = StreamCreateDecoder(read.open()(QString()), 0);
    ASSERT_TRUE(StreamPlay(stream, false, 0));
    render(stream, 2 * Reader::kChunkFrames);
    ASSERT_TRUE(processEventsUntil([&] { return read.held(); }));
    EXPECT_TRUE(Free());
    EXPECT_TRUE(read.held()) << "the end waited for the read";
    read.release();
    EXPECT_TRUE(read.waitUntilFreed());
}

// A decoder that cannot get anywhere but its start (a file whose middle cannot be read).
class StuckDecoder final : public SilenceDecoder {
public:
    StuckDecoder() : SilenceDecoder(10 * 44100) {}
    bool seek(qint64 frame) override { return frame == 0 && SilenceDecoder::seek(0); }
};

// The seek is answered before the decoder gets there: one that it cannot follow ends the stream at the place asked
// for, rather than playing on from wherever the decoder stands.
TEST_F(AudioTest, ASeekTheDecoderCannotFollowEndsTheStreamThere)
{
    const Handle stream = StreamCreateDecoder(std::make_unique<StuckDecoder>(), 0);
    ASSERT_TRUE(StreamPlay(stream, false, 0));
    render(stream, 4410);
    ASSERT_TRUE(ChannelSetPosition(stream, quint64(kTarget) * 4));
    render(stream, 4410);
    EXPECT_EQ(ChannelIsActive(stream), kActiveStopped);
    EXPECT_EQ(ChannelGetPosition(stream), kTarget * 4);
    EXPECT_EQ(ChannelGetEndCount(stream), 1u);
}

TEST(LengthCounterEnd, TheCounterGoesWhileACountIsHeldAndItsWorkerEndsLater)
{
    HeldRead playing(10 * 44100); // never waits
    HeldRead counted(44100);
    const auto stream = std::make_shared<Stream>(1, playing.open()(QString()), 44100, 0);
    {
        LengthCounter counter;
        counter.add(stream, [open = counted.open()](const std::atomic<bool>& stop) -> qint64 {
            const std::unique_ptr<Decoder> decoder = open(QString());
            std::vector<qint16> block(2 * 4096);
            qint64 total = 0;
            for (int n; !stop.load() && (n = decoder->read(block.data(), 4096)) > 0;)
                total += n;
            return stop.load() ? -1 : total;
        });
        ASSERT_TRUE(processEventsUntil([&] { return counted.held(); }));
    }
    EXPECT_TRUE(counted.held()) << "the end waited for the count's read";
    counted.release();
    EXPECT_TRUE(counted.waitUntilFreed());
}

} // namespace
} // namespace sonavi::test
