/*
 * Declares the mixer that serves the SimpleMixer interface from a real card, over one library
 * handle owned from a successful open() until close() or destruction.
 */
#pragma once
// The simple mixer of the first ALSA sound card.

#include "platform/mixer/simplemixer.h"

// These are the struct tags behind ALSA's own type names, declared here so that users of this
// header need not include the ALSA headers.
struct _snd_mixer;
struct _snd_mixer_elem;

namespace sonavi::platform {

class AlsaMixer final : public SimpleMixer {
public:
    AlsaMixer() = default;
    ~AlsaMixer() override;
    // A copy would share handle_, and both destructors would close it.
    AlsaMixer(const AlsaMixer&) = delete;
    AlsaMixer& operator=(const AlsaMixer&) = delete;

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
    _snd_mixer_elem* find(const std::string& element, bool wantVolume);
    _snd_mixer_elem* findCapture(const std::string& input);

    // Null while closed; the lookups test this before any ALSA call.
    _snd_mixer* handle_ = nullptr;
};

} // namespace sonavi::platform
