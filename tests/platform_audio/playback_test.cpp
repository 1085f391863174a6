// Playing: states, pause and resume, looping, attributes, master volume, devices, syncs, and the
// "No sound" device and an output that takes samples without time in real time.
#include "audio_test_support.h"
#include "platform/audio/device.h"
#include "platform/audio/reader.h"
#include "support/device_thread.h"
#include "support/events_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace sonavi::test {
namespace {

using namespace sonavi::audio;

TEST_F(AudioTest, EngineReportsVersionTwoPointZeroAndTheNoSoundDevice)
{
    EXPECT_EQ(GetVersion() & 0xFFFF, 2u);
    EXPECT_EQ(GetVersion() >> 16, 0u);
    EXPECT_EQ(GetDeviceDescription(0), QString("No sound"));
    EXPECT_FALSE(GetDeviceDescription(-1).has_value());
    EXPECT_FALSE(GetDeviceDescription(1000).has_value());
    EngineInfo info;
    ASSERT_TRUE(GetInfo(info));
    EXPECT_GE(info.effectsVersion, 8);
    EXPECT_EQ(info.outputRate, 44100);
}

TEST_F(AudioTest, InitFailsOnADeviceThatIsAlreadyInitialised)
{
    EXPECT_FALSE(Init(0)); // the fixture holds device 0 offline
    EXPECT_FALSE(InitOffline(0));
    ASSERT_TRUE(Free());
    EXPECT_TRUE(Init(0));
    EXPECT_FALSE(Init(0));
}

TEST_F(AudioTest, PauseKeepsThePositionAndResumeGoesOn)
{
    const Pcm pcm = wobble(1.0);
    const Handle h = StreamCreateFile(false, make("pause", pcm), 0, 0, 0);
    EXPECT_EQ(ChannelIsActive(h), kActiveStopped);
    EXPECT_FALSE(ChannelPause(h));
    ASSERT_TRUE(StreamPlay(h, false, 0));
    EXPECT_EQ(ChannelIsActive(h), kActivePlaying);
    render(h, 1000);
    EXPECT_EQ(ChannelGetPosition(h), 4000);

    ASSERT_TRUE(ChannelPause(h));
    EXPECT_EQ(ChannelIsActive(h), kActivePaused);
    const std::vector<float> silent = render(h, 500);
    EXPECT_EQ(rms(silent, 0), 0.0);
    EXPECT_EQ(ChannelGetPosition(h), 4000);

    ASSERT_TRUE(ChannelResume(h));
    EXPECT_FALSE(ChannelResume(h));
    const std::vector<float> out = render(h, 10);
    EXPECT_EQ(out[0], pcm.samples[2000] / 32768.0f);
    EXPECT_EQ(ChannelGetPosition(h), 4040);

    // Playing a paused stream resumes it too; a stopped one goes on from where it stopped.
    ASSERT_TRUE(ChannelPause(h));
    ASSERT_TRUE(StreamPlay(h, false, 0));
    EXPECT_EQ(ChannelIsActive(h), kActivePlaying);
    ASSERT_TRUE(ChannelStop(h));
    EXPECT_EQ(ChannelIsActive(h), kActiveStopped);
    EXPECT_EQ(ChannelGetPosition(h), 4040);
    ASSERT_TRUE(StreamPlay(h, false, 0));
    EXPECT_EQ(render(h, 1)[0], pcm.samples[2020] / 32768.0f);
    // Flush restarts at the beginning.
    ASSERT_TRUE(StreamPlay(h, true, 0));
    EXPECT_EQ(render(h, 1)[0], pcm.samples[0] / 32768.0f);
}

TEST_F(AudioTest, AStreamEndsOnceOrLoopsFromTheStart)
{
    const Pcm pcm = wobble(0.1); // 4410 frames
    const QString path = make("loop", pcm);

    const Handle once = StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_TRUE(StreamPlay(once, false, 0));
    const std::vector<float> a = render(once, 6000);
    EXPECT_EQ(ChannelIsActive(once), kActiveStopped);
    EXPECT_EQ(ChannelGetPosition(once), pcm.bytes());
    EXPECT_EQ(rms(a, 0, 4410), 0.0);
    // Playing an ended stream starts it again.
    ASSERT_TRUE(StreamPlay(once, false, 0));
    EXPECT_EQ(render(once, 1)[0], pcm.samples[0] / 32768.0f);

    const Handle looped = StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_TRUE(StreamPlay(looped, false, kLoop));
    const std::vector<float> b = render(looped, 4410 * 2 + 100);
    EXPECT_EQ(ChannelIsActive(looped), kActivePlaying);
    EXPECT_EQ(ChannelGetPosition(looped), 100 * 4);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(b[std::size_t(4410 * 2 + i)], pcm.samples[std::size_t(i)] / 32768.0f) << i;
        ASSERT_EQ(b[std::size_t(4410 * 4 + i)], pcm.samples[std::size_t(i)] / 32768.0f) << i;
    }
    // The loop flag set on a stream that plays already takes effect before it ends.
    const Handle later = StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_TRUE(StreamPlay(later, false, 0));
    render(later, 1000);
    ASSERT_TRUE(StreamPlay(later, false, kLoop));
    render(later, 5000);
    EXPECT_EQ(ChannelIsActive(later), kActivePlaying);
    EXPECT_EQ(ChannelGetPosition(later), (6000 - 4410) * 4);
}

