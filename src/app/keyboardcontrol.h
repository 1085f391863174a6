#pragma once
// The main window's own key handling: it sees every key of the window before the focused control and
// never takes one away from it. Keys 1 to 9 play the sample pads while held, 0 stops a pad sample, M is
// talk-over while held, F1 to F8 work the decks' transport buttons. A held key's repeats are ignored, and
// the release of a pad or of M ends what its press began even when a text box has the focus by then.

#include <QObject>
#include <QPointer>

class QWidget;

namespace sonavi {

class MixerControls;
class TransportControls;

// What the keys act on.
class MainKeyTargets {
public:
    virtual ~MainKeyTargets() = default;
    // A text box (the quick search among them) has the focus: its keys are the user's typing.
    virtual bool textBoxFocused() const = 0;
    // Both decks get their volumes from the crossfader, the pad sample is freed, the caption is "Sonavi".
    virtual void stopPadSample() = 0;
    virtual void playPad(int pad) = 0;
    virtual bool talkOverOn() const = 0;
    virtual void talkOverBegin() = 0;
    virtual void talkOverEnd() = 0;
    // F1 to F8 as 1 to 8.
    virtual void functionKey(int n) = 0;
};

struct MainKeyState {
    bool keyHeld = false; // a pad or M is held: every other press is ignored until a release
    bool padHeld = false; // a pad press began a sample that its release ends
};

// Key press and release of the main window with the key's virtual-key code.
void MainKeyDown(MainKeyTargets& targets, MainKeyState& state, int keyCode, bool autoRepeat);
void MainKeyUp(MainKeyTargets& targets, MainKeyState& state, int keyCode, bool autoRepeat);

// The application's key filter for the main window, with the decks and the mixer as targets. The pads'
// sounds belong to the sampler, which connects playPad and freeSampleStream.
class KeyboardControl : public QObject, public MainKeyTargets {
    Q_OBJECT
public:
    KeyboardControl(QWidget* mainWindow, TransportControls& transport, MixerControls& mixer);
    ~KeyboardControl() override;

    MainKeyState state;

    bool textBoxFocused() const override;
    void stopPadSample() override;
    void playPad(int pad) override;
    bool talkOverOn() const override;
    void talkOverBegin() override;
    void talkOverEnd() override;
    void functionKey(int n) override;

signals:
    void padPressed(int pad);
    void freeSampleStream();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    TransportControls& transport_;
    MixerControls& mixer_;
};

} // namespace sonavi
