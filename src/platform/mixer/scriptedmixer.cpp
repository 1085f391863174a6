/*
 * Imitates a mixer in memory, using public fields that a test can fill beforehand and inspect
 * afterwards. The playback reads and writes go through get() and set(), which log the call before
 * they look up the element, so refused calls appear in the log too. While isOpen is false the
 * lookups find nothing, just as with a missing card.
 */
#include "platform/mixer/scriptedmixer.h"

namespace sonavi::platform {

// cardPresent is read at each open, so a test can take the card away between two calls; a failed
// reopen also leaves the mixer closed.
bool ScriptedMixer::open()
{
    calls.push_back("open");
    isOpen = cardPresent;
    return isOpen;
}

void ScriptedMixer::close()
{
    calls.push_back("close");
    isOpen = false;
}

// Lookups do not log, so one playback call leaves exactly one entry. The pointer leads into the
// map, so writing through it changes what the test sees.
ScriptedElement* ScriptedMixer::find(const std::string& element, bool wantVolume)
{
    const auto it = elements.find(element);
    if (!isOpen || it == elements.end())
        return nullptr;
    ScriptedElement& e = it->second;
    return (wantVolume ? e.hasVolume : e.hasMute) ? &e : nullptr;
}

bool ScriptedMixer::volumeRange(const std::string& element, int32_t& min, int32_t& max)
{
    calls.push_back("volumeRange " + element);
    ScriptedElement* e = find(element, true);
    if (!e)
        return false;
    min = e->min;
    max = e->max;
    return true;
}

bool ScriptedMixer::hasMute(const std::string& element)
{
    calls.push_back("hasMute " + element);
    return find(element, false) != nullptr;
}

// The value of the element's volume or mute.
std::optional<int32_t> ScriptedMixer::get(const std::string& call, const std::string& element, bool wantVolume)
{
    calls.push_back(call + " " + element);
    ScriptedElement* e = find(element, wantVolume);
    if (!e)
        return std::nullopt;
    return wantVolume ? e->volume : e->mute;
}

// The value is stored as given, without regard to the element's min and max. setMute("Mic", 1)
// logs "setMute Mic 1", even when there is no such element.
bool ScriptedMixer::set(const std::string& call, const std::string& element, bool wantVolume, int32_t value)
{
    calls.push_back(call + " " + element + " " + std::to_string(value));
    ScriptedElement* e = find(element, wantVolume);
    if (e)
        (wantVolume ? e->volume : e->mute) = value;
    return e != nullptr;
}

std::optional<int32_t> ScriptedMixer::volume(const std::string& element) { return get("volume", element, true); }

bool ScriptedMixer::setVolume(const std::string& element, int32_t value)
{
    return set("setVolume", element, true, value);
}

std::optional<int32_t> ScriptedMixer::mute(const std::string& element) { return get("mute", element, false); }

bool ScriptedMixer::setMute(const std::string& element, int32_t value) { return set("setMute", element, false, value); }

// With duplicate names the first entry in captures wins.
ScriptedCapture* ScriptedMixer::capture(const std::string& input)
{
    if (!isOpen)
        return nullptr;
    for (ScriptedCapture& c : captures)
        if (c.name == input)
            return &c;
    return nullptr;
}

std::vector<std::string> ScriptedMixer::captureInputs()
{
    calls.push_back("captureInputs");
    std::vector<std::string> names;
    if (isOpen)
        for (const ScriptedCapture& c : captures)
            names.push_back(c.name);
    return names;
}

// Reading the capture state or level leaves no entry in calls, unlike reading volume or mute, so
// expected call lists must not include it.
std::optional<bool> ScriptedMixer::captureOn(const std::string& input)
{
    ScriptedCapture* c = capture(input);
    return c ? std::optional<bool>(c->on) : std::nullopt;
}

bool ScriptedMixer::setCaptureOn(const std::string& input, bool on)
{
    calls.push_back("setCaptureOn " + input + " " + (on ? "1" : "0"));
    ScriptedCapture* c = capture(input);
    if (c)
        c->on = on;
    return c != nullptr;
}

std::optional<int> ScriptedMixer::captureLevel(const std::string& input)
{
    ScriptedCapture* c = capture(input);
    return c ? std::optional<int>(c->level) : std::nullopt;
}

// The percent is neither clamped nor rounded: 150 reads back as 150, where AlsaMixer would limit
// it to 100.
bool ScriptedMixer::setCaptureLevel(const std::string& input, int percent)
{
    calls.push_back("setCaptureLevel " + input + " " + std::to_string(percent));
    ScriptedCapture* c = capture(input);
    if (c)
        c->level = percent;
    return c != nullptr;
}

} // namespace sonavi::platform