// A looping stream counts each return to its start as an end, also the one that a seek to its very end
// brings; a seek elsewhere, back to the start too, counts nothing.
TEST_F(AudioTest, TheEndCountCountsEveryRoundButNoSeek)
{
    const Pcm pcm = wobble(0.1); // 4410 frames of 4 bytes
    const Handle h = StreamCreateFile(false, make("rounds", pcm), 0, 0, 0);
    ASSERT_TRUE(StreamPlay(h, false, kLoop));
    render(h, 4000);
    ASSERT_TRUE(ChannelSetPosition(h, 0));
    render(h, 4000);
    ASSERT_TRUE(ChannelSetPosition(h, 1000 * 4));
    render(h, 3000);
    EXPECT_EQ(ChannelGetEndCount(h), 0u);
    render(h, 1000);
    EXPECT_EQ(ChannelGetEndCount(h), 1u);
    EXPECT_EQ(ChannelGetPosition(h), (5000 - 4410) * 4);

    ASSERT_TRUE(ChannelSetPosition(h, quint64(pcm.bytes())));
    render(h, 100);
    EXPECT_EQ(ChannelGetEndCount(h), 2u);
    EXPECT_EQ(ChannelGetPosition(h), 100 * 4);
    render(h, 4310); // up to the end, where the next round begins
    EXPECT_EQ(ChannelGetEndCount(h), 2u);
    render(h, 1);
    EXPECT_EQ(ChannelGetEndCount(h), 3u);
    EXPECT_EQ(ChannelGetEndCount(0), 0u);
}

// A stream of three frames: every chunk of the read-ahead ring holds a whole block of repeats, so that a
// loop needs no refill after every few frames and its position and end count stay right.
TEST(LoopingReader, AVeryShortStreamFillsWholeChunks)
{
    class ThreeFrames final : public Decoder {
    public:
        ThreeFrames()
        {
            rate_ = 44100;
            channels_ = 1;
            frames_ = 3;
        }
        int read(qint16* out, int frames) override
        {
            int n = 0;
            for (; n < frames && at_ < 3; ++n)
                out[n] = qint16(1000 * ++at_);
            return n;
        }
        bool seek(qint64 frame) override
        {
            at_ = int(frame);
            return true;
        }

    private:
        int at_ = 0;
    };
    Reader reader(std::make_unique<ThreeFrames>());
    reader.prepareRing();
    reader.fillAhead(true);
    constexpr int kWanted = Reader::kChunkFrames * 4 + 2;
    std::vector<float> out(2 * kWanted);
    const Reader::Pull pull = reader.pull(out.data(), kWanted, true);
    ASSERT_EQ(pull.frames, kWanted);
    EXPECT_EQ(pull.wraps, kWanted / 3);
    for (int i = 0; i < kWanted; ++i)
        ASSERT_EQ(out[2 * std::size_t(i)], float(1000 * (i % 3 + 1)) / 32768.0f) << i;
    EXPECT_EQ(reader.position(), kWanted % 3);
}

