#pragma once
// The transport controls of both decks and the crossfader group of the main window: Play (cmdPlay(1..4),
// 3 and 4 being the large copies of the wide layout in the side panels), Pause (cmdPause(1..2)), Stop
// (cmdStop(1..4)), next title (Command1, Command3), mute (Command2, Command4; their clicks belong to the
// mute handling), play from cue (Command7(1..2)), the crossfader SFader with its fade buttons Command5 and
// Command6, the level bars Label6(0) and Label6(1), the fade timer TimeDJ and the fade-speed menu
// ueberblendgeschwindigkeit. The buttons run the deck transport, and the transport's requests to the
// buttons come back here. The composition root lets a deck's load run the crossfader's change handling
// and a deck's request for its next title press the next-title button.

#include "core/mainframes.h"
#include "decks/keyhelprow.h"

#include <QObject>

#include <QColor>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QPushButton;
class QSlider;
class QTimer;
class QWidget;

namespace sonavi {

class DeckControls;
class DeckSet;
class DeckTransport;

class TransportControls : public QObject {
    Q_OBJECT
public:
    TransportControls(const MainFrames& frames, DeckControls& display, DeckSet& decks, DeckTransport& transport);
    ~TransportControls();
    TransportControls(const TransportControls&) = delete;
    TransportControls& operator=(const TransportControls&) = delete;

    const MainFrames frames;
    DeckControls& display; // captions, status labels and meters of the decks
    DeckSet& decks;
    DeckTransport& deckTransport; // what the transport buttons do

    // Index 1 to 4 (0 unused); 3 and 4 act on deck 1 and 2.
    std::array<QPushButton*, 5> cmdPlay {};
    std::array<QPushButton*, 5> cmdStop {};
    // Index 1 and 2.
    std::array<QPushButton*, 3> cmdPause {};
    std::array<QPushButton*, 3> Command7 {};
    QPushButton* Command1 = nullptr; // next title, Player 1
    QPushButton* Command2 = nullptr; // mute, Player 1
    QPushButton* Command3 = nullptr; // next title, Player 2
    QPushButton* Command4 = nullptr; // mute, Player 2
    QPushButton* Command5 = nullptr; // fade to Player 1
    QPushButton* Command6 = nullptr; // fade to Player 2

    QSlider* SFader = nullptr;
    std::array<QWidget*, 2> Label6 {}; // level bars: 0 Player 1, 1 Player 2
    QTimer* TimeDJ = nullptr;
    QMenu* ueberblendgeschwindigkeit = nullptr;
    // UGSehrschnell, UGSchnell, UGMittel, UGLangsam, UGSehrlangsam in menu order.
    std::array<QAction*, 5> fadeSpeedItems {};

    QPushButton* nextButton(int deck) const { return deck == 2 ? Command3 : Command1; }
    QPushButton* muteButton(int deck) const { return deck == 2 ? Command4 : Command2; }
    QPushButton* fadeButton(int deck) const { return deck == 2 ? Command6 : Command5; }

    // cmdPause(1) and Command1, which a pre-listening disables, enabled again.
    void enablePlayer1PauseAndNext();
    // The locks of a scan on the deck lifted: its Play and Pause, the next and mute buttons of both decks
    // and both deck frames enabled (deck 0 leaves Play and Pause as they are).
    void liftScanLocks(int deck);
    // The mute buttons Command2 and Command4 back to the button face.
    void resetMuteButtonColours();
    // TimeDJ's interval: the fade speed in force.
    int fadeInterval() const;
    // The caption of the marked fade-speed item, "" when none is marked; of several, the fastest.
    QString markedFadeSpeed() const;
    // Command7(deck) enabled or not, with a new tool tip when one is given.
    void setCueButton(int deck, bool enabled, const std::optional<QString>& toolTip);

    // A right mouse button pressed on the control pops up the fade-speed menu (the mix-point label Label1
    // asks for it too).
    void popUpSpeedMenuOn(QWidget* control);

signals:
    // The key help of the crossfader, shown by the window shell.
    void showKeyHelp(const QList<sonavi::KeyHelpRow>& rows);

private:
    std::unique_ptr<QObject> context_; // receiver of the controls' signals and their event filter
};

// The background colour of a button or level bar, and the system's button face.
void setBackColour(QWidget* control, const QColor& colour);
QColor backColour(const QWidget* control);
QColor buttonFace();

} // namespace sonavi
