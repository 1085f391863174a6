#pragma once
// One control of the sound card's mixer (ALSA's simple mixer on card "default"): chosen by line and
// control type, its value read and set in percent.

#include <QString>

struct _snd_mixer;
struct _snd_mixer_elem;

namespace discwright {

class clsMixer {
public:
    // Line types as the host names them; 4 is the speakers (the master output).
    enum Channel { Speakers = 4, Headphones = 5, Line = 3, Microphone = 0x1003, CompactDisc = 0x1005 };
    static constexpr qint32 kVolume = 0x50030001;

    clsMixer();
    ~clsMixer();
    clsMixer(const clsMixer&) = delete;
    clsMixer& operator=(const clsMixer&) = delete;

    QString ChannelName() const { return channelName_; }
    QString ControlName() const { return controlName_; }
    bool Success() const { return success_; }
    bool Choose(qint32 Channel, qint32 SoundControl);
    qint32 Value() const;
    void setValue(qint32 percent);

    // Raw value ↔ percent, halves to even; 0 for an empty range.
    static qint32 percentOf(long value, long minimum, long maximum);
    static long rawOf(qint32 percent, long minimum, long maximum);

private:
    _snd_mixer* mixer_ = nullptr;
    _snd_mixer_elem* elem_ = nullptr;
    long min_ = 0, max_ = 0;
    bool success_ = false;
    QString channelName_, controlName_;
};

} // namespace discwright
