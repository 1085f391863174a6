/*
 * Opens the default card's mixer, picks one playback volume element and converts between its raw
 * range and percent. Choose sets the element and range that Value and setValue work on, and the
 * constructor already chooses the speakers. When no element is chosen, reading gives 0 and writing
 * does nothing.
 */
#include "support/clsMixer.h"

#include <alsa/asoundlib.h>
#include <cmath>

namespace discwright {

namespace {
const char* elementFor(qint32 channel)
{
    switch (channel) {
    case clsMixer::Speakers: return "Master";
    case clsMixer::Headphones: return "Headphone";
    case clsMixer::Line: return "Line";
    case clsMixer::Microphone: return "Mic";
    case clsMixer::CompactDisc: return "CD";
    default: return nullptr;
    }
}
} // namespace

clsMixer::clsMixer()
{
    snd_mixer_t* m = nullptr;
    // A failure after the open closes the handle again, so mixer_ is either fully loaded or null.
    if (snd_mixer_open(&m, 0) == 0) {
        if (snd_mixer_attach(m, "default") == 0 && snd_mixer_selem_register(m, nullptr, nullptr) == 0
            && snd_mixer_load(m) == 0)
            mixer_ = m;
        else
            snd_mixer_close(m);
    }
    Choose(Speakers, kVolume);
}

clsMixer::~clsMixer()
{
    // Closing the mixer also frees its elements, so elem_ needs no release of its own.
    if (mixer_)
        snd_mixer_close(mixer_);
}

bool clsMixer::Choose(qint32 Channel, qint32 SoundControl)
{
    success_ = mixer_ != nullptr;
    // The old choice is dropped first, so a failed call leaves no element or names from it.
    elem_ = nullptr;
    channelName_.clear();
    controlName_.clear();
    if (!success_)
        return false;
    const char* name = elementFor(Channel);
    snd_mixer_selem_id_t* sid = nullptr;
    snd_mixer_selem_id_alloca(&sid);
    if (name) {
        snd_mixer_selem_id_set_index(sid, 0);
        snd_mixer_selem_id_set_name(sid, name);
        elem_ = snd_mixer_find_selem(mixer_, sid);
    }
    if (!elem_ || SoundControl != kVolume || !snd_mixer_selem_has_playback_volume(elem_)) {
        elem_ = nullptr;
        success_ = false;
        return false;
    }
    snd_mixer_selem_get_playback_volume_range(elem_, &min_, &max_);
    channelName_ = QString::fromLatin1(name);
    controlName_ = QStringLiteral("%1 Volume").arg(channelName_);
    return true;
}

qint32 clsMixer::percentOf(long value, long minimum, long maximum)
{
    if (maximum <= minimum)
        return 0;
    return qint32(std::nearbyint(double(value - minimum) * 100.0 / double(maximum - minimum)));
}

long clsMixer::rawOf(qint32 percent, long minimum, long maximum)
{
    // Rounding can shift a value on its way back: in a range of 0 to 87, 50 % is 43.5, stored as
    // 44, which percentOf reads as 51.
    return long(std::nearbyint(double(percent) * double(maximum - minimum) / 100.0)) + minimum;
}

qint32 clsMixer::Value() const
{
    long v = 0;
    if (!elem_ || snd_mixer_selem_get_playback_volume(elem_, SND_MIXER_SCHN_FRONT_LEFT, &v) != 0)
        return 0;
    // Only the front left channel is read, whereas setValue writes all channels.
    return percentOf(v, min_, max_);
}

void clsMixer::setValue(qint32 percent)
{
    if (!elem_ || percent < 0 || percent > 100)
        return;
    snd_mixer_selem_set_playback_volume_all(elem_, rawOf(percent, min_, max_));
}

} // namespace discwright
