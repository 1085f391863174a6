#pragma once
// The sound card's own mixer: bounds, volume and mute of six kinds of mixer lines. The program itself only
// turns the microphone's volume up and down for talk-over.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace sonavi {

namespace platform {
class SimpleMixer;
}

class clsVolume {
public:
    // Opens the first card's mixer (or the one handed in) and looks up every line once; without a card it
    // says "No mixer found!" and every bound and value stays 0.
    explicit clsVolume(std::shared_ptr<platform::SimpleMixer> mixer = nullptr);
    ~clsVolume();
    clsVolume(const clsVolume&) = delete;
    clsVolume& operator=(const clsVolume&) = delete;

    // Bounds of each line's volume; 0 when the line has no volume.
    int MinWaveVolume() const;
    int MaxWaveVolume() const;
    int MinMicVolume() const;
    int MaxMicVolume() const;
    int MinWavInVolume() const;
    int MaxWavInVolume() const;
    int MinLineInVolume() const;
    int MaxLineInVolume() const;
    int MinCDVolume() const;
    int MaxCDVolume() const;
    int MinMidVolume() const;
    int MaxMidVolume() const;

    // Current values as the card reports them; 0 when the line or its control is missing or the card fails.
    int WaveVolume() const;
    int MicroVolume() const;
    int WaveInVolume() const;
    int LineInVolume() const;
    int CD_Volume() const;
    int MIDIVolume() const;
    int WaveMute() const;
    int MicroMute() const;
    int WaveInMute() const;
    int LineInMute() const;
    int CD_Mute() const;
    int MIDIMute() const;

    // A volume is held to the line's bounds; a mute goes to the card as it is (nonzero mutes). A line
    // without the control is left alone; failures are not reported.
    void setWaveVolume(int value);
    void setMicroVolume(int value);
    void setWaveInVolume(int value);
    void setLineInVolume(int value);
    void setCD_Volume(int value);
    void setMIDIVolume(int value);
    void setWaveMute(int value);
    void setMicroMute(int value);
    void setWaveInMute(int value);
    void setLineInMute(int value);
    void setCD_Mute(int value);
    void setMIDIMute(int value);

private:
    enum Kind { Wave, Mic, WaveIn, LineIn, CD, MIDI, KindCount };
    enum Which { Volume = 1, Mute = 2 };

    bool HasVolumeControl(uint32_t bit) const { return (VolumeLines & bit) != 0; }
    bool HasMuteControl(uint32_t bit) const { return (MuteLines & bit) != 0; }
    bool HasControl(Kind kind, Which which) const;
    bool GetMixerControl(Kind kind, Which which);
    bool SetControlValue(Kind kind, Which which, int value);
    int GetControlValue(Kind kind, Which which) const;
    void setVolumeOf(Kind kind, int value);

    std::shared_ptr<platform::SimpleMixer> mixer_;
    // The mixer element that plays each kind's line; "" while none was found.
    std::array<std::string, KindCount> VolumeControl;
    std::array<std::string, KindCount> MuteControl;
    std::array<int32_t, KindCount> minVolume_ {};
    std::array<int32_t, KindCount> maxVolume_ {};
    uint32_t VolumeLines = 0;
    uint32_t MuteLines = 0;
};

} // namespace sonavi
