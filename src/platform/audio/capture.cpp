/*
 * Carries samples from the input device's thread to the thread that calls take(), through a ring
 * buffer with one writer and one reader. The PortAudio callback hands each block to a PacedSink,
 * which passes it to Recording::write() and then lets the clock catch up. The write and read
 * indices only grow during a recording, and their atomic stores publish finished work to the other
 * side, so no lock is needed. Call init() before start(); start() resets the ring, which is
 * allowed only while the device is stopped.
 */
#include "platform/audio/capture.h"

#include "platform/audio/audio.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <portaudio.h>

namespace sonavi::audio {

namespace capture {

// PortAudio counts its users; this one stays for the life of the process, as the output side does.
bool portAudioUp()
{
    // Runs once, on the first call; a failure is remembered and not tried again.
    static const bool ok = Pa_Initialize() == paNoError;
    return ok;
}

class PortAudioCapture final : public CaptureDevice {
public:
    ~PortAudioCapture() override
    {
        stop();
        if (stream_)
            Pa_CloseStream(stream_);
    }

    bool open(int rate, Sink sink) override
    {
        // The old stream is closed before sink_ is reset, because its callback dereferences sink_.
        // The null pointer makes start() answer false if this open fails.
        if (stream_) {
            Pa_CloseStream(stream_);
            stream_ = nullptr;
        }
        sink_.reset();
        const PaDeviceIndex index = Pa_GetDefaultInputDevice();
        const PaDeviceInfo* info = index == paNoDevice ? nullptr : Pa_GetDeviceInfo(index);
        if (!info)
            return false;
        PaStreamParameters in {};
        in.device = index;
        in.channelCount = Recording::kChannels;
        in.sampleFormat = paInt16;
        // The high latency gives the device more buffer, which suits recording better than a short
        // delay.
        in.suggestedLatency = info->defaultHighInputLatency;
        if (Pa_OpenStream(&stream_, &in, nullptr, rate, paFramesPerBufferUnspecified, paNoFlag, &callback, this)
            != paNoError)
            return false;
        const PaStreamInfo* opened = Pa_GetStreamInfo(stream_);
        // The sink needs the latency of the opened stream, so it is made after the open, yet
        // before start() lets the callback run. A latency of 0.1 s becomes 100000 microseconds.
        sink_.emplace(rate, std::chrono::microseconds(qint64(1e6 * (opened ? opened->inputLatency : 0))),
                      std::move(sink));
        return true;
    }

    bool start() override { return stream_ && Pa_StartStream(stream_) == paNoError; }

    void stop() override
    {
        // Pa_IsStreamActive answers a negative code on error, hence the comparison with 1.
        // Pa_StopStream waits for the running callback to finish.
        if (stream_ && Pa_IsStreamActive(stream_) == 1)
            Pa_StopStream(stream_);
    }

private:
    static int callback(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                        PaStreamCallbackFlags, void* self)
    {
        auto* capture = static_cast<PortAudioCapture*>(self);
        if (input)
            (*capture->sink_)(static_cast<const qint16*>(input), int(frames));
        return paContinue;
    }

