/*
 * Plays the mix on a sound card: start() opens a stream whose callback, on PortAudio's thread,
 * passes the card's buffer to renderOut(), which fills it through takeBlock(). Device numbers
 * count from 1 into a list of output-capable devices gathered once, so a card plugged in later is
 * not in it. A non-null stream_ means started, and both start() and stop() go by it.
 */
#include "platform/audio/portaudiodevice.h"

#include "platform/audio/stream.h"

#include <algorithm>
#include <mutex>
#include <portaudio.h>
#include <vector>

namespace sonavi::audio {

namespace {

// PortAudio is started once, on the first question about a real device, and stays up until the
// process ends: devices may still be closing while static objects are destroyed.
struct Backend {
    Backend()
    {
        ok = Pa_Initialize() == paNoError;
        if (!ok)
            return;
        const int count = Pa_GetDeviceCount();
        for (int i = 0; i < count; ++i) {
            const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
            if (info && info->maxOutputChannels > 0)
                outputs.push_back(i);
        }
    }
    bool ok = false;
    std::vector<PaDeviceIndex> outputs;
};

Backend& backend()
{
    // Never deleted, so no destructor runs at exit; the static local makes concurrent first calls
    // initialise it once.
    static Backend* instance = new Backend;
    return *instance;
}

int callback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
             PaStreamCallbackFlags, void* device)
{
    static_cast<PortAudioDevice*>(device)->renderOut(static_cast<float*>(output), frames);
    return paContinue;
}

} // namespace

PortAudioDevice::PortAudioDevice(int number, int rate)
    : Device(number, rate, false), scratch_(std::make_unique<float[]>(Stream::kMaxBlock * 2))
{
}

int PortAudioDevice::outputCount() { return int(backend().outputs.size()); }

std::optional<QString> PortAudioDevice::description(int index)
{
    Backend& b = backend();
    if (index < 1 || index > int(b.outputs.size()))
        return std::nullopt;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(b.outputs[std::size_t(index - 1)]);
    if (!info || !info->name)
        return std::nullopt;
    return QString::fromUtf8(info->name);
}

bool PortAudioDevice::start()
{
    Backend& b = backend();
    // A second start() on an open stream reports true, a number outside the list false.
    if (stream_ || number < 1 || number > int(b.outputs.size()))
        return stream_ != nullptr;
    const PaDeviceIndex index = b.outputs[std::size_t(number - 1)];
    const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
    if (!info)
        return false;
    // A card with six outputs is opened with two. renderOut() reads this, so it is set before the
    // stream starts.
    channels_ = std::min(2, info->maxOutputChannels);
    PaStreamParameters out{};
    out.device = index;
    out.channelCount = channels_;
    out.sampleFormat = paFloat32;
    out.suggestedLatency = info->defaultHighOutputLatency;
    PaStream* stream = nullptr;
    if (Pa_OpenStream(&stream, nullptr, &out, mixer.rate, paFramesPerBufferUnspecified, paNoFlag, &callback,
                      this)
        != paNoError)
        return false;
    const PaStreamInfo* opened = Pa_GetStreamInfo(stream);
    // Done before the stream starts, as the callback may come at once. A latency of 0.02 s gives
    // 20000 microseconds.
    pace.restart(std::chrono::microseconds(qint64(1e6 * (opened ? opened->outputLatency : 0))), false);
    if (Pa_StartStream(stream) != paNoError) {
        Pa_CloseStream(stream);
        return false;
    }
    stream_ = stream;
    return true;
}

void PortAudioDevice::stop()
{
    if (!stream_)
        return;
    // Once this returns the callback no longer runs, so the object it points to may go.
    Pa_StopStream(stream_);
    Pa_CloseStream(stream_);
    stream_ = nullptr;
}

void PortAudioDevice::renderOut(float* out, unsigned long frames)
{
    if (channels_ == 2) {
        takeBlock(out, int(frames));
        return;
    }
    while (frames > 0) { // a mono card gets the middle of the mix
        const int n = int(std::min<unsigned long>(frames, Stream::kMaxBlock));
        // scratch_ holds kMaxBlock stereo frames, so a longer request goes in pieces. Left 0.8 and
        // right 0.4 give 0.6.
        takeBlock(scratch_.get(), n);
        for (int i = 0; i < n; ++i)
            out[i] = 0.5f * (scratch_[2 * i] + scratch_[2 * i + 1]);
        out += n;
        frames -= unsigned(n);
    }
}

} // namespace sonavi::audio
