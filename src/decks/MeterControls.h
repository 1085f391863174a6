#pragma once
// The level meters and text displays of both decks on the main window: the meter pictures analyzer(i)
// (made by DeckControls as MeterPicture), the composing pictures abuff and gph, the style menu VUMeter,
// the meter timer Timer2 (20 ms), the tag ticker Timer10 (100 ms) with Label24(i) and Label25(i), the
// title animation TimerAnim (100 ms), the LED remaining times Label10 (Player 1) and Label12 (Player 2),
// and the "kbps" captions Label4 (Player 1) and Label3 (Player 2), with the state of the ticker and the
// title animation. The composition root lets the decks' starts, animation requests and remaining times
// reach it.

#include "core/mainframes.h"
#include "decks/ticker.h"
#include "decks/titleanimation.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QObject;
class QTimer;
class QWidget;

namespace sonavi {

class DeckControls;
class DeckPlaylist;
class DeckSet;
class MeterPicture;
struct Config;

class MeterControls {
public:
    // grid: the archive grid, whose background the line and circle meters take; may be missing.
    MeterControls(const MainFrames& frames, DeckControls& display, DeckSet& decks, Config& settings,
                  DeckPlaylist& playlists, QWidget* grid);
    ~MeterControls();
    MeterControls(const MeterControls&) = delete;
    MeterControls& operator=(const MeterControls&) = delete;

    const MainFrames frames;
    DeckControls& display;
    DeckSet& decks;
    Config& settings; // the meter style and colour
    DeckPlaylist& playlists; // the title animation makes its deck's list the active one

    // The tag ticker's values per deck ([1] and [2]) and its count.
    std::array<TickerTag, 3> TickerTags {};
    int TickerCount = 0;
    TitleAnimation titleAnimationState;

    std::array<MeterPicture*, 3> analyzer {}; // index 1 and 2
    // Shared with the audio CD display, which composes Player 2's spectrum in them too.
    QImage abuff;
    QImage gph;

    QMenu* VUMeter = nullptr;
    QMenu* BlinkerMenu = nullptr; // the submenu "Blinker"; its own item is never checked
    // The checkable items in menu order: xAnalyzer, xVertikal, xHorizontal, Kreis1Kanal, Kreis2Kanal,
    // Ellipse1Kanal, Ellipse2Kanal, BlRot, BlGruen, BlBlau, KeinVU.
    std::array<QAction*, 11> styleItems {};

    QTimer* Timer2 = nullptr;
    QTimer* Timer10 = nullptr;
    QTimer* TimerAnim = nullptr;

    QLabel* Label10 = nullptr;
    QLabel* Label12 = nullptr;
    std::array<QLabel*, 3> Label24 {};
    std::array<QLabel*, 3> Label25 {};
    QLabel* Label3 = nullptr; // "kbps" of Player 2
    QLabel* Label4 = nullptr; // "kbps" of Player 1

    QLabel* ledLabel(int deck) const { return deck == 2 ? Label12 : Label10; }
    QLabel* kbpsLabel(int deck) const { return deck == 2 ? Label3 : Label4; }
    QAction* styleItem(const QString& name) const;
    TitleAnimationControls titleAnimation();
    // The archive grid, whose background the line and circle meters take; may be missing.
    QWidget* grid() const { return grid_; }

    // The LED label of the deck shows its remaining time.
    void showRemainingTime(int deck, const QString& text);
    // A deck that plays gives the ticker its values; a deck that leaves play restarts the count.
    void takeTickerValues(const StartedTitle& title);
    void restartTicker() { TickerCount = 0; }
    // The CD's spectrum (up to 256 values) becomes Player 2's and is drawn in its meter picture.
    void showCdSpectrum(const QVector<float>& values);

private:
    QPointer<QWidget> grid_;
    std::unique_ptr<QObject> context_; // receiver of the timers' and menu items' signals
};

} // namespace sonavi
