// Effects, data, levels and syncs of the audio engine.
#include "platform/audio/audio.h"

#include "platform/audio/effects.h"
#include "platform/audio/engine.h"
#include "platform/audio/stream.h"

namespace sonavi::audio {

namespace {

// Used as a divisor: at 44100 Hz, ChannelGetLevel looks at 44100 / 50 = 882 frames.
constexpr int kLevelsPerSecond = 50; // the level covers the last 20 ms

// Copies params into the effect, or the effect's values into params, under one hold of the
// engine's lock, so the effect found by its handle stays valid throughout. The type comparison is
// what makes the static_cast sound, so T and type must name the same effect. On an unknown handle
// or another type it answers false and leaves params as they were.
template <class T, class Params>
bool withEffect(Handle fx, quint32 type, Params& params, bool write)
{
    Engine& e = Engine::instance();
    std::lock_guard lock(e.mutex);
    Effect* effect = e.effect(fx);
    if (!effect || effect->type() != type)
        return false;
    auto* typed = static_cast<T*>(effect);
    if (write)
        return typed->set(params);
    params = typed->get();
    return true;
}

} // namespace

qint32 ChannelGetData(Handle channel, void* buffer, quint32 length)
{
    if (!buffer)
        return -1;
    std::shared_ptr<Stream> decoding;
    const qint32 answer = withStream(channel, qint32(-1), [&](Stream& s) -> qint32 {
        if (length == kDataFft512) {
            if (s.decodeOnly)
                return -1;
            auto* out = static_cast<float*>(buffer);
            // A stopped stream fills all bins with zeros, so the caller gets a complete spectrum.
            // A paused one still reads the tap.
            if (s.state() == Stream::Stopped)
                std::fill(out, out + Tap::kBins, 0.0f);
            else
                s.tap.spectrum(out);
            return qint32(Tap::kBins * sizeof(float));
        }
        // From here length is a byte count, and only for streams that are read, not played. A
        // count sharing a bit with the spectrum request is refused.
        if (!s.decodeOnly || (length & kDataFft512))
            return -1;
        // Takes shared ownership for the read below. The 0 returned here is not the answer once
        // decoding is set.
        decoding = Engine::instance().sharedStream(channel);
        return 0;
    });
    if (!decoding)
        return answer;
    // Read without the engine's lock: a file that answers late holds only the caller (a tool's worker), never
    // the other streams or the window. The stream stays alive until the read returns, even if it is freed
    // meanwhile.
    const int frames = int(length / quint32(decoding->bytesPerFrame()));
    const int got = decoding->reader.readPcm(static_cast<qint16*>(buffer), frames, decoding->loop());
    // No frames read gives -1, not 0, so the end and a failure look alike here.
    return got > 0 ? got * decoding->bytesPerFrame() : -1;
}

qint32 ChannelGetLevel(Handle channel)
{
    return withStream(channel, qint32(-1), [](Stream& s) -> qint32 {
        if (s.decodeOnly)
            return -1;
        if (s.state() != Stream::Playing)
            return 0;
        return s.tap.level(s.outputRate / kLevelsPerSecond);
    });
}

Handle ChannelSetFX(Handle channel, quint32 type)
{
    return withStream(channel, Handle(0), [&](Stream& s) -> Handle {
        if (s.decodeOnly)
            return 0;
        std::unique_ptr<Effect> effect;
        if (type == kFxParamEq)
            effect = std::make_unique<ParamEq>(s.outputRate);
        else if (type == kFxReverb)
            effect = std::make_unique<Reverb>(s.outputRate);
        else
            return 0;
        return Engine::instance().addEffect(s, std::move(effect));
    });
}

bool FXSetParameters(Handle fx, const ParamEqParameters& parameters)
{
    // withEffect takes a mutable reference because it serves both directions, so the const
    // argument is copied first.
    auto p = parameters;
    return withEffect<ParamEq>(fx, kFxParamEq, p, true);
}

bool FXSetParameters(Handle fx, const ReverbParameters& parameters)
{
    auto p = parameters;
    return withEffect<Reverb>(fx, kFxReverb, p, true);
}

bool FXGetParameters(Handle fx, ParamEqParameters& parameters)
{
    return withEffect<ParamEq>(fx, kFxParamEq, parameters, false);
}

bool FXGetParameters(Handle fx, ReverbParameters& parameters)
{
    return withEffect<Reverb>(fx, kFxReverb, parameters, false);
}

Handle ChannelSetSync(Handle channel, quint32 type, quint64, SyncProc proc, void* user)
{
    // The one-time flag is taken off only to check the kind; addSync gets the full type and so
    // still sees it.
    const quint32 kind = type & ~kSyncOnetime;
    if (!proc || (kind != kSyncEnd && kind != kSyncCdError))
        return 0;
    return withStream(channel, Handle(0), [&](Stream& s) -> Handle {
        if (s.decodeOnly && kind == kSyncEnd)
            return 0;
        return Engine::instance().addSync(s, type, proc, user);
    });
}

} // namespace sonavi::audio
