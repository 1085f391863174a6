#pragma once
// The deck display captions and the status labels of both decks on the main window: the artist and
// title captions LArtist(i) and LSong(i), the format and bitrate fields lblFormat(i) and lblbitrate(i),
// the level-meter picture analyzer(i) (a MeterPicture) in the deck displays, and the hidden status
// labels Label14 (Player 1) and Label15 (Player 2) in the side strips, which show the decks' status texts
// while the holder exists.

#include <QString>
#include <array>
#include <optional>

class QLabel;
class QWidget;

namespace sonavi {

class DeckSet;
struct MainFrames;

// What a deck's title caption LSong(deck) shows. Each title written counts, so that the title
// animation can tell a title written meanwhile from its own typing.
struct DeckTitle {
    QString text;
    quint64 written = 0;
};

class DeckControls {
public:
    DeckControls(const MainFrames& frames, DeckSet& decks);
    ~DeckControls();
    DeckControls(const DeckControls&) = delete;
    DeckControls& operator=(const DeckControls&) = delete;

    // Index 1 and 2 are the decks; 0 is unused.
    std::array<QLabel*, 3> LArtist {};
    std::array<QLabel*, 3> LSong {};
    std::array<QLabel*, 3> lblFormat {};
    std::array<QLabel*, 3> lblbitrate {};
    std::array<QWidget*, 3> analyzer {};
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;

    QLabel* statusLabel(int deck) const { return deck == 2 ? Label15 : Label14; }

    // The titles LSong(1) and LSong(2) show; written only by showTitle.
    std::array<DeckTitle, 3> titles {};
    void showTitle(int deck, const QString& text);

    // The deck's bitrate field shows the bitrate.
    void showBitrate(int deck, std::optional<int> bitrate);
    // The deck's level meter picture is shown.
    void showAnalyzer(int deck);
    // The deck's title is cleared and its artist reads "Datei nicht gefunden".
    void showFileNotFound(int deck);
    // A failed start: "Datei nicht gefunden", and no title, format or bitrate.
    void showStartFailed(int deck);

    // Player 2's audio CD display: on, the spectrum cleared and shown; off, hidden.
    void showAudioCdDisplay(bool on);
    // The audio CD mode on or off: off, Player 2's spectrum is shown again and its bitrate field cleared.
    void showAudioCdMode(bool on);
    // The artist and song of a CD track on Player 2, painted at once.
    void showCdCaptions(const QString& artist, const QString& song);

DeckSet& decks;
};

// A caption that shows its text as its tooltip too.
void setCaption(QLabel* label, const QString& text);
// A new title on a title caption.
void showTitle(QLabel* label, DeckTitle& title, const QString& text);

} // namespace sonavi
