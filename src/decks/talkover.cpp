#include "decks/talkover.h"

#include "core/config.h"
#include "core/filenumber.h"
#include "core/rounding.h"
#include "decks/DeckSet.h"
#include "decks/MixerControls.h"
#include "decks/clsVolume.h"
#include "decks/virtualkey.h"
#include "platform/audio/audio.h"

#include <limits>
#include <optional>

namespace sonavi {

namespace {

constexpr double kMicrophoneStep = 650; // MicLevel 100 % is 65000 on the microphone line

std::optional<double> number(const QString& text) { return fileNumber(text); }

// x rounded half to even, when the result lies within low..high.
std::optional<int> roundedWithin(double x, double low, double high)
{
    if (!(x >= low - 0.5 && x <= high + 0.5))
        return std::nullopt;
    const std::int64_t r = roundHalfEven(x);
    if (r < low || r > high)
        return std::nullopt;
    return static_cast<int>(r);
}

constexpr int kMasterVolumeMax = 100;

Mix& mixOf(MixerControls& c) { return c.decks.mix(); }

void saveMasterVolume(MixerControls& c) { c.SavedMasterVolume = mixOf(c).masterVolume(); }

// A value outside the slider's range is not set.
void setMaster(MixerControls& c, double value)
{
    if (const auto v = roundedWithin(value, 0, kMasterVolumeMax))
        mixOf(c).setMasterVolume(*v);
}

void applyMaster(MixerControls& c) { audio::SetVolume(mixOf(c).masterVolume()); }

void openMicrophone(MixerControls& c)
{
    const auto level = number(c.settings.MicLevel);
    if (!c.SystemMixer || !level)
        return;
    const auto volume = roundedWithin(kMicrophoneStep * *level, std::numeric_limits<qint32>::min(),
                                      std::numeric_limits<qint32>::max());
    if (volume)
        c.SystemMixer->setMicroVolume(*volume);
}

// A ducking level of 0 would silence the music completely; it becomes 1 and is kept so.
void raiseZeroDucking(Config& settings)
{
    if (number(settings.DuckingLevel) == 0.0)
        settings.DuckingLevel = QStringLiteral("1");
}

void duckMaster(MixerControls& c)
{
    raiseZeroDucking(c.settings);
    if (const auto level = number(c.settings.DuckingLevel))
        setMaster(c, *level * mixOf(c).masterVolume() / 100);
    applyMaster(c);
}

} // namespace

void hscroll1_Scroll(MixerControls& c) { applyMaster(c); }

void TalkOverBegin(MixerControls& c)
{
    // Once open, a second begin would save the lowered volume as the one to return to.
    if (mixOf(c).talkOver())
        return;
    saveMasterVolume(c);
    openMicrophone(c);
    duckMaster(c);
    mixOf(c).setTalkOver(true);
}

void TalkOverEnd(MixerControls& c)
{
    // Without a begin the saved volume is not one to return to (at start it is 0 and would silence all).
    const bool began = mixOf(c).talkOver();
    if (began)
        setMaster(c, c.SavedMasterVolume);
    if (c.SystemMixer)
        c.SystemMixer->setMicroVolume(0);
    if (began)
        applyMaster(c);
    mixOf(c).setTalkOver(false);
}

void hscroll1_KeyDown(MixerControls& c, int keyCode)
{
    if (c.KeyHeld)
        return;
    if (keyCode == kVkM) {
        c.KeyHeld = true;
        TalkOverBegin(c);
    } else if (keyCode == kVkSpace) {
        c.KeyHeld = true;
        saveMasterVolume(c);
        raiseZeroDucking(c.settings);
        mixOf(c).setMasterVolume(0);
        applyMaster(c);
    }
}

void hscroll1_KeyUp(MixerControls& c, int keyCode)
{
    c.KeyHeld = false;
    if (keyCode == kVkM) {
        TalkOverEnd(c);
    } else if (keyCode == kVkSpace) {
        setMaster(c, c.SavedMasterVolume);
        applyMaster(c);
    }
}

void hscroll1_GotFocus(MixerControls& c)
{
    emit c.showKeyHelp(QList<KeyHelpRow> {{52, QStringLiteral("Lautstärke erhöhen")},
                                                {56, QStringLiteral("Lautstärke verringern")},
                                                {58, QStringLiteral("Mute")},
                                                {55, QStringLiteral("Mikrofonansage")}});
}

void cmdMikro_MouseDown(MixerControls& c, bool leftButton)
{
    saveMasterVolume(c);
    if (!leftButton) {
        emit c.showMicrophoneWindow();
        return;
    }
    openMicrophone(c);
    duckMaster(c);
    mixOf(c).setTalkOver(true);
}

void cmdMikro_MouseUp(MixerControls& c) { TalkOverEnd(c); }

} // namespace sonavi
