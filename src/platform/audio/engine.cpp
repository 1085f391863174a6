/*
 * Keeps the open devices, their streams, and the effects and syncs tied to those streams, each
 * found by handle in a map. A stream enters through addDecoderStream, is tied by startPlaying to
 * its device's mixer and the read-ahead worker, and leaves through dropStream, which undoes those
 * ties. The mixer holds raw pointers, so a dropped stream may wait in retired_ until reap() finds
 * the mixer past it. addDecoderStream and deliverSyncs lock the mutex themselves; methods such as
 * freeStream and addSync touch the same maps and leave locking to the caller.
 */
#include "platform/audio/engine.h"

#include "platform/audio/device.h"
#include "platform/audio/lengthcounter.h"
#include "platform/audio/readahead.h"
#include "platform/audio/stream.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace sonavi::audio {

Engine& Engine::instance()
{
    static Engine engine;
    return engine;
}

Engine::~Engine()
{
    std::lock_guard lock(mutex);
    while (!devices_.empty())
        closeCurrent();
}

bool Engine::isOpen(int number) const
{
    for (const auto& d : devices_)
        if (d->number == number)
            return true;
    return false;
}

Device* Engine::find(int number) const
{
    for (const auto& d : devices_)
        if (d->number == number)
            return d.get();
    return nullptr;
}

bool Engine::open(int number, int rate, bool offline, bool beside)
{
    // Both ends of the range are accepted: 1000 and 192000 pass, 999 does not.
    if (isOpen(number) || rate < 1000 || rate > 192000)
        return false;
    std::unique_ptr<Device> device = openDevice(number, rate, offline);
    if (!device)
        return false;
    if (!worker_) {
        // The callback only queues the delivery, so sync procs run on the application object's
        // thread, not the worker's. Without an application object the event is dropped.
        worker_ = std::make_unique<ReadAhead>([](quint32 stream, quint32 count) {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [stream, count] { Engine::instance().deliverSyncs(stream, kSyncEnd, count); },
                    Qt::QueuedConnection);
        });
    }
    // A device opened beside others goes to the front, which leaves the last entry of devices_ in
    // place.
    if (beside && !devices_.empty())
        devices_.insert(devices_.begin(), std::move(device));
    else
        devices_.push_back(std::move(device));
    return true;
}

void Engine::close(Device* device)
{
    if (!device)
        return;
    device->stop();
    for (auto it = streams_.begin(); it != streams_.end();) {
        // dropStream erases the entry, so the next iterator is taken first; erasing from a map
        // leaves the others valid.
        auto next = std::next(it);
        if (it->second.device == device)
            dropStream(it, false);
        it = next;
    }
    // Retired entries point at the device and reap() asks its mixer, so they must go before the
    // device does.
    std::erase_if(retired_, [device](const Retired& r) { return r.device == device; });
    std::erase_if(devices_, [device](const std::unique_ptr<Device>& d) { return d.get() == device; });
    if (devices_.empty())
        worker_.reset();
}

void Engine::stop(Device* device)
{
    for (auto& [handle, entry] : streams_)
        if (entry.device == device)
            entry.stream->setState(Stream::Stopped);
}

Handle Engine::addStream(std::shared_ptr<Stream> stream, Device* device)
{
    reap();
    // Read before the pointer is moved into the map entry.
    const Handle h = stream->handle;
    streams_[h] = StreamEntry{std::move(stream), device};
    return h;
}

Handle Engine::addDecoderStream(std::unique_ptr<Decoder> decoder, quint32 flags,
                                const std::function<void(Handle)>& ready, std::optional<int> number)
{
    std::lock_guard lock(mutex);
    Device* device = streamDevice(number);
    if (!device)
        return 0;
    const Handle handle = nextHandle();
    // Runs with the mutex held and before the stream is in streams_, so looking the handle up here
    // still gives null.
    if (ready)
        ready(handle);
    // Taken while the decoder is still ours; the next statement moves it into the stream.
    Decoder::Counter count = decoder->counter();
    auto stream = std::make_shared<Stream>(handle, std::move(decoder), device->mixer.rate, flags);
    if (count)
        lengthCounter().add(stream, std::move(count));
    return addStream(std::move(stream), device);
}

LengthCounter& Engine::lengthCounter()
{
    if (!counter_)
        counter_ = std::make_unique<LengthCounter>();
    return *counter_;
}

Stream* Engine::stream(Handle handle) const
{
    const auto it = streams_.find(handle);
    return it == streams_.end() ? nullptr : it->second.stream.get();
}

