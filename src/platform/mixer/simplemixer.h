#pragma once
// The sound card's own mixer as the program uses it: the playback volume and the playback mute of a few
// named elements of the ALSA simple mixer. The system mixer class calls only this interface, so a test
// can hand it a scripted mixer in place of the card.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonavi::platform {

class SimpleMixer {
public:
    virtual ~SimpleMixer() = default;

    // Opens the mixer of the first sound card; false when there is none. Until it succeeds every
    // other call answers false (or no value).
    virtual bool open() = 0;
    virtual void close() = 0;

    // The bounds of the element's playback volume; false when the element or its volume is missing.
    virtual bool volumeRange(const std::string& element, int32_t& min, int32_t& max) = 0;
    // Whether the element has a playback mute.
    virtual bool hasMute(const std::string& element) = 0;

    virtual std::optional<int32_t> volume(const std::string& element) = 0;
    // One value for all channels of the element.
    virtual bool setVolume(const std::string& element, int32_t value) = 0;
    // Mute is a boolean mixer value: nonzero is muted.
    virtual std::optional<int32_t> mute(const std::string& element) = 0;
    virtual bool setMute(const std::string& element, int32_t value) = 0;

    // The recording side: the elements that have a capture switch or a capture volume, in the card's order.
    virtual std::vector<std::string> captureInputs() = 0;
    // Whether the input records; an input without a capture switch always does.
    virtual std::optional<bool> captureOn(const std::string& input) = 0;
    virtual bool setCaptureOn(const std::string& input, bool on) = 0;
    // The capture volume in percent of its range, 0..100; no value (false) without a capture volume.
    virtual std::optional<int> captureLevel(const std::string& input) = 0;
    virtual bool setCaptureLevel(const std::string& input, int percent) = 0;
};

// A new mixer for the program: the ALSA one. Its users take a mixer handed in instead when they are given
// one (a test's).
std::shared_ptr<SimpleMixer> makeSystemMixer();

} // namespace sonavi::platform
