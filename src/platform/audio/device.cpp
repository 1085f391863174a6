/*
 * Picks the output for a device number and hands it over only once started; a replaceable maker
 * held here can supplant the PortAudio outputs.
 */
#include "platform/audio/device.h"

#include "platform/audio/nulldevice.h"
#include "platform/audio/portaudiodevice.h"

namespace sonavi::audio {

std::optional<QString> deviceDescription(int number)
{
    if (number == 0)
        return QStringLiteral("No sound");
    return PortAudioDevice::description(number);
}

namespace {

OutputMaker& outputStandIn()
{
    static OutputMaker maker;
    return maker;
}

} // namespace

void setOutputStandIn(OutputMaker maker) { outputStandIn() = std::move(maker); }

std::unique_ptr<Device> openDevice(int number, int rate, bool offline)
{
    std::unique_ptr<Device> device;
    if (number == 0 || offline)
        device = std::make_unique<NullDevice>(number, rate, offline);
    else if (number > 0 && outputStandIn())
        device = outputStandIn()(number, rate);
    else if (number > 0)
        device = std::make_unique<PortAudioDevice>(number, rate);
    // A device whose start fails is destroyed on this return.
    if (!device || !device->start())
        return nullptr;
    return device;
}

} // namespace sonavi::audio
