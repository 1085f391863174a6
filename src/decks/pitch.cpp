/*
 * Turns a pitch slider's percentage into a stream rate and a caption. ApplyPitch scales the base
 * rate afresh on each call, so successive slider moves do not add up. The resets only move the
 * slider and leave the rate to ApplyPitch.
 */
#include "decks/pitch.h"

#include "core/rounding.h"
#include "decks/DeckSet.h"
#include "decks/MixerControls.h"
#include "decks/virtualkey.h"
#include "platform/audio/audio.h"

#include <QLabel>
#include <QLocale>
#include <QScrollBar>

namespace sonavi {

namespace {

constexpr int kCentre = 100; // percent
constexpr int kCentrePan = 0;

void resetPitch(MixerControls& c, int deck)
{
    QScrollBar* slider = c.pitchSlider(deck);
    // A slider already at 100 emits no valueChanged, so a reset then only moves the focus.
    slider->setValue(kCentre);
    slider->setFocus();
}

} // namespace

QString pitchCaption(double factor)
{
    // German like every other text, whatever the system's locale.
    return QStringLiteral("Pitch ") + QLocale(QLocale::German).toString(factor, 'f', 2);
}

double pitchBaseRate(const DeckSet& decks, int deck)
{
    audio::ChannelInfo info;
    if (audio::ChannelGetInfo(decks.deck(deck).Stream(), info) && info.freq > 0)
        return info.freq;
    return decks.BaseSampleRate;
}

void ApplyPitch(MixerControls& c, int deck)
{
    const double base = pitchBaseRate(c.decks, deck);
    // At 44100 Hz a slider value of 105 gives 46305 Hz and the caption "Pitch 1,05".
    const double rate = base * (c.pitchSlider(deck)->value() / 100.0);
    c.decks.deck(deck).setPitchRate(rate);
    audio::ChannelSetAttributes(c.decks.deck(deck).Stream(), roundToInt(rate), audio::kLeaveVolume, kCentrePan);
    // A base of 0 would make the division meaningless, so the label keeps its old text.
    if (base > 0)
        c.pitchLabel(deck)->setText(pitchCaption(rate / base));
}

void PitchSlider_KeyDown(MixerControls& c, int deck, int keyCode)
{
    if (keyCode == kVk0 || keyCode == kVkNumpad0)
        resetPitch(c, deck);
}

void ResetPitchPlayer1(MixerControls& c) { resetPitch(c, 1); }
void ResetPitchPlayer2(MixerControls& c) { resetPitch(c, 2); }

void PitchSlider_GotFocus(MixerControls& c)
{
    emit c.showKeyHelp(QList<KeyHelpRow> {{52, QStringLiteral("Pitch erhöhen")},
                                                {56, QStringLiteral("Pitch verringern")},
                                                {51, QStringLiteral("Pitch zurücksetzen")}});
}

} // namespace sonavi
