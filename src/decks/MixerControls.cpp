/*
 * Builds the master volume slider, the microphone button and each deck's pitch slider, pitch
 * reset, mute mark and equalizer icon, and ties them to the mix and the decks. Values travel by
 * signals: the volume slider writes to the mix, and the mix's change signal sets the slider and
 * the output. Keys, mouse buttons and focus come through an event filter that hands them to free
 * functions. The filter object is also the receiver of the connections, so its destruction ends
 * both paths together.
 */
#include "decks/MixerControls.h"

#include "core/placecontrol.h"
#include "decks/DeckSet.h"
#include "decks/TransportControls.h"
#include "decks/clsVolume.h"
#include "decks/mute.h"
#include "decks/pitch.h"
#include "decks/talkover.h"
#include "decks/virtualkey.h"
#include "look/pictures.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <mutex>

// The resources live in a static library; they must be registered by name before their first use.
static void initMixerResources() { Q_INIT_RESOURCE(mixer); }

namespace sonavi {

namespace {

// The slider starts at 100 while its caption starts at pitchCaption(1.0), with 25 steps to either
// side.
constexpr int kPitchLow = 75;
constexpr int kPitchCentre = 100;
constexpr int kPitchHigh = 125;

QPixmap drawing(const char* name, const QWidget* target)
{
    // Registration runs once, at the first drawing asked for. It goes through a function at global
    // scope because Q_INIT_RESOURCE cannot be used inside a namespace.
    static std::once_flag once;
    std::call_once(once, initMixerResources);
    // The drawing is made for the target's present size, so the target must be placed before this
    // call.
    return shellDrawing(QString::fromLatin1(name), target->size());
}

QLabel* picture(QWidget* parent, const QString& name, double left, double top, const char* drawingName)
{
    auto* label = placeControl<QLabel>(parent, name, left, top, 255, 255);
    label->setPixmap(drawing(drawingName, label));
    return label;
}

QPushButton* mixerButton(QWidget* parent, const QString& name, double left, double top, double width, double height,
                          const QString& toolTip)
{
    auto* b = placeControl<QPushButton>(parent, name, left, top, width, height);
    b->setToolTip(toolTip);
    return b;
}

// Keys, mouse buttons and focus of the mixing controls. Every event goes on to the control, so the
// sliders keep their own keys.
class MixerEvents final : public QObject {
public:
    explicit MixerEvents(MixerControls& controls)
        : c_(controls)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter sees an event before the control does, so on a key press the handlers still
        // find the slider at its old value.
        switch (event->type()) {
        case QEvent::KeyPress:
            keyDown(watched, virtualKeyCode(*static_cast<QKeyEvent*>(event)));
            break;
        case QEvent::KeyRelease: {
            // A held key repeats its key-downs only; it is released once.
            auto* key = static_cast<QKeyEvent*>(event);
            if (watched == c_.hscroll1 && !key->isAutoRepeat())
                hscroll1_KeyUp(c_, virtualKeyCode(*key));
            break;
        }
        case QEvent::MouseButtonPress:
            if (watched == c_.cmdMikro)
                cmdMikro_MouseDown(c_, static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton);
            break;
        case QEvent::MouseButtonRelease:
            mouseUp(watched, static_cast<QMouseEvent*>(event));
            break;
        case QEvent::FocusIn:
            if (watched == c_.hscroll1)
                hscroll1_GotFocus(c_);
            else if (watched == c_.HScroll2 || watched == c_.HScroll3)
                PitchSlider_GotFocus(c_);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void keyDown(QObject* watched, int keyCode)
    {
        if (watched == c_.hscroll1)
            hscroll1_KeyDown(c_, keyCode);
        else if (watched == c_.HScroll2)
            PitchSlider_KeyDown(c_, 1, keyCode);
        else if (watched == c_.HScroll3)
            PitchSlider_KeyDown(c_, 2, keyCode);
    }

    void mouseUp(QObject* watched, const QMouseEvent* mouse)
    {
        // Any mouse button and any pointer position count here: Qt sends the release to the widget
        // that took the press, so letting go beside the button is still reported.
        if (watched == c_.cmdMikro) {
            cmdMikro_MouseUp(c_);
            return;
        }
        auto* icon = qobject_cast<QWidget*>(watched);
        // The icons are labels without a click signal, so a click is put together here: left
        // button, released inside the icon. Dragging off it cancels.
        if ((watched == c_.Image7 || watched == c_.Image8) && mouse->button() == Qt::LeftButton &&
            icon->rect().contains(mouse->position().toPoint()))
            EqualizerIcon_Click(c_);
    }

    MixerControls& c_;
};

} // namespace

MixerControls::MixerControls(const MainFrames& form, TransportControls& transport, DeckSet& decks, Config& settings)
    : frames(form)
    , transport(transport)
    , decks(decks)
    , settings(settings)
    , context_(std::make_unique<MixerEvents>(*this))
{
    QWidget* client = form.client;
    hscroll1 = placeControl<QSlider>(client, QStringLiteral("hscroll1"), 5160, 195, 1215, 255);
    hscroll1->setOrientation(Qt::Horizontal);
    // The range comes before the value, because a new slider ends at 99 and would cut a volume of
    // 100.
    hscroll1->setRange(0, 100);
    hscroll1->setSingleStep(1);
    hscroll1->setPageStep(5);
    // No connection exists yet, so taking over the mix's volume sets off no handler.
    hscroll1->setValue(decks.mix().masterVolume());
    cmdMikro = mixerButton(client, QStringLiteral("cmdMikro"), 6375, 230, 320, 245, QStringLiteral("Mikrofon"));
    cmdMikro->setIcon(drawing("microphone", cmdMikro));

    for (int deck = 1; deck <= 2; ++deck) {
        QFrame* frame = form.deckFrame(deck);
        QWidget* display = form.deckDisplay(deck);
        const bool first = deck == 1;

        auto* slider = placeControl<QScrollBar>(frame, first ? QStringLiteral("HScroll2") : QStringLiteral("HScroll3"),
                                                3660, 1700, 600, 255);
        slider->setOrientation(Qt::Horizontal);
        slider->setRange(kPitchLow, kPitchHigh);
        slider->setSingleStep(1);
        slider->setPageStep(1);
        // Setting the range has already pushed the value from 0 up to 75; this brings it to the
        // centre. ApplyPitch is connected further down and sees neither step.
        slider->setValue(kPitchCentre);
        auto* label = placeControl<QLabel>(display, first ? QStringLiteral("Label20") : QStringLiteral("Label21"),
                                           3260, 1110, 1120, 240);
        label->setText(pitchCaption(1.0));
        QPushButton* reset = mixerButton(frame, first ? QStringLiteral("Command10") : QStringLiteral("Command12"),
                                          4290, 1680, 255, 300, QStringLiteral("Pitch zurücksetzen"));
        reset->setText(QStringLiteral("x"));
        QLabel* mark = picture(display, first ? QStringLiteral("Image5") : QStringLiteral("Image6"), 4140, 90, "mute");
        mark->hide();
        QLabel* equalizer = picture(frame, first ? QStringLiteral("Image7") : QStringLiteral("Image8"), 700, 1700,
                                    "equalizer");

        (first ? HScroll2 : HScroll3) = slider;
        (first ? Label20 : Label21) = label;
        (first ? Command10 : Command12) = reset;
        (first ? Image5 : Image6) = mark;
        (first ? Image7 : Image8) = equalizer;
    }

    QObject* context = context_.get();
    // The filter tells the controls apart by comparing pointers, so it is installed only once all
    // of them have been created.
    for (QWidget* control : {static_cast<QWidget*>(hscroll1), static_cast<QWidget*>(cmdMikro),
                             static_cast<QWidget*>(HScroll2), static_cast<QWidget*>(HScroll3),
                             static_cast<QWidget*>(Image7), static_cast<QWidget*>(Image8)})
        control->installEventFilter(context);
    // The slider shows the mix's master volume; the output follows every change, by hand or by code.
    QObject::connect(hscroll1, &QSlider::valueChanged, context, [this](int value) { this->decks.mix().setMasterVolume(value); });
    // The circle between slider and mix ends because both ignore an equal value. Dragging from 35
    // to 40 makes the mix store and announce 40; setValue(40) then changes nothing, and
    // hscroll1_Scroll runs once. When code sets the mix to 40, the slider moves and calls
    // setMasterVolume(40), which returns early, so the output is again set once.
    QObject::connect(&decks.mix(), &Mix::masterVolumeChanged, context, [this](int value) {
        hscroll1->setValue(value);
        hscroll1_Scroll(*this);
    });
    // Every change of the value arrives here, whether from the mouse, the keys or showPitch.
    for (int deck = 1; deck <= 2; ++deck)
        QObject::connect(pitchSlider(deck), &QScrollBar::valueChanged, context,
                         [this, deck] { ApplyPitch(*this, deck); });
    QObject::connect(Command10, &QPushButton::clicked, context, [this] { ResetPitchPlayer1(*this); });
    QObject::connect(Command12, &QPushButton::clicked, context, [this] { ResetPitchPlayer2(*this); });
    // The mute buttons belong to the transport controls, which must have created them before this
    // constructor runs.
    QObject::connect(transport.Command2, &QPushButton::clicked, context, [this] { MutePlayer1(*this); });
    QObject::connect(transport.Command4, &QPushButton::clicked, context, [this] { MutePlayer2(*this); });
}

MixerControls::~MixerControls() = default;

// The scroll bar limits the value to 75..125, so 130 becomes 125. A changed value runs ApplyPitch
// as a move by hand does; an equal one does nothing.
void MixerControls::showPitch(int deck, int value) { pitchSlider(deck)->setValue(value); }

// Locks out the user only: the slider still follows volume changes made by code. The pitch
// controls stay usable.
void MixerControls::setLocked(bool locked)
{
    hscroll1->setEnabled(!locked);
    cmdMikro->setEnabled(!locked);
}

void MixerControls::focusMasterVolume() { hscroll1->setFocus(); }

void MixerControls::showEqualizerSwitch(bool on)
{
    for (QLabel* icon : {Image7, Image8}) {
        if (!icon)
            continue;
        // A hidden icon takes no clicks, so with the switch off the equalizer window cannot be
        // opened from here.
        icon->setVisible(on);
        icon->setToolTip(on ? QStringLiteral("Equalizer aktiv") : QString());
    }
}

// Touches the pictures only; the mix's mute flags stay as they are.
void MixerControls::hideMuteMarks()
{
    Image5->hide();
    Image6->hide();
}

void EqualizerIcon_Click(MixerControls& c)
{
    // Override cursors form a stack, so each set needs its restore. Directly connected slots run
    // inside the emit, which keeps the wait cursor up while they work.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit c.showEqualizerWindow();
    QApplication::restoreOverrideCursor();
}

} // namespace sonavi
