/*
 * Chooses ALSA as the system mixer, handed out still unopened.
 */
#include "platform/mixer/simplemixer.h"

#include "platform/mixer/alsamixer.h"

namespace sonavi::platform {

std::shared_ptr<SimpleMixer> makeSystemMixer() { return std::make_shared<AlsaMixer>(); }

} // namespace sonavi::platform