TEST_F(AudioTest, VolumeAndPanScaleTheRenderedSamples)
{
    const QString path = make("vol", sine(0.5, 500, 0.5));
    const Handle full = StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_TRUE(StreamPlay(full, false, 0));
    const std::vector<float> ref = render(full, 4000);
    struct Case {
        int volume;
        int pan;
        double left;
        double right;
    };
    for (const Case c : {Case{100, 0, 1, 1}, Case{50, 0, 0.5, 0.5}, Case{0, 0, 0, 0}, Case{100, -100, 1, 0},
                         Case{100, 100, 0, 1}, Case{80, 50, 0.4, 0.8}, Case{80, -25, 0.8, 0.6}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        const Handle h = StreamCreateFile(false, path, 0, 0, 0);
        ASSERT_TRUE(ChannelSetAttributes(h, kLeaveRate, c.volume, c.pan));
        ASSERT_TRUE(StreamPlay(h, false, 0));
        const std::vector<float> out = render(h, 4000);
        for (std::size_t i = 0; i < out.size(); i += 2) {
            ASSERT_NEAR(out[i], ref[i] * c.left, 1e-6);
            ASSERT_NEAR(out[i + 1], ref[i + 1] * c.right, 1e-6);
        }
        StreamFree(h);
    }
    // A change while playing reaches its full value within one block.
    ASSERT_TRUE(ChannelSetAttributes(full, kLeaveRate, 25, kLeavePan));
    render(full, 1024);
    const std::vector<float> after = render(full, 2000);
    const std::vector<float> reference = [&] {
        const Handle h = StreamCreateFile(false, path, 0, 0, 0);
        ChannelSetPosition(h, (4000 + 1024) * 4);
        StreamPlay(h, false, 0);
        return render(h, 2000);
    }();
    for (std::size_t i = 0; i < after.size(); ++i)
        ASSERT_NEAR(after[i], reference[i] * 0.25, 1e-6);
}

TEST_F(AudioTest, InvalidAttributesFailAndChangeNothing)
{
    const Handle h = StreamCreateFile(false, make("attr", sine(0.2, 440, 0.5, 22050)), 0, 0, 0);
    ASSERT_TRUE(ChannelSetAttributes(h, 30000, 70, -20));
    struct Case {
        int freq, volume, pan;
    };
    for (const Case c : {Case{-2, 50, 0}, Case{50, 50, 0}, Case{200000, 50, 0}, Case{-1, 101, 0},
                         Case{-1, -2, 0}, Case{-1, 50, 101}, Case{-1, 50, -102}}) {
        SCOPED_TRACE(testing::Message() << c.freq << " " << c.volume << " " << c.pan);
        EXPECT_FALSE(ChannelSetAttributes(h, c.freq, c.volume, c.pan));
        int freq = 0, volume = 0, pan = 0;
        ASSERT_TRUE(ChannelGetAttributes(h, &freq, &volume, &pan));
        EXPECT_EQ(freq, 30000);
        EXPECT_EQ(volume, 70);
        EXPECT_EQ(pan, -20);
    }
    ASSERT_TRUE(ChannelSetAttributes(h, kOwnRate, kLeaveVolume, kLeavePan));
    int freq = 0, volume = 0, pan = 0;
    ASSERT_TRUE(ChannelGetAttributes(h, &freq, &volume, &pan));
    EXPECT_EQ(freq, 22050);
    EXPECT_EQ(volume, 70);
    EXPECT_EQ(pan, -20);
}

// The rate attribute changes speed and pitch; positions stay in the stream's own bytes.
TEST_F(AudioTest, RateScalesSpeedButNotPositions)
{
    const Pcm pcm = sine(2.0, 441, 0.5, 22050, 1);
    const Handle h = StreamCreateFile(false, make("rate", pcm), 0, 0, 0);
    ASSERT_TRUE(StreamPlay(h, false, 0));
    const std::vector<float> own = render(h, 44100); // 22050 Hz file on a 44100 Hz device
    EXPECT_NEAR(double(ChannelGetPosition(h)), 22050.0 * 2, 64 * 2);
    ASSERT_TRUE(ChannelSetAttributes(h, 44100, kLeaveVolume, kLeavePan));
    render(h, 22050);
    EXPECT_NEAR(double(ChannelGetPosition(h)), (22050.0 + 22050.0) * 2, 128 * 2);
    // Own-rate playback keeps the tone: 441 Hz, that is 100 samples per period on the device.
    int crossings = 0;
    for (std::size_t i = 2 * 4000; i + 2 < 2 * 26050; i += 2)
        crossings += (own[i] <= 0 && own[i + 2] > 0);
    EXPECT_NEAR(crossings, 220, 2);
}

TEST_F(AudioTest, MasterVolumeScalesTheMixOfTheCurrentDevice)
{
    const QString path = make("master", sine(0.5, 300, 0.4));
    const Handle a = StreamCreateFile(false, path, 0, 0, 0);
    const Handle b = StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_TRUE(StreamPlay(a, false, 0));
    ASSERT_TRUE(StreamPlay(b, false, 0));
    const std::vector<float> both = renderMix(2048);
    EXPECT_NEAR(rms(both, 0), 2 * 0.4 / std::sqrt(2.0), 0.01);
    EXPECT_FALSE(SetVolume(101));
    ASSERT_TRUE(SetVolume(30));
    renderMix(1024);
    EXPECT_NEAR(rms(renderMix(2048), 0), 0.3 * 2 * 0.4 / std::sqrt(2.0), 0.005);
    ASSERT_TRUE(Stop());
    EXPECT_EQ(ChannelIsActive(a), kActiveStopped);
    EXPECT_EQ(ChannelIsActive(b), kActiveStopped);
    EXPECT_EQ(rms(renderMix(1024), 0), 0.0);
}

// Calls act on the device initialised last; freeing it returns to the one before, whose
// streams went on all the while.
TEST_F(AudioTest, SeveralDevicesAreOpenAtOnce)
{
    const QString path = make("devices", sine(1.0, 440, 0.5));
    const Handle deck = StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_TRUE(StreamPlay(deck, false, 0));
    ASSERT_TRUE(InitOffline(5));
    const Handle headphone = StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_TRUE(StreamPlay(headphone, false, 0));
    ASSERT_TRUE(SetVolume(0));
    EXPECT_EQ(rms(renderMix(2048), 0, 1024), 0.0); // device 5's mix, muted
    EXPECT_EQ(ChannelGetPosition(deck), 0);       // device 0 did not move
    EXPECT_EQ(ChannelGetPosition(headphone), 2048 * 4);
    ASSERT_TRUE(Free());
    EXPECT_EQ(ChannelIsActive(headphone), kActiveStopped); // freed with its device
    EXPECT_EQ(ChannelGetPosition(headphone), -1);
    EXPECT_GT(rms(renderMix(2048), 0), 0.3); // device 0 again, at full volume
    EXPECT_EQ(ChannelGetPosition(deck), 2048 * 4);
}

struct SyncLog {
    int calls = 0;
    bool onGuiThread = true;
    Handle channel = 0;
};

void logSync(Handle, Handle channel, quint32, void* user)
{
    auto* log = static_cast<SyncLog*>(user);
    ++log->calls;
    log->channel = channel;
    log->onGuiThread = log->onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Waits for what the device's clock brings, however slow the machine: the limit only ends a test that fails.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < kGenerousWait.count()) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return done();
}

TEST_F(AudioTest, EndSyncsArriveOnTheGuiThread)
{
    const QString path = make("sync", wobble(0.05));
    const Handle h = StreamCreateFile(false, path, 0, 0, 0);
    SyncLog once, every;
    ASSERT_NE(ChannelSetSync(h, kSyncEnd | kSyncOnetime, 0, &logSync, &once), 0u);
    ASSERT_NE(ChannelSetSync(h, kSyncEnd, 0, &logSync, &every), 0u);
    EXPECT_EQ(ChannelSetSync(h, 12345, 0, &logSync, &every), 0u);
    ASSERT_TRUE(StreamPlay(h, false, kLoop));
    render(h, 2205 * 3 + 10); // wraps three times
    ASSERT_TRUE(waitFor([&] { return every.calls >= 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(every.calls, 3);
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(every.channel, h);
    EXPECT_TRUE(every.onGuiThread);
    EXPECT_TRUE(once.onGuiThread);
}

TEST_F(AudioTest, NoSoundDevicePlaysInRealTime)
{
    ASSERT_TRUE(Free());
    ASSERT_TRUE(Init(0));
    const Handle h = StreamCreateFile(false, make("realtime", wobble(0.3)), 0, 0, 0);
    SyncLog log;
    ASSERT_NE(ChannelSetSync(h, kSyncEnd, 0, &logSync, &log), 0u);
    float spare[2];
    EXPECT_EQ(RenderChannel(h, spare, 1), -1); // a clocked device is not rendered by hand
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(StreamPlay(h, false, 0));
    ASSERT_TRUE(waitFor([&] { return ChannelGetPosition(h) > 0; }));
    EXPECT_EQ(ChannelIsActive(h), kActivePlaying);
    ASSERT_TRUE(waitFor([&] { return log.calls > 0; }));
    EXPECT_GE(timer.elapsed(), 280);
    EXPECT_EQ(ChannelIsActive(h), kActiveStopped);
    EXPECT_EQ(ChannelGetPosition(h), StreamGetLength(h));
    EXPECT_TRUE(log.onGuiThread);
}


// An output that takes samples without time, as ALSA's null PCM does: its thread takes block after block
// and never waits of itself. As a card it waits for each block's time instead.
class UntimedOutput final : public Device {
public:
    static constexpr int kBlock = 383;
    static inline std::atomic<qint64> taken {0};
    static inline bool asACard = false;

    UntimedOutput(int number, int rate) : Device(number, rate, false) {}
    ~UntimedOutput() override { stop(); }
    bool untimed() const { return pace.untimed(); }
    bool start() override
    {
        pace.restart(std::chrono::milliseconds(40), false);
        thread_.start([this, block = std::vector<float>(2 * kBlock)]() mutable {
            takeBlock(block.data(), kBlock);
            taken += kBlock;
            if (asACard)
                std::this_thread::sleep_for(std::chrono::microseconds(1000000 * kBlock / 44100));
        });
        return true;
    }
    void stop() override { thread_.stop(); }

private:
    DeviceThread thread_;
};

TEST_F(AudioTest, AnOutputThatTakesSamplesWithoutTimeKeepsToTheClock)
{
    setOutputStandIn([](int number, int rate) { return std::make_unique<UntimedOutput>(number, rate); });
    const auto cardsBack = qScopeGuard([] { setOutputStandIn({}); });
    ASSERT_TRUE(Free());
    UntimedOutput::taken = 0;
    UntimedOutput::asACard = false;
    QElapsedTimer wall;
    wall.start();
    ASSERT_TRUE(Init(1));
    const Handle deck = StreamCreateFile(false, make("untimed", wobble(20.0)), 0, 0, 0);
    ASSERT_TRUE(StreamPlay(deck, false, 0));
    ASSERT_TRUE(waitFor([&] { return ChannelGetPosition(deck) >= 44100 * 4; })) << "the deck clock advances";
    const double takenSeconds = UntimedOutput::taken / 44100.0;
    const double heardSeconds = ChannelGetPosition(deck) / (44100 * 4.0);
    const double wallSeconds = wall.elapsed() / 1000.0;
    // A thread that spun would have taken the whole title and much more by now; one that keeps to the clock
    // stands at most a second and the output's buffer ahead of it.
    EXPECT_LE(takenSeconds, wallSeconds + 1.5);
    EXPECT_LE(heardSeconds, wallSeconds + 1.5);
    EXPECT_EQ(ChannelIsActive(deck), kActivePlaying);
}

TEST_F(AudioTest, ACardThatTakesSamplesInItsOwnTimeIsLeftAlone)
{
    UntimedOutput* card = nullptr;
    setOutputStandIn([&](int number, int rate) {
        auto made = std::make_unique<UntimedOutput>(number, rate);
        card = made.get();
        return made;
    });
    const auto cardsBack = qScopeGuard([] {
        setOutputStandIn({});
        UntimedOutput::asACard = false;
    });
    UntimedOutput::asACard = true;
    ASSERT_TRUE(Init(1));
    const Handle deck = StreamCreateFile(false, make("timed", wobble(5.0)), 0, 0, 0);
    ASSERT_TRUE(StreamPlay(deck, false, 0));
    // Past the stretch in which an output that takes samples without time shows itself.
    ASSERT_TRUE(waitFor([&] { return ChannelGetPosition(deck) >= 44100 * 4 * 3 / 2; }));
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->untimed());
}

} // namespace
} // namespace sonavi::test
