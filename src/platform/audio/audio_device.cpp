// Engine and device operations of the audio engine.
#include "platform/audio/audio.h"

#include "platform/audio/device.h"
#include "platform/audio/engine.h"

namespace sonavi::audio {

namespace {
constexpr quint32 kVersion = 2; // major 2 in the low word, minor 0 in the high word
// Callers take 8 or more as the sign that ChannelSetFX effects are available, so this must not
// drop below 8.
constexpr int kEffectsVersion = 9;
} // namespace

quint32 GetVersion() { return kVersion; }

std::optional<QString> GetDeviceDescription(int device)
{
    if (device < 0)
        return std::nullopt;
    return deviceDescription(device);
}

// Only the device number and the rate are used; the unnamed parameters are accepted and ignored. A
// negative number answers false before open is tried.
bool Init(int device, int freq, quint32, QWidget*, const void*)
{
    Engine& e = Engine::instance();
    std::lock_guard lock(e.mutex);
    return device >= 0 && e.open(device, freq, false);
}

bool InitOffline(int device, int freq)
{
    Engine& e = Engine::instance();
    std::lock_guard lock(e.mutex);
    return device >= 0 && e.open(device, freq, true);
}

bool InitBeside(int device, int freq, bool offline)
{
    Engine& e = Engine::instance();
    std::lock_guard lock(e.mutex);
    // The extra true is what sets this apart from Init and InitOffline: the device opens without
    // becoming the current one.
    return device >= 0 && e.open(device, freq, offline, true);
}

namespace {

// Runs f(engine, device) under the engine's lock for an open device, or answers false.
template <class F>
bool withNamedDevice(int number, F&& f)
{
    // The lock is held from the lookup until f returns, so the device found cannot be closed by
    // another call that takes this lock while f uses it.
    Engine& e = Engine::instance();
    std::lock_guard lock(e.mutex);
    Device* d = e.find(number);
    return d && f(e, *d);
}

} // namespace

bool FreeDevice(int device)
{
    return withNamedDevice(device, [](Engine& e, Device& d) {
        e.close(&d);
        return true;
    });
}

bool StopDevice(int device)
{
    return withNamedDevice(device, [](Engine& e, Device& d) {
        e.stop(&d);
        return true;
    });
}

bool SetDeviceVolume(int device, int volume)
{
    // The range is tested first, so a volume of 101 answers false without taking the lock or
    // looking for the device.
    return volume >= 0 && volume <= 100 && withNamedDevice(device, [&](Engine&, Device& d) {
        d.mixer.setMasterVolume(volume);
        return true;
    });
}

bool Free()
{
    // The first argument of withDevice is the answer when there is no current device. The calls
    // from here on act on that device, while the ones above look theirs up by number.
    return withDevice(false, [](Engine& e, Device&) {
        e.closeCurrent();
        return true;
    });
}

bool Stop()
{
    return withDevice(false, [](Engine& e, Device&) {
        e.stopCurrent();
        return true;
    });
}

bool SetVolume(int volume)
{
    if (volume < 0 || volume > 100)
        return false;
    return withDevice(false, [&](Engine&, Device& d) {
        d.mixer.setMasterVolume(volume);
        return true;
    });
}

bool GetInfo(EngineInfo& info)
{
    return withDevice(false, [&](Engine&, Device& d) {
        info.effectsVersion = kEffectsVersion;
        info.outputRate = d.mixer.rate;
        return true;
    });
}

qint64 RenderMix(float* out, qint64 frames)
{
    return withDevice(qint64(-1), [&](Engine&, Device& d) {
        // Only an offline device may be rendered by hand. The upper bound keeps the cast to int
        // below from cutting the count. Failures are spelled qint64(-1) because both returns of
        // the lambda must have the same type; 0 frames with a valid buffer answers 0.
        if (!d.offline || !out || frames < 0 || frames > INT_MAX)
            return qint64(-1);
        d.mixer.render(out, int(frames), true);
        return frames;
    });
}

} // namespace sonavi::audio
