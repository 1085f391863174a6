#pragma once
// The two decks and their mix, owned by the composition root (the main window), with the engine state
// they share and the requests that the title starts send to parts built apart from the decks (cover,
// screensaver, equalizer, microphone, lyrics, headphone and CD windows, the archive's play button, the
// keyboard help). Nothing is connected to a request that no part answers yet.
//
// The deck routines reach the decks through the thin functions below: the set made last (and still
// alive) is the one in force; without any, a stand-in set answers.

#include "decks/Deck.h"
#include "decks/Mix.h"

#include <QList>
#include <array>
#include <optional>

namespace sonavi {

// One row of the keyboard-help panel: a picture of frmSteuerElemente.imgMenue and its text.
struct KeyHelpRow {
    int picture;
    QString text;
};

class DeckSet : public QObject {
    Q_OBJECT
public:
    explicit DeckSet(QObject* parent = nullptr);
    ~DeckSet() override;

    Deck& deck(int number) { return number == 2 ? deck2_ : deck1_; }
    Mix& mix() { return mix_; }

    // 1 when the engine's effects are usable (set by BassInit).
    qint16 FxAvailable = 0;
    // The effects of the stream that DeckLoad equipped last: 0..9 the equalizer bands, 10 the reverb.
    std::array<audio::Handle, 11> EqFxHandles {};
    // The sample rate of the title started last; the pitch works from it while a deck has no stream.
    int BaseSampleRate = 44100;

    // The equalizer window's slider value of a band (0..10), 0 at the top to 20 at the bottom; none while
    // the window has not given one (the stored value then counts).
    std::optional<int> eqSliderValue(int band) const;
    void setEqSliderValue(int band, std::optional<int> value);

signals:
    void showCover();
    void showScreensaverTitle(const QString& text);
    void closeHeadphoneWindow();
    void showEqualizerTitle(int deck, const QString& path);
    void showEqualizerWindow();
    void showMicrophoneWindow();
    void showLyrics(const QString& text, const QString& caption);
    void setCoverCaption(const QString& caption);
    void showHeadphoneWindow(int source, const QString& title, const QString& artist);
    void playCdTrack(int track);
    void switchCdDisplayTimer(bool on);
    void showKeyHelp(const QList<sonavi::KeyHelpRow>& rows);
    // The archive's play button Label5: enabled or locked, in the pre-listen colour or not; released
    // (enabled and its colour back) when a deck is stopped.
    void enableArchivePlayButton(bool enabled);
    void showArchivePreListening(bool preListening);
    void releaseArchivePlayButton();
    // The caption of the deck's playlist (Label16, Label17) shows text.
    void showListCaption(int deck, const QString& text);
    // The title animation starts on the deck or ends; a running scan ends.
    void startTitleAnimation(int deck);
    void stopTitleAnimation();
    void endScan();

private:
    Deck deck1_ {1};
    Deck deck2_ {2};
    Mix mix_;
    std::array<std::optional<int>, 11> eqSliderValues_ {};
};

// The set in force.
DeckSet& decks();
// Decks(1) is Player 1, Decks(2) Player 2.
inline Deck& Decks(int deck) { return decks().deck(deck); }
inline Mix& deckMix() { return decks().mix(); }

} // namespace sonavi
