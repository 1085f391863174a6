#pragma once

// The engine's bookkeeping: the open devices (the last one opened is the current one), the
// handles of streams, effects and syncs, streams waiting until their mixer lets go of them, and
// the read-ahead worker. Everything here is guarded by `mutex`, which no audio thread ever takes.

#include "platform/audio/audio.h"

#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace sonavi::audio {

class Decoder;
class Device;
class Effect;
class LengthCounter;
class ReadAhead;
class Stream;

class Engine {
public:
    static Engine& instance();
    ~Engine();

    std::mutex mutex;

    // Devices.
    bool isOpen(int number) const;
    // A device opened `beside` the others does not become current (unless it is the only one).
    bool open(int number, int rate, bool offline, bool beside = false);
    Device* current() const { return devices_.empty() ? nullptr : devices_.back().get(); }
    Device* find(int number) const; // an open device by its number
    void close(Device* device);
    void closeCurrent() { close(current()); }
    void stop(Device* device); // every stream of the device stops
    void stopCurrent() { stop(current()); }

    // Streams.
    Handle addStream(std::shared_ptr<Stream> stream, Device* device); // device: current() unless named
    // The device a stream is made on: the named one, or the current one when none is named.
    Device* streamDevice(std::optional<int> number) const { return number ? find(*number) : current(); }
    // Takes the lock: a stream of the decoder on that device (0 without one); ready(handle) runs before the
    // stream can be read. A length that the decoder only estimates is counted on another thread.
    Handle addDecoderStream(std::unique_ptr<Decoder> decoder, quint32 flags,
                            const std::function<void(Handle)>& ready = {}, std::optional<int> device = {});
    Stream* stream(Handle handle) const;
    // The same, kept alive for a caller that goes on without the lock.
    std::shared_ptr<Stream> sharedStream(Handle handle) const;
    Device* deviceOf(const Stream& stream) const;
    bool startPlaying(Stream& stream); // puts it in its mixer and on the worker
    void seek(Stream& stream, qint64 frame); // the worker takes the decoder there
    void freeStream(Handle handle);
    Handle nextHandle() { return ++lastHandle_; }
    LengthCounter& lengthCounter();

    // Effects.
    Handle addEffect(Stream& stream, std::unique_ptr<Effect> effect);
    Effect* effect(Handle handle) const;

    // Syncs.
    Handle addSync(Stream& stream, quint32 type, SyncProc proc, void* user);
    // GUI thread, queued from the worker: runs the syncs of `type` (kSyncEnd, kSyncCdError) of a stream
    // `count` times.
    void deliverSyncs(Handle stream, quint32 type, quint32 count);

private:
    Engine() = default;
    struct StreamEntry {
        std::shared_ptr<Stream> stream;
        Device* device;
    };
    struct EffectEntry {
        Handle stream;
        Effect* effect;
    };
    struct SyncEntry {
        Handle stream;
        quint32 type;
        SyncProc proc;
        void* user;
    };
    struct Retired {
        std::shared_ptr<Stream> stream;
        Device* device;
        quint64 mark;
    };
    void dropStream(std::map<Handle, StreamEntry>::iterator it, bool deviceRunning);
    void reap();

    std::vector<std::unique_ptr<Device>> devices_;
    std::map<Handle, StreamEntry> streams_;
    std::map<Handle, EffectEntry> effects_;
    std::map<Handle, SyncEntry> syncs_;
    std::vector<Retired> retired_;
    std::unique_ptr<ReadAhead> worker_;
    std::unique_ptr<LengthCounter> counter_; // stops its count before the streams go
    Handle lastHandle_ = 0;
};

// Runs f(stream) under the engine's lock, or answers `failure` for 0, freed or unknown handles.
template <class R, class F>
R withStream(Handle handle, R failure, F&& f)
{
    Engine& e = Engine::instance();
    std::lock_guard lock(e.mutex);
    Stream* s = e.stream(handle);
    return s ? f(*s) : failure;
}

// Runs f(engine, current device) under the engine's lock, or answers `failure` without a device.
template <class R, class F>
R withDevice(R failure, F&& f)
{
    Engine& e = Engine::instance();
    std::lock_guard lock(e.mutex);
    Device* d = e.current();
    return d ? f(e, *d) : failure;
}

} // namespace sonavi::audio
