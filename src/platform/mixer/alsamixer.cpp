/*
 * Reads and sets the playback and capture controls of the first ALSA card through the library's
 * simple elements. open() prepares handle_, and the methods for a named element look it up afresh
 * through find() or findCapture(), then act on the result at once. Both lookups give nullptr while
 * the mixer is closed, which the callers turn into false or no value. Playback volumes stay in the
 * card's own units, while capture levels are scaled to percent.
 */
#include "platform/mixer/alsamixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sonavi::platform {

namespace {
// Saturates instead of wrapping where long is 64 bits wide: 3000000000 becomes 2147483647.
int32_t toInt32(long value)
{
    return static_cast<int32_t>(std::clamp<long>(value, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}
} // namespace

AlsaMixer::~AlsaMixer() { close(); }

bool AlsaMixer::open()
{
    // Closing first lets open() be called again without leaking the old handle; if the new attempt
    // fails, the mixer stays closed.
    close();
    int card = -1;
    // Starting from -1 asks for the first card. With no card the call succeeds but leaves -1, so
    // both the result and the number are tested.
    if (snd_card_next(&card) < 0 || card < 0)
        return false;
    const std::string device = "hw:" + std::to_string(card);
    snd_mixer_t* handle = nullptr;
    if (snd_mixer_open(&handle, 0) < 0)
        return false;
    // The element class must be registered before the load, which is what creates the elements. On
    // failure the local handle is closed here, because handle_ does not own it yet.
    if (snd_mixer_attach(handle, device.c_str()) < 0 || snd_mixer_selem_register(handle, nullptr, nullptr) < 0
        || snd_mixer_load(handle) < 0) {
        snd_mixer_close(handle);
        return false;
    }
    handle_ = handle;
    return true;
}

void AlsaMixer::close()
{
    if (handle_)
        snd_mixer_close(handle_);
    handle_ = nullptr;
}

// The element's playback volume (wantVolume) or playback switch; nullptr when it has none.
snd_mixer_elem_t* AlsaMixer::find(const std::string& element, bool wantVolume)
{
    if (!handle_)
        return nullptr;
    // Takes in what others changed on the card since the last call.
    snd_mixer_handle_events(handle_);
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    // Elements of the same name differ by index; only the one with index 0 is reached.
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, element.c_str());
    // The element belongs to the mixer handle and can vanish when later events are handled, so
    // callers must not keep the pointer.
    snd_mixer_elem_t* elem = snd_mixer_find_selem(handle_, id);
    if (!elem)
        return nullptr;
    const bool has = wantVolume ? snd_mixer_selem_has_playback_volume(elem) : snd_mixer_selem_has_playback_switch(elem);
    return has ? elem : nullptr;
}

bool AlsaMixer::volumeRange(const std::string& element, int32_t& min, int32_t& max)
{
    snd_mixer_elem_t* elem = find(element, true);
    long low = 0;
    long high = 0;
    if (!elem || snd_mixer_selem_get_playback_volume_range(elem, &low, &high) < 0)
        return false;
    // The outputs are written only on success; a failed call leaves the caller's values as they
    // were.
    min = toInt32(low);
    max = toInt32(high);
    return true;
}

bool AlsaMixer::hasMute(const std::string& element) { return find(element, false) != nullptr; }

// Values are read from the first channel (the only one of a mono element) and written to all.
std::optional<int32_t> AlsaMixer::volume(const std::string& element)
{
    snd_mixer_elem_t* elem = find(element, true);
    long value = 0;
    if (!elem || snd_mixer_selem_get_playback_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &value) < 0)
        return std::nullopt;
    return toInt32(value);
}

bool AlsaMixer::setVolume(const std::string& element, int32_t value)
{
    snd_mixer_elem_t* elem = find(element, true);
    return elem && snd_mixer_selem_set_playback_volume_all(elem, value) >= 0;
}