    PaStream* stream_ = nullptr;
    std::optional<PacedSink> sink_;
};

// At 44100 Hz the ring holds 20 * 44100 * 2 = 1764000 samples.
constexpr qint64 kRingSeconds = 20;

} // namespace capture

PacedSink::PacedSink(int rate, std::chrono::microseconds buffer, CaptureDevice::Sink sink)
    : sink_(std::move(sink)), pace_(rate, ClockPace::kCaptureSlack)
{
    pace_.restart(buffer, false);
}

void PacedSink::operator()(const qint16* samples, int frames)
{
    // The samples are handed on before the wait, so pacing does not delay them.
    sink_(samples, frames);
    pace_.served(frames);
}

std::unique_ptr<CaptureDevice> makeCaptureDevice()
{
    if (!capture::portAudioUp() || Pa_GetDefaultInputDevice() == paNoDevice)
        return nullptr;
    return std::make_unique<capture::PortAudioCapture>();
}

Recording::Recording(CaptureFactory capture) : capture_(capture ? std::move(capture) : makeCaptureDevice) {}

// Members die in reverse order, ring_ before device_, so the device must be stopped and released
// here first.
Recording::~Recording() { free(); }

bool Recording::init()
{
    free();
    device_ = capture_();
    return device_ != nullptr;
}

void Recording::free()
{
    stop();
    device_.reset();
}

bool Recording::start(int rate, bool paused)
{
    // The device's thread must be out of write() before the ring is reallocated and the indices go
    // back to 0.
    stop();
    if (!device_)
        return false;
    rate_ = rate;
    ring_.assign(size_t(capture::kRingSeconds * rate * kChannels), 0);
    writeIndex_ = 0;
    readIndex_ = 0;
    position_ = 0;
    dropped_ = 0;
    level_ = 0;
    // Set before the device starts, because write() discards blocks in any other state and the
    // first ones would be lost.
    state_ = paused ? kActivePaused : kActivePlaying;
    if (!device_->open(rate, [this](const qint16* samples, int frames) { write(samples, frames); })
        || !device_->start()) {
        state_ = kActiveStopped;
        return false;
    }
    running_ = true;
    return true;
}

bool Recording::resume()
{
    // The device keeps running while paused and write() ignores its blocks, so only the state has
    // to change.
    if (!running_)
        return false;
    state_ = kActivePlaying;
    return true;
}

void Recording::stop()
{
    if (running_ && device_)
        device_->stop();
    running_ = false;
    state_ = kActiveStopped;
}

int Recording::isActive() const { return state_.load(); }

double Recording::bytesToSeconds(qint64 bytes) const { return double(bytes) / double(rate_ * kBytesPerFrame); }

qint32 Recording::level() const { return state_.load() == kActivePlaying ? level_.load() : -1; }

QByteArray Recording::take()
{
    // Pairs with the release store in write(): samples before this index are complete.
    const qint64 end = writeIndex_.load(std::memory_order_acquire);
    qint64 begin = readIndex_.load();
    QByteArray bytes;
    bytes.reserve(int((end - begin) * 2));
    const qint64 size = qint64(ring_.size());
    while (begin < end) {
        const qint64 at = begin % size;
        // Stops at the ring's end, so a wrapped range takes two rounds: with size 10, begin 8 and
        // end 13, 2 samples from slot 8, then 3 from slot 0.
        const qint64 count = std::min(end - begin, size - at);
        // Samples are stored in the machine's order; the WAV data is little-endian, as the machine is.
        bytes.append(reinterpret_cast<const char*>(ring_.data() + at), int(count * 2));
        begin += count;
    }
    // Stored only after the copy, since it lets write() reuse those slots.
    readIndex_.store(end, std::memory_order_release);
    return bytes;
}

void Recording::write(const qint16* samples, int frames)
{
    if (state_.load() != kActivePlaying || ring_.empty())
        return;
    int peakLeft = 0;
    int peakRight = 0;
    for (int i = 0; i < frames; ++i) {
        // Widened to int first, as -32768 has no positive 16-bit counterpart. That peak gives
        // level 128; 16384 gives 64.
        peakLeft = std::max(peakLeft, std::abs(int(samples[2 * i])));
        peakRight = std::max(peakRight, std::abs(int(samples[2 * i + 1])));
    }
    level_ = qint32(peakLeft * 128 / 32768) | (qint32(peakRight * 128 / 32768) << 16);
    // Counts the whole block, including frames dropped below.
    position_ += qint64(frames) * kBytesPerFrame;

    const qint64 size = qint64(ring_.size());
    qint64 head = writeIndex_.load(std::memory_order_relaxed);
    const qint64 free = size - (head - readIndex_.load(std::memory_order_acquire));
    // Keeps whole frames only, or left and right would swap from then on. With 5 samples free and
    // 4 frames arriving, 4 samples are stored and 2 frames are dropped, the newest ones.
    const qint64 count = std::min<qint64>(free, qint64(frames) * kChannels) / kChannels * kChannels;
    dropped_ += frames - count / kChannels;
    for (qint64 i = 0; i < count; ++i)
        ring_[size_t((head + i) % size)] = samples[i];
    writeIndex_.store(head + count, std::memory_order_release);
}

} // namespace sonavi::audio