std::shared_ptr<Stream> Engine::sharedStream(Handle handle) const
{
    const auto it = streams_.find(handle);
    return it == streams_.end() ? nullptr : it->second.stream;
}

Device* Engine::deviceOf(const Stream& stream) const
{
    const auto it = streams_.find(stream.handle);
    return it == streams_.end() ? nullptr : it->second.device;
}

bool Engine::startPlaying(Stream& stream)
{
    const auto it = streams_.find(stream.handle);
    if (it == streams_.end() || stream.decodeOnly || !stream.prepare())
        return false;
    if (!it->second.device->mixer.attach(&stream))
        return false;
    // The worker shares ownership of the stream and learns of it before play(); the wake comes
    // after, once there is a playing stream to serve.
    if (worker_)
        worker_->add(it->second.stream);
    stream.play();
    if (worker_)
        worker_->wake();
    return true;
}

void Engine::seek(Stream& stream, qint64 frame)
{
    stream.seek(frame);
    if (worker_)
        worker_->wake();
}

void Engine::dropStream(std::map<Handle, StreamEntry>::iterator it, bool deviceRunning)
{
    const Handle h = it->first;
    Stream& s = *it->second.stream;
    Device* device = it->second.device;
    s.setState(Stream::Stopped);
    device->mixer.detach(&s);
    if (worker_)
        worker_->remove(&s);
    if (counter_)
        counter_->cancel(&s);
    // The stream's chain owns the effects, so their handles must go with it or effect() would
    // return dangling pointers.
    std::erase_if(effects_, [h](const auto& e) { return e.second.stream == h; });
    std::erase_if(syncs_, [h](const auto& e) { return e.second.stream == h; });
    // Read after detach: a mix already under way may still use the raw pointer, so the stream is
    // kept alive until the mixer is quiescent since this mark.
    const quint64 mark = device->mixer.mixCount();
    if (deviceRunning && !device->mixer.quiescentSince(mark))
        retired_.push_back({std::move(it->second.stream), device, mark});
    streams_.erase(it);
}

void Engine::freeStream(Handle handle)
{
    reap();
    const auto it = streams_.find(handle);
    if (it != streams_.end())
        dropStream(it, true);
}

void Engine::reap()
{
    std::erase_if(retired_, [](const Retired& r) { return r.device->mixer.quiescentSince(r.mark); });
}

Handle Engine::addEffect(Stream& stream, std::unique_ptr<Effect> effect)
{
    // The chain takes ownership and the map keeps only a raw pointer. A 33rd effect finds no slot
    // and yields 0.
    Effect* raw = stream.effects.add(std::move(effect));
    if (!raw)
        return 0;
    const Handle h = nextHandle();
    effects_[h] = EffectEntry{stream.handle, raw};
    return h;
}

Effect* Engine::effect(Handle handle) const
{
    const auto it = effects_.find(handle);
    return it == effects_.end() ? nullptr : it->second.effect;
}

Handle Engine::addSync(Stream& stream, quint32 type, SyncProc proc, void* user)
{
    const Handle h = nextHandle();
    syncs_[h] = SyncEntry{stream.handle, type, proc, user};
    return h;
}

// Makes one round per count, collecting the due syncs afresh each time. With count 3, one lasting
// and one onetime sync, the rounds make 2, 1 and 1 calls.
void Engine::deliverSyncs(Handle stream, quint32 type, quint32 count)
{
    for (quint32 i = 0; i < count; ++i) {
        // Copies, because a callback may change syncs_ while the round is running.
        std::vector<std::pair<Handle, SyncEntry>> due;
        {
            std::lock_guard lock(mutex);
            for (auto it = syncs_.begin(); it != syncs_.end();) {
                const SyncEntry& s = it->second;
                if (s.stream == stream && (s.type & ~kSyncOnetime) == type) {
                    due.emplace_back(it->first, s);
                    if (s.type & kSyncOnetime) {
                        // Erased under the same lock that collected it, so no other delivery can
                        // fire it again.
                        it = syncs_.erase(it);
                        continue;
                    }
                }
                ++it;
            }
        }
        if (due.empty())
            return;
        for (const auto& [handle, sync] : due) {
            {
                std::lock_guard lock(mutex);
                if (!streams_.count(stream)) // freed by an earlier sync
                    return;
            }
            // Called with the mutex released, so a callback can enter methods that lock it.
            sync.proc(handle, stream, 0, sync.user);
        }
    }
}

} // namespace sonavi::audio
