#include "platform/mixer/simplemixer.h"

#include "platform/mixer/alsamixer.h"

namespace sonavi::platform {

namespace {
std::shared_ptr<SimpleMixer>& substitute()
{
    static std::shared_ptr<SimpleMixer> mixer;
    return mixer;
}
} // namespace

std::shared_ptr<SimpleMixer> makeSystemMixer()
{
    if (auto mixer = substitute())
        return mixer;
    return std::make_shared<AlsaMixer>();
}

MixerSubstitute::MixerSubstitute(std::shared_ptr<SimpleMixer> mixer)
    : saved_(std::exchange(substitute(), std::move(mixer)))
{
}

MixerSubstitute::~MixerSubstitute() { substitute() = std::move(saved_); }

} // namespace sonavi::platform
