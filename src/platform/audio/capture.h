#pragma once

// Recording from the sound card: the default input through PortAudio at a given rate, two channels of
// 16-bit samples. The device's thread only copies its blocks into a ring buffer (and keeps to the clock where
// the device gives samples without time); the GUI thread takes them out for the encoder and reads the position
// and the level. Whoever makes the recording may hand in a source of its own in place of the card (a test does).

#include "platform/audio/clockpace.h"

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace sonavi::audio {

class CaptureDevice {
public:
    // Called on the device's thread with interleaved stereo frames.
    using Sink = std::function<void(const qint16* samples, int frames)>;
    virtual ~CaptureDevice() = default;
    virtual bool open(int rate, Sink sink) = 0;
    virtual bool start() = 0;
    virtual void stop() = 0; // after it returns the sink is not called any more
};

// What a device's own thread hands its blocks through: on to the sink, then, for a device that gives samples
// without time, a wait for the clock. buffer: how much the device holds before it hands on a block.
class PacedSink {
public:
    PacedSink(int rate, std::chrono::microseconds buffer, CaptureDevice::Sink sink);
    void operator()(const qint16* samples, int frames);

private:
    CaptureDevice::Sink sink_;
    ClockPace pace_;
};

// Makes the input device of a recording; null when there is none.
using CaptureFactory = std::function<std::unique_ptr<CaptureDevice>()>;

// The card's default input; null when there is no input device.
std::unique_ptr<CaptureDevice> makeCaptureDevice();

// One recording device and its channel.
class Recording {
public:
    static constexpr int kChannels = 2;
    static constexpr int kBytesPerFrame = 4;

    // The input comes from capture (the card's when empty).
    explicit Recording(CaptureFactory capture = {});
    ~Recording();

    // Opens the input device; false when there is none.
    bool init();
    void free();
    // Starts the channel at `rate`, paused or running; false when the device does not start.
    bool start(int rate, bool paused);
    bool resume();
    void stop();
    // kActivePlaying, kActivePaused or kActiveStopped.
    int isActive() const;
    // Bytes recorded since the start (paused time does not count).
    qint64 position() const { return position_.load(); }
    double bytesToSeconds(qint64 bytes) const;
    // Peak of the latest block: left in the low 16 bits, right in the high, 0..128; -1 when not recording.
    qint32 level() const;
    // The samples recorded since the last call, as little-endian 16-bit PCM.
    QByteArray take();
    // Frames that did not fit the ring buffer because nobody took them in time.
    qint64 droppedFrames() const { return dropped_.load(); }

    // The device's thread.
    void write(const qint16* samples, int frames);

private:
    CaptureFactory capture_;
    std::unique_ptr<CaptureDevice> device_;
    std::vector<qint16> ring_;
    std::atomic<qint64> writeIndex_ {0}; // in samples, ever growing
    std::atomic<qint64> readIndex_ {0};
    std::atomic<qint64> position_ {0};
    std::atomic<qint64> dropped_ {0};
    std::atomic<qint32> level_ {0};
    std::atomic<int> state_ {0};
    int rate_ = 44100;
    bool running_ = false; // the device is started
};

} // namespace sonavi::audio
