#pragma once
// The deck engine: starts and releases the audio output of the decks and plays on them. Deck numbers are
// 1 and 2. A call on a deck whose stream is gone fails quietly (positions then read negative seconds).

#include "platform/audio/audio.h"

#include <QString>

class QWidget;

namespace sonavi {

// Starts the output on PlaybackDevice (device 1 when that cannot be opened) for the window; ends the
// program when neither can. Sets FxAvailable.
void BassInit(QWidget* window = nullptr);
// Stops the output, frees both decks' streams and releases the device; the deck records stay as they are.
void BassFreeAll();

// Frees the deck's stream and loads the file as its new one, with the equalizer and reverb when they are
// on; then the deck announces the load (the volumes follow it). The new handle, 0 when the file cannot be opened.
audio::Handle DeckLoad(qint16 deck, const QString& path);
// Writes "pla" and "play" to the deck's status label and starts the stream, looping, where it stands.
void DeckPlay(qint16 deck);
void DeckSetVolume(qint16 deck, qint16 volume); // 0..100, passed on untested
void DeckPause(qint16 deck);
void DeckStop(qint16 deck);   // pauses the stream: it keeps its place and stays allocated
void DeckResume(qint16 deck);

// Positions and lengths in whole seconds (halves to even).
qint32 DeckPositionSeconds(qint16 deck);
qint32 DeckPositionMinutes(qint16 deck);
qint32 DeckPositionSecondsPart(qint16 deck); // 0..59; 0 for a negative position
qint32 DeckLengthSeconds(qint16 deck);
// Moves the deck to the percentage of its length, to a whole second; 0 rewinds.
void DeckSeekPercent(qint16 deck, qint16 percent);

// Fills the deck's Spectrum[0..255] with the current spectrum.
void DeckGetFFT(qint16 deck);

// Applies the equalizer window's current slider value of a band (0..9 the equalizer, 10 the reverb) to the
// effects of the stream loaded with effects last. Other band numbers do nothing.
void EqApplyBand(qint16 band);

// The equalizer's centre frequencies of bands 0..9, and the settings derived from a slider value.
inline constexpr float kEqCentres[10] = {80, 125, 250, 500, 1000, 2000, 4000, 8000, 12000, 16000};
float eqBandGain(int sliderValue);  // dB
float reverbMix(int sliderValue);   // dB

} // namespace sonavi
