#pragma once
// The deck engine: starts and releases the audio output of the decks and equips their streams with the
// equalizer. Playing on a deck is the deck's own (Deck::load, start, pause, stop...).

#include "platform/audio/audio.h"

#include <QString>

class QWidget;

namespace sonavi {

class DeckSet;
class DeckTransport;
struct Config;

// Starts the output on the settings' PlaybackDevice (device 1 when that cannot be opened) for the window; ends the
// program when neither can. Sets the set's FxAvailable.
void BassInit(DeckSet& decks, QWidget* window = nullptr);
// Starts the output on that one device; false when it cannot be opened. Sets the set's FxAvailable.
bool BassInitDevice(DeckSet& decks, int device, QWidget* window = nullptr);
// The sound devices were changed: the decks stop as their Stop buttons do (without transport, they are
// only freed), then the output starts on PlaybackDevice, else on device 1, else on previousDevice, else on
// "No sound" (0). The device that opened becomes PlaybackDevice; one other than 1 is told to the user.
void restartEngine(DeckSet& decks, DeckTransport* transport, Config& config, int previousDevice,
                   QWidget* window = nullptr);
// Stops the output, frees both decks' streams and releases the device; the decks keep their handles and states.
void BassFreeAll(DeckSet& decks);

// A stream just loaded gets the equalizer and the reverb, set from the equalizer window's sliders, when
// the equalizer is on and the engine's effects are usable; the set's EqFxHandles then name its effects.
void equipWithEffects(DeckSet& decks, audio::Handle stream);

// Applies the equalizer window's current slider value of a band (0..9 the equalizer, 10 the reverb) to the
// effects of the stream equipped last. Other band numbers do nothing.
void EqApplyBand(DeckSet& decks, qint16 band);

// The equalizer's centre frequencies of bands 0..9, and the settings derived from a slider value.
inline constexpr float kEqCentres[10] = {80, 125, 250, 500, 1000, 2000, 4000, 8000, 12000, 16000};
float eqBandGain(int sliderValue);  // dB
float reverbMix(int sliderValue);   // dB

// The equalizer was switched: the deck's title is loaded again, so that it gets (or loses) the effects, and
// goes on playing at its whole percent of the length, once the file has opened beside the window; until then it
// plays on as it was. A file that does not open again leaves the title playing as it was, or, on a deck that holds
// no stream, shows the failed start. Nothing happens while both decks are stopped. True when the title is
// reloaded.
bool reloadForEqualizer(DeckSet& decks, int deck, const QString& path);

} // namespace sonavi
