// Stream and channel operations of the audio engine: creation, playing, positions, attributes.
#include "platform/audio/audio.h"

#include "platform/audio/device.h"
#include "platform/audio/engine.h"
#include "platform/audio/opendeadline.h"
#include "platform/audio/stream.h"

#include <cmath>

namespace sonavi::audio {

namespace {
// Both ends are accepted by ChannelSetAttributes.
constexpr int kMinRate = 100;
constexpr int kMaxRate = 100000;
} // namespace

namespace {

// A null decoder gives 0, so the result of a failed open can be passed straight in. Flags other
// than kStreamDecode and kLoop are dropped before the engine sees them.
Handle createDecoderStream(std::optional<int> device, std::unique_ptr<Decoder> decoder, quint32 flags)
{
    if (!decoder)
        return 0;
    return Engine::instance().addDecoderStream(std::move(decoder), flags & (kStreamDecode | kLoop), {}, device);
}

Handle createFileStream(std::optional<int> device, bool fromMemory, const QString& path, quint64 offset,
                        quint64 length, quint32 flags)
{
    Engine& e = Engine::instance();
    // Only a whole file named by a path is supported: memory sources and partial ranges are
    // refused before anything is opened.
    if (fromMemory || offset != 0 || length != 0 || path.isEmpty())
        return 0;
    {
        // Spares the open when there is no device to play on. The scope ends the lock before the
        // slow open, and the device is passed on again because this check no longer holds by then.
        std::lock_guard lock(e.mutex);
        if (!e.streamDevice(device))
            return 0;
    }
    // A user's file, opened on a worker within a deadline; not under the lock.
    return createDecoderStream(device, openDecoderInTime(path), flags);
}

} // namespace

Handle StreamCreateFile(bool fromMemory, const QString& path, quint64 offset, quint64 length, quint32 flags)
{
    return createFileStream(std::nullopt, fromMemory, path, offset, length, flags);
}

Handle StreamCreateFileOn(int device, const QString& path, quint32 flags)
{
    return createFileStream(device, false, path, 0, 0, flags);
}

Handle StreamCreateDecoder(std::unique_ptr<Decoder> decoder, quint32 flags)
{
    return createDecoderStream(std::nullopt, std::move(decoder), flags);
}

Handle StreamCreateDecoderOn(int device, std::unique_ptr<Decoder> decoder, quint32 flags)
{
    return createDecoderStream(device, std::move(decoder), flags);
}

bool StreamFree(Handle stream)
{
    Engine& e = Engine::instance();
    // One lock covers the lookup and the release, so the handle cannot go stale between them.
    std::lock_guard lock(e.mutex);
    if (!e.stream(stream))
        return false;
    e.freeStream(stream);
    return true;
}

qint64 StreamGetLength(Handle stream)
{
    return withStream(stream, qint64(-1), [](Stream& s) { return s.reader.frames() * s.bytesPerFrame(); });
}

bool StreamPlay(Handle stream, bool flush, quint32 flags)
{
    return withStream(stream, false, [&](Stream& s) {
        if (s.decodeOnly)
            return false;
        // Each call replaces the loop setting, also for a stream that is already playing.
        s.setLoop(flags & kLoop);
        Engine& e = Engine::instance();
        // The rewind comes before the state check, so a flushed play of a running stream starts it
        // over without a new start.
        if (flush)
            e.seek(s, 0);
        if (s.state() == Stream::Playing)
            return true;
        return e.startPlaying(s);
    });
}

bool ChannelPause(Handle channel)
{
    return withStream(channel, false, [](Stream& s) {
        // A second pause answers false, as does pausing a stopped stream.
        if (s.state() != Stream::Playing)
            return false;
        s.setState(Stream::Paused);
        return true;
    });
}

bool ChannelResume(Handle channel)
{
    return withStream(channel, false, [](Stream& s) {
        if (s.state() != Stream::Paused)
            return false;
        s.setState(Stream::Playing);
        return true;
    });
}

bool ChannelStop(Handle channel)
{
    return withStream(channel, false, [](Stream& s) {
        // Unlike pause and resume, stopping an already stopped stream succeeds.
        if (s.decodeOnly)
            return false;
        s.setState(Stream::Stopped);
        return true;
    });
}

int ChannelIsActive(Handle channel)
{
    return withStream(channel, kActiveStopped, [](Stream& s) {
        // A source that could not be read on is no end: it still claims more.
        if (s.decodeOnly)
            return s.reader.failed() || s.reader.decodePosition() < s.reader.frames() || !s.reader.lengthKnown()
                           || s.loop()
                       ? kActivePlaying
                       : kActiveStopped;
        switch (s.state()) {
        case Stream::Playing:
            // Stalled is no state of its own: the stream is still Playing, so ChannelPause works
            // on it.
            return s.stalled() ? kActiveStalled : kActivePlaying;
        case Stream::Paused:
            return kActivePaused;
        default:
            return kActiveStopped;
        }
    });
}

qint64 ChannelGetPosition(Handle channel)
{
    return withStream(channel, qint64(-1), [](Stream& s) {
        // For a decode-only stream the position is how far the reader has decoded; a played stream
        // keeps its own.
        const qint64 frame = s.decodeOnly ? s.reader.decodePosition() : s.position();
        return frame * s.bytesPerFrame();
    });
}

quint32 ChannelGetEndCount(Handle channel)
{
    return withStream(channel, quint32(0), [](Stream& s) { return s.endCount(); });
}

bool ChannelSetPosition(Handle channel, quint64 bytes)
{
    return withStream(channel, false, [&](Stream& s) {
        // An offset inside a frame moves back to its start: with 4-byte frames, byte 10 becomes
        // frame 2. A position equal to the length is accepted.
        const quint64 frame = bytes / quint64(s.bytesPerFrame());
        if (frame > quint64(s.reader.frames()))
            return false;
        Engine::instance().seek(s, qint64(frame));
        return true;
    });
}

float ChannelBytes2Seconds(Handle channel, quint64 bytes)
{
    return withStream(channel, -1.0f, [&](Stream& s) {
        // Uses the source's rate, not one set by ChannelSetAttributes, so a changed playing speed
        // does not alter the result. At 44100 Hz and 4 bytes to a frame, 176400 bytes are 1
        // second.
        return float(double(bytes) / (double(s.reader.rate()) * s.bytesPerFrame()));
    });
}

qint64 ChannelSeconds2Bytes(Handle channel, float seconds)
{
    return withStream(channel, qint64(-1), [&](Stream& s) {
        // A byte count that 64 bits cannot hold is refused before it is computed.
        const double frames = std::nearbyint(double(seconds) * s.reader.rate());
        // The limit lies just below 2^63, about 9.22e18. The comparison is negated so that NaN
        // fails it too.
        if (!std::isfinite(seconds) || seconds < 0 || !(frames < 9.2e18 / s.bytesPerFrame()))
            return qint64(-1);
        return qint64(frames) * s.bytesPerFrame();
    });
}

bool ChannelSetAttributes(Handle channel, int freq, int volume, int pan)
{
    // The special values mean something other than a plain setting, so they are let through beside
    // the range. All three arguments are checked before any is applied: one bad value leaves the
    // stream unchanged.
    const bool rateOk = freq == kLeaveRate || freq == kOwnRate || (freq >= kMinRate && freq <= kMaxRate);
    const bool volumeOk = volume == kLeaveVolume || (volume >= 0 && volume <= 100);
    const bool panOk = pan == kLeavePan || (pan >= -100 && pan <= 100);
    return withStream(channel, false, [&](Stream& s) {
        if (!rateOk || !volumeOk || !panOk)
            return false;
        s.setAttributes(freq, volume, pan);
        return true;
    });
}

bool ChannelGetAttributes(Handle channel, int* freq, int* volume, int* pan)
{
    return withStream(channel, false, [&](Stream& s) {
        // A null pointer skips that value, so a caller can ask for just one.
        if (freq)
            *freq = s.rate();
        if (volume)
            *volume = s.volume();
        if (pan)
            *pan = s.pan();
        return true;
    });
}

bool ChannelGetInfo(Handle channel, ChannelInfo& info)
{
    return withStream(channel, false, [&](Stream& s) {
        // The source's own rate; the rate in use comes from ChannelGetAttributes.
        info.freq = s.reader.rate();
        info.chans = s.reader.channels();
        info.flags = (s.decodeOnly ? kStreamDecode : 0) | (s.loop() ? kLoop : 0)
                     | (s.reader.sourceBits() == 8 ? kSample8Bits : 0);
        return true;
    });
}

qint64 RenderChannel(Handle channel, float* out, qint64 frames)
{
    return withStream(channel, qint64(-1), [&](Stream& s) {
        // Only a stream on an offline device may be rendered by the caller.
        const Device* device = Engine::instance().deviceOf(s);
        if (!device || !device->offline || !out || frames < 0)
            return qint64(-1);
        DenormalGuard guard;
        for (qint64 done = 0; done < frames;) {
            // Splits the request into blocks of at most kMaxBlock frames. The output is
            // interleaved stereo, so frame number done starts at float 2 * done.
            const int n = int(std::min<qint64>(frames - done, Stream::kMaxBlock));
            float* block = out + 2 * done;
            // A block that renders nothing becomes silence and still counts, so success returns
            // the full number of frames asked for.
            if (!s.render(block, n, true))
                std::fill(block, block + 2 * n, 0.0f);
            done += n;
        }
        return frames;
    });
}

} // namespace sonavi::audio
