#pragma once
// The two decks and their mix, owned by the composition root (the main window), with the engine state
// they share. Whatever needs the decks is handed this set.

#include "decks/Deck.h"
#include "decks/Mix.h"
#include "decks/audiocdsource.h"
#include "decks/keyhelprow.h"
#include "decks/titleloader.h"

#include <array>
#include <optional>

namespace sonavi {

struct Config;

class DeckSet : public QObject {
    Q_OBJECT
public:
    // settings: the playback device and the equalizer's switch and stored sliders.
    explicit DeckSet(Config& settings, QObject* parent = nullptr);

    Config& settings() const { return settings_; }

    // deck(1) is Player 1, deck(2) Player 2.
    Deck& deck(int number) { return number == 2 ? deck2_ : deck1_; }
    const Deck& deck(int number) const { return number == 2 ? deck2_ : deck1_; }
    Mix& mix() { return mix_; }
    const Mix& mix() const { return mix_; }
    // Player 2's audio CD mode and CD stream, written by the CD state.
    AudioCdSource& audioCd() { return audioCd_; }
    // Where every title's file is loaded before it starts on a deck.
    TitleLoader& loader() { return loader_; }
    const AudioCdSource& audioCd() const { return audioCd_; }

    // 1 when the engine's effects are usable (set by BassInit).
    qint16 FxAvailable = 0;
    // The effects of the stream that a deck's load equipped last: 0..9 the equalizer bands, 10 the reverb.
    std::array<audio::Handle, 11> EqFxHandles {};
    // The sample rate of the title started last from a playlist; the pitch works from it while a deck
    // has no stream.
    int BaseSampleRate = 44100;

    // The equalizer window's slider value of a band (0..10), 0 at the top to 20 at the bottom; none while
    // the window has not given one (the stored value then counts).
    std::optional<int> eqSliderValue(int band) const;
    void setEqSliderValue(int band, std::optional<int> value);

private:
    Config& settings_;
    Deck deck1_ {1, *this};
    Deck deck2_ {2, *this};
    Mix mix_;
    AudioCdSource audioCd_;
    TitleLoader loader_ {this};
    std::array<std::optional<int>, 11> eqSliderValues_ {};
};

} // namespace sonavi