// ALSA's playback switch is "sound on", the opposite of mute.
std::optional<int32_t> AlsaMixer::mute(const std::string& element)
{
    snd_mixer_elem_t* elem = find(element, false);
    int on = 0;
    if (!elem || snd_mixer_selem_get_playback_switch(elem, SND_MIXER_SCHN_FRONT_LEFT, &on) < 0)
        return std::nullopt;
    return on ? 0 : 1;
}

bool AlsaMixer::setMute(const std::string& element, int32_t value)
{
    snd_mixer_elem_t* elem = find(element, false);
    // Any nonzero value mutes: 1 or 5 turns the switch to 0, and 0 turns it to 1.
    return elem && snd_mixer_selem_set_playback_switch_all(elem, value != 0 ? 0 : 1) >= 0;
}

std::vector<std::string> AlsaMixer::captureInputs()
{
    std::vector<std::string> names;
    if (!handle_)
        return names;
    snd_mixer_handle_events(handle_);
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(handle_); elem; elem = snd_mixer_elem_next(elem)) {
        // Only index 0 is listed, to match findCapture(), which could not tell a second element of
        // the same name apart.
        if (snd_mixer_selem_get_index(elem) == 0
            && (snd_mixer_selem_has_capture_switch(elem) || snd_mixer_selem_has_capture_volume(elem)))
            names.emplace_back(snd_mixer_selem_get_name(elem));
    }
    return names;
}

// Unlike find(), this does not test what the element can do, so each caller checks for the capture
// switch or volume itself.
snd_mixer_elem_t* AlsaMixer::findCapture(const std::string& input)
{
    if (!handle_)
        return nullptr;
    snd_mixer_handle_events(handle_);
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, input.c_str());
    return snd_mixer_find_selem(handle_, id);
}

std::optional<bool> AlsaMixer::captureOn(const std::string& input)
{
    snd_mixer_elem_t* elem = findCapture(input);
    if (!elem)
        return std::nullopt;
    if (!snd_mixer_selem_has_capture_switch(elem))
        return true;
    int on = 0;
    if (snd_mixer_selem_get_capture_switch(elem, SND_MIXER_SCHN_FRONT_LEFT, &on) < 0)
        return std::nullopt;
    return on != 0;
}

bool AlsaMixer::setCaptureOn(const std::string& input, bool on)
{
    snd_mixer_elem_t* elem = findCapture(input);
    if (!elem)
        return false;
    // Without a switch the input always records: asking for on succeeds with nothing to do, and
    // asking for off fails.
    if (!snd_mixer_selem_has_capture_switch(elem))
        return on;
    return snd_mixer_selem_set_capture_switch_all(elem, on ? 1 : 0) >= 0;
}

std::optional<int> AlsaMixer::captureLevel(const std::string& input)
{
    snd_mixer_elem_t* elem = findCapture(input);
    long low = 0;
    long high = 0;
    long value = 0;
    // A range without width is turned away before the division below, which would otherwise divide
    // by zero.
    if (!elem || !snd_mixer_selem_has_capture_volume(elem)
        || snd_mixer_selem_get_capture_volume_range(elem, &low, &high) < 0 || high <= low
        || snd_mixer_selem_get_capture_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &value) < 0)
        return std::nullopt;
    // In a range of 0..31 the value 20 gives 64.5, rounded to 65 percent.
    return int(std::lround(double(value - low) * 100.0 / double(high - low)));
}

bool AlsaMixer::setCaptureLevel(const std::string& input, int percent)
{
    snd_mixer_elem_t* elem = findCapture(input);
    long low = 0;
    long high = 0;
    if (!elem || !snd_mixer_selem_has_capture_volume(elem)
        || snd_mixer_selem_get_capture_volume_range(elem, &low, &high) < 0)
        return false;
    // The reverse of captureLevel(): 65 percent of 0..31 is 20.15, which rounds back to 20. A
    // percent outside 0..100 is clamped first, so 120 writes the highest value.
    const long value = low + std::lround(double(high - low) * std::clamp(percent, 0, 100) / 100.0);
    return snd_mixer_selem_set_capture_volume_all(elem, value) >= 0;
}

} // namespace sonavi::platform
