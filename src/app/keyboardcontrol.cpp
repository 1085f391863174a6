#include "app/keyboardcontrol.h"

#include "decks/DeckSet.h"
#include "decks/MixerControls.h"
#include "decks/TransportControls.h"
#include "decks/crossfader.h"
#include "decks/talkover.h"
#include "decks/DeckTransport.h"
#include "decks/virtualkey.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace sonavi {

namespace {

// The pad of a key: top row 1..9 or numeric pad 1..9; 0 for any other key.
int padOf(int keyCode)
{
    if (keyCode >= kVk0 + 1 && keyCode <= kVk0 + 9)
        return keyCode - kVk0;
    if (keyCode >= kVkNumpad0 + 1 && keyCode <= kVkNumpad0 + 9)
        return keyCode - kVkNumpad0;
    return 0;
}

} // namespace

void MainKeyDown(MainKeyTargets& targets, MainKeyState& state, int keyCode, bool autoRepeat)
{
    if (autoRepeat || state.keyHeld || targets.textBoxFocused())
        return;
    if (keyCode == kVk0 || keyCode == kVkNumpad0) {
        targets.stopPadSample();
    } else if (const int pad = padOf(keyCode)) {
        state.keyHeld = true;
        state.padHeld = true;
        targets.playPad(pad);
    } else if (keyCode == kVkM) {
        state.keyHeld = true;
        // A second M while the microphone is open would save the lowered volume as the one to return to.
        if (!targets.talkOverOn())
            targets.talkOverBegin();
    } else if (keyCode >= kVkF1 && keyCode <= kVkF1 + 7) {
        targets.functionKey(keyCode - kVkF1 + 1);
    }
}

void MainKeyUp(MainKeyTargets& targets, MainKeyState& state, int keyCode, bool autoRepeat)
{
    if (autoRepeat)
        return;
    state.keyHeld = false;
    // A text box keeps its typing, yet a pad or talk-over begun before it took the focus still ends here.
    const bool typing = targets.textBoxFocused();
    if (keyCode == kVkM) {
        if (targets.talkOverOn())
            targets.talkOverEnd();
    } else if (padOf(keyCode) && (!typing || state.padHeld)) {
        state.padHeld = false;
        targets.stopPadSample();
    }
}

KeyboardControl::KeyboardControl(QWidget* mainWindow, TransportControls& transport, MixerControls& mixer)
    : QObject(mainWindow)
    , window_(mainWindow)
    , transport_(transport)
    , mixer_(mixer)
{
    qApp->installEventFilter(this);
}

KeyboardControl::~KeyboardControl()
{
    qApp->removeEventFilter(this);
}

bool KeyboardControl::textBoxFocused() const
{
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus)
        || qobject_cast<QAbstractSpinBox*>(focus);
}

void KeyboardControl::stopPadSample()
{
    if (transport_.SFader)
        ApplyCrossfaderLaw(transport_.decks, transport_.SFader->value());
    emit freeSampleStream();
    if (window_)
        window_->setWindowTitle(QStringLiteral("Sonavi"));
}

void KeyboardControl::playPad(int pad) { emit padPressed(pad); }

bool KeyboardControl::talkOverOn() const { return mixer_.decks.mix().talkOver(); }

void KeyboardControl::talkOverBegin() { TalkOverBegin(mixer_); }

void KeyboardControl::talkOverEnd() { TalkOverEnd(mixer_); }

void KeyboardControl::functionKey(int n)
{
    const int deck = n <= 4 ? 1 : 2;
    switch ((n - 1) % 4) {
    case 0:
        transport_.deckTransport.playButton(deck);
        break;
    case 2:
        if (transport_.Command7[static_cast<size_t>(deck)]->isEnabled())
            transport_.deckTransport.playFromCue(deck);
        break;
    default: // F2 and F4, F6 and F8
        transport_.deckTransport.stopButton(deck);
        break;
    }
}

bool KeyboardControl::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // Once per key: where Qt delivers it first (the focused control, or the window itself).
    QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : window_.data();
    if (!window_ || watched != receiver || receiver->window() != window_)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = virtualKeyCode(*key);
    state.keyHeld = mixer_.KeyHeld;
    if (type == QEvent::KeyPress)
        MainKeyDown(*this, state, code, key->isAutoRepeat());
    else
        MainKeyUp(*this, state, code, key->isAutoRepeat());
    // The master volume's own key handling shares the held-key guard.
    mixer_.KeyHeld = state.keyHeld;
    return false;
}

} // namespace sonavi
