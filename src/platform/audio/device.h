#pragma once

// An output device and the thread that pulls its mix: device 0 ("No sound") is paced by a steady
// clock and throws the sound away; devices 1 and up are the outputs PortAudio lists. An offline
// device has no thread at all: it moves only when it is rendered.

#include "platform/audio/clockpace.h"
#include "platform/audio/mixer.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace sonavi::audio {

class Device {
public:
    Device(int number, int rate, bool offline) : number(number), offline(offline), mixer(rate), pace(rate) {}
    virtual ~Device() = default;

    const int number;
    const bool offline;
    Mixer mixer;

    virtual bool start() = 0;
    virtual void stop() = 0; // after it returns the mixer is not running

    // The output's own thread takes each block of the mix through here; an output that takes samples without
    // time waits for the clock in it.
    void takeBlock(float* out, int frames)
    {
        mixer.render(out, frames);
        pace.served(frames);
    }

protected:
    ClockPace pace; // restarted by start(), before the output's thread runs
};

std::optional<QString> deviceDescription(int number);
// Opened and started, or null when the device does not exist or does not start.
std::unique_ptr<Device> openDevice(int number, int rate, bool offline);

// Tests put an output of their own in place of the sound cards (devices 1 and up); an empty maker puts the
// cards back.
using OutputMaker = std::function<std::unique_ptr<Device>(int number, int rate)>;
void setOutputStandIn(OutputMaker maker);

} // namespace sonavi::audio
