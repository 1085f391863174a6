#pragma once

#include "platform/audio/device.h"

#include <QString>
#include <memory>
#include <optional>

typedef void PaStream;

namespace sonavi::audio {

// A sound card output through PortAudio; `index` counts the output devices from 1.
class PortAudioDevice final : public Device {
public:
    PortAudioDevice(int number, int rate);
    ~PortAudioDevice() override { stop(); }

    bool start() override;
    void stop() override;

    static int outputCount();
    static std::optional<QString> description(int index);

    // PortAudio's thread: `frames` frames at the card's channel count.
    void renderOut(float* out, unsigned long frames);

private:

    PaStream* stream_ = nullptr;
    int channels_ = 2;
    std::unique_ptr<float[]> scratch_;
};

} // namespace sonavi::audio
