#include "decks/clsVolume.h"

#include "core/appinfo.h"
#include "core/seams.h"
#include "platform/mixer/simplemixer.h"

#include <vector>

namespace sonavi {

namespace {

// Which ALSA simple-mixer element plays each kind of line, in lookup order; the first element with a playback
// volume wins, and the kind's mute is that element's playback switch.
//   Wave   the card's output volume           "Master", else "Speaker" (cards without a master control)
//   Mic    the microphone as heard on output   "Mic"
//   WaveIn the playback of the program's sound "PCM"
//   LineIn the line input                      "Line", else "Aux"
//   CD     the analog CD input                 "CD"
//   MIDI   the synthesizer                     "Synth", else "MIDI"
// Capture elements ("Capture", the capture side of "Mic") are not used: every kind is a line that is heard on
// the output, and talk-over needs the microphone to be heard.
const std::vector<std::string>& elementsOf(int kind)
{
    static const std::array<std::vector<std::string>, 6> names {{
        {"Master", "Speaker"},
        {"Mic"},
        {"PCM"},
        {"Line", "Aux"},
        {"CD"},
        {"Synth", "MIDI"},
    }};
    return names[static_cast<size_t>(kind)];
}

constexpr uint32_t bitOf(int kind) { return 1U << kind; }

} // namespace

clsVolume::clsVolume(std::shared_ptr<platform::SimpleMixer> mixer)
    : mixer_(mixer ? std::move(mixer) : platform::makeSystemMixer())
{
    if (!mixer_->open()) {
        seams().dialogs->messageBox(nullptr, QMessageBox::NoIcon, programName(), QStringLiteral("No mixer found!"),
                                    QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    for (int k = Wave; k < KindCount; ++k) {
        const auto kind = static_cast<Kind>(k);
        if (!GetMixerControl(kind, Volume))
            continue;
        VolumeLines |= bitOf(kind);
        if (GetMixerControl(kind, Mute))
            MuteLines |= bitOf(kind);
    }
}

clsVolume::~clsVolume() { mixer_->close(); }

// Volume: the first element of the kind that has a playback volume, with its bounds. Mute: the switch of
// the element just found.
bool clsVolume::GetMixerControl(Kind kind, Which which)
{
    if (which == Mute) {
        if (!mixer_->hasMute(VolumeControl[kind]))
            return false;
        MuteControl[kind] = VolumeControl[kind];
        return true;
    }
    for (const std::string& element : elementsOf(kind)) {
        int32_t min = 0;
        int32_t max = 0;
        if (mixer_->volumeRange(element, min, max)) {
            VolumeControl[kind] = element;
            minVolume_[kind] = min;
            maxVolume_[kind] = max;
            return true;
        }
    }
    return false;
}

// A line whose control was not found is addressed not at all, so no other control of the card is touched.
bool clsVolume::HasControl(Kind kind, Which which) const
{
    return which == Volume ? HasVolumeControl(bitOf(kind)) : HasMuteControl(bitOf(kind));
}

int clsVolume::GetControlValue(Kind kind, Which which) const
{
    if (!HasControl(kind, which))
        return 0;
    const auto value = which == Volume ? mixer_->volume(VolumeControl[kind]) : mixer_->mute(MuteControl[kind]);
    return value.value_or(0);
}

bool clsVolume::SetControlValue(Kind kind, Which which, int value)
{
    if (!HasControl(kind, which))
        return false;
    return which == Volume ? mixer_->setVolume(VolumeControl[kind], value) : mixer_->setMute(MuteControl[kind], value);
}

void clsVolume::setVolumeOf(Kind kind, int value)
{
    if (value < minVolume_[kind])
        value = minVolume_[kind];
    if (value > maxVolume_[kind])
        value = maxVolume_[kind];
    SetControlValue(kind, Volume, value);
}

int clsVolume::MinWaveVolume() const { return minVolume_[Wave]; }
int clsVolume::MaxWaveVolume() const { return maxVolume_[Wave]; }
int clsVolume::MinMicVolume() const { return minVolume_[Mic]; }
int clsVolume::MaxMicVolume() const { return maxVolume_[Mic]; }
int clsVolume::MinWavInVolume() const { return minVolume_[WaveIn]; }
int clsVolume::MaxWavInVolume() const { return maxVolume_[WaveIn]; }
int clsVolume::MinLineInVolume() const { return minVolume_[LineIn]; }
int clsVolume::MaxLineInVolume() const { return maxVolume_[LineIn]; }
int clsVolume::MinCDVolume() const { return minVolume_[CD]; }
int clsVolume::MaxCDVolume() const { return maxVolume_[CD]; }
int clsVolume::MinMidVolume() const { return minVolume_[MIDI]; }
int clsVolume::MaxMidVolume() const { return maxVolume_[MIDI]; }

int clsVolume::WaveVolume() const { return GetControlValue(Wave, Volume); }
int clsVolume::MicroVolume() const { return GetControlValue(Mic, Volume); }
int clsVolume::WaveInVolume() const { return GetControlValue(WaveIn, Volume); }
int clsVolume::LineInVolume() const { return GetControlValue(LineIn, Volume); }
int clsVolume::CD_Volume() const { return GetControlValue(CD, Volume); }
int clsVolume::MIDIVolume() const { return GetControlValue(MIDI, Volume); }
int clsVolume::WaveMute() const { return GetControlValue(Wave, Mute); }
int clsVolume::MicroMute() const { return GetControlValue(Mic, Mute); }
int clsVolume::WaveInMute() const { return GetControlValue(WaveIn, Mute); }
int clsVolume::LineInMute() const { return GetControlValue(LineIn, Mute); }
int clsVolume::CD_Mute() const { return GetControlValue(CD, Mute); }
int clsVolume::MIDIMute() const { return GetControlValue(MIDI, Mute); }

void clsVolume::setWaveVolume(int value) { setVolumeOf(Wave, value); }
void clsVolume::setMicroVolume(int value) { setVolumeOf(Mic, value); }
void clsVolume::setWaveInVolume(int value) { setVolumeOf(WaveIn, value); }
void clsVolume::setLineInVolume(int value) { setVolumeOf(LineIn, value); }
void clsVolume::setCD_Volume(int value) { setVolumeOf(CD, value); }
void clsVolume::setMIDIVolume(int value) { setVolumeOf(MIDI, value); }
void clsVolume::setWaveMute(int value) { SetControlValue(Wave, Mute, value); }
void clsVolume::setMicroMute(int value) { SetControlValue(Mic, Mute, value); }
void clsVolume::setWaveInMute(int value) { SetControlValue(WaveIn, Mute, value); }
void clsVolume::setLineInMute(int value) { SetControlValue(LineIn, Mute, value); }
void clsVolume::setCD_Mute(int value) { SetControlValue(CD, Mute, value); }
void clsVolume::setMIDIMute(int value) { SetControlValue(MIDI, Mute, value); }

} // namespace sonavi
