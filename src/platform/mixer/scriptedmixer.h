#pragma once
// A mixer that answers from a script instead of a card, for tests: the elements it has, their bounds and
// values, and whether there is a card at all. It records the calls it gets.

#include "platform/mixer/simplemixer.h"

#include <map>
#include <vector>

namespace sonavi::platform {

struct ScriptedElement {
    bool hasVolume = true;
    int32_t min = 0;
    int32_t max = 65535;
    int32_t volume = 0;
    bool hasMute = true;
    int32_t mute = 0;
};

struct ScriptedCapture {
    std::string name;
    bool on = false;
    int level = 0; // percent
};

class ScriptedMixer final : public SimpleMixer {
public:
    bool cardPresent = true;
    std::map<std::string, ScriptedElement> elements;
    // "open", "close", "volumeRange Mic", "setVolume Mic 52000", ... in the order called.
    std::vector<std::string> calls;
    bool isOpen = false;
    std::vector<ScriptedCapture> captures; // in the card's order

    bool open() override;
    void close() override;
    bool volumeRange(const std::string& element, int32_t& min, int32_t& max) override;
    bool hasMute(const std::string& element) override;
    std::optional<int32_t> volume(const std::string& element) override;
    bool setVolume(const std::string& element, int32_t value) override;
    std::optional<int32_t> mute(const std::string& element) override;
    bool setMute(const std::string& element, int32_t value) override;
    std::vector<std::string> captureInputs() override;
    std::optional<bool> captureOn(const std::string& input) override;
    bool setCaptureOn(const std::string& input, bool on) override;
    std::optional<int> captureLevel(const std::string& input) override;
    bool setCaptureLevel(const std::string& input, int percent) override;

private:
    ScriptedCapture* capture(const std::string& input);
    ScriptedElement* find(const std::string& element, bool wantVolume);
    std::optional<int32_t> get(const std::string& call, const std::string& element, bool wantVolume);
    bool set(const std::string& call, const std::string& element, bool wantVolume, int32_t value);
};

} // namespace sonavi::platform
