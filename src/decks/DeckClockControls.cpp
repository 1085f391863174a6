/*
 * Builds the deck clocks, position sliders and automatic-mix controls, connects them to the
 * functions that act on them, and offers the methods that write their values. Timer ticks, clicks
 * and menu choices arrive through connections whose receiver is context_, so destroying that
 * object cuts them. A remaining time takes a detour: resetClock and showTime hand it to the deck
 * through setRemainingTime, while showRemainingTime alone writes the label. Slider positions are
 * percentages from 0 to 100. The timers are children of the window, which must therefore still
 * exist when this object is destroyed.
 */
#include "decks/DeckClockControls.h"

#include "core/placecontrol.h"
#include "core/rounding.h"
#include "core/twips.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/TransportControls.h"
#include "decks/deckclock.h"
#include "decks/mixpoint.h"
#include "decks/seeking.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <functional>

namespace sonavi {

namespace {

// A position slider that reports the mouse going down and, once its own handling has moved it, up.
class PositionSlider final : public QSlider {
public:
    explicit PositionSlider(QWidget* parent)
        : QSlider(Qt::Horizontal, parent)
    {
    }

    // Either callback may stay empty; the handlers test it before the call.
    std::function<void()> mouseDown;
    std::function<void()> mouseUp;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (mouseDown)
            mouseDown();
        // Runs after mouseDown, so the callback is through before the press can move the slider.
        QSlider::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QSlider::mouseReleaseEvent(event);
        if (mouseUp)
            mouseUp();
    }
};

// Clicks on the switch pictures.
class SwitchPictureEvents final : public QObject {
public:
    explicit SwitchPictureEvents(DeckClockControls& controls)
        : controls_(controls)
    {
    }

    // Filters the events of the four picture labels, which have no click signal of their own.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type is tested first: the cast to QMouseEvent is valid only once the event is known
        // to be a mouse release.
        if (event->type() != QEvent::MouseButtonRelease ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        // Both pictures of a pair lead to the same toggle, so it does not matter which deck's
        // picture was clicked.
        if (watched == controls_.Image[1] || watched == controls_.Image[2])
            ToggleContinuousPlay(controls_);
        else if (watched == controls_.Image[3] || watched == controls_.Image[4])
            ToggleMixerAutomatic(controls_);
        // False lets the label go on to handle the event itself.
        return false;
    }

private:
    DeckClockControls& controls_;
};

QLabel* clockLabel(QWidget* parent, const QString& name, const QRect& geometry, const QString& text)
{
    auto* l = placeControl<QLabel>(parent, name, geometry);
    l->setText(text);
    return l;
}

QAction* menuItem(QMainWindow* window, const QString& name, const QString& caption)
{
    // The window is the parent and so deletes the item; putting it into a menu is left to other
    // code.
    auto* item = new QAction(caption, window);
    item->setObjectName(name);
    item->setCheckable(true);
    return item;
}

} // namespace

DeckClockControls::DeckClockControls(const MainFrames& form, DeckControls& display, TransportControls& transport,
                                     DeckSet& decks, Config& settings)
    : frames(form)
    , display(display)
    , transport(transport)
    , decks(decks)
    , settings(settings)
    , context_(std::make_unique<SwitchPictureEvents>(*this))
{
    // At this point the filter has only stored its reference to this object; it first reads Image
    // when an event arrives from a picture.
    QObject* context = context_.get();
    QWidget* client = form.client;
    Label1 = clockLabel(client, QStringLiteral("Label1"), twipRect(5400, 3330, 975, 255), QString());
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setToolTip(QStringLiteral("Mixer - Umschaltzeitpunkt vor Ablauf des Titel"));
    // A label fills its background with the palette's Window colour only when this is on; without
    // it the black set below would not show.
    Label1->setAutoFillBackground(true);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::Window, Qt::black);
    Label1->setPalette(palette);
    Command8 = placeControl<QPushButton>(client, QStringLiteral("Command8"), twipRect(5160, 3320, 255, 255));
    Command8->setText(QStringLiteral("-"));
    Command8->setToolTip(QStringLiteral("Mixer - Umschaltzeitpunkt vor Ablauf des Titel verkleinern"));
    Command9 = placeControl<QPushButton>(client, QStringLiteral("Command9"), twipRect(6360, 3320, 255, 255));
    Command9->setText(QStringLiteral("+"));
    Command9->setToolTip(QStringLiteral("Mixer - Umschaltzeitpunkt vor Ablauf des Titel vergrößern"));
    CAutoDJ = placeControl<QCheckBox>(client, QStringLiteral("CAutoDJ"), twipRect(5160, 3060, 1215, 255));
    CAutoDJ->setText(QStringLiteral("Auto DJ"));
    CAutoDJ->hide();
    // The member is written this->decks because the constructor's parameter of the same name hides
    // it and is not captured.
    QObject::connect(CAutoDJ, &QCheckBox::toggled, context, [this](bool on) { this->decks.mix().setAutoMix(on); });

    // Each pass places one picture of each switch: deck 2 gets Image2 at 100 and Image4 at 400 in
    // its own frame.
    for (int deck = 1; deck <= 2; ++deck) {
        QWidget* panel = form.deckDisplay(deck);
        LTiempo[deck] = clockLabel(panel, indexed("LTiempo", deck), twipRect(2760, 630, 1620, 255),
                                   QStringLiteral("00:00/00:00"));
        lblCount[deck] = clockLabel(panel, indexed("lblCount", deck), twipRect(3260, 900, 1120, 255),
                                    QStringLiteral("00:00"));
        auto* slider = placeControl<PositionSlider>(panel, indexed("SPos", deck), twipRect(120, 1110, 3060, 240));
        // The range is percent, which is what showTime and showCdPosition write.
        slider->setRange(0, 100);
        slider->mouseDown = [this, deck] { SPos_MouseDown(*this, deck); };
        slider->mouseUp = [this, deck] { SPos_MouseUp(*this, deck); };
        SPos[deck] = slider;

        QWidget* frame = form.deckFrame(deck);
        Image[deck] = placeControl<QLabel>(frame, QStringLiteral("Image%1").arg(deck), twipRect(100, 1700, 255, 255));
        Image[deck + 2] = placeControl<QLabel>(frame, QStringLiteral("Image%1").arg(deck + 2),
                                               twipRect(400, 1700, 255, 255));
    }
    Label8 = clockLabel(form.Picture3, QStringLiteral("Label8"), twipRect(2760, 900, 500, 255),
                        QStringLiteral("Rest:"));
    Label9 = clockLabel(form.Picture4, QStringLiteral("Label9"), twipRect(2760, 900, 500, 255),
                        QStringLiteral("Rest:"));
    for (QLabel* picture : Image) {
        // Slot 0 of Image is never filled and stays null.
        if (!picture)
            continue;
        picture->setScaledContents(true);
        picture->setCursor(Qt::PointingHandCursor);
        picture->installEventFilter(context);
    }

    MAutomatisch = menuItem(form.window, QStringLiteral("MAutomatisch"), QStringLiteral("Automatisch"));
    WMkontinuierlich = menuItem(form.window, QStringLiteral("WMkontinuierlich"), QStringLiteral("Kontinuierlich"));
    // Qt has checked or unchecked the item before it reports the click: the new state is the one asked for.
    QObject::connect(MAutomatisch, &QAction::triggered, context, [this](bool on) {
        // Qt emits triggered for a click but not for setChecked, so marking the item from code
        // does not come back here or write the file.
        SetMixerAutomatic(*this, on);
        writeWindowStateNow(this->settings, *frames.window);
    });
    QObject::connect(WMkontinuierlich, &QAction::triggered, context, [this](bool on) {
        SetContinuousPlay(*this, on);
        writeWindowStateNow(this->settings, *frames.window);
    });

    // The timers get the window as parent but context as receiver: they can outlive this object,
    // their connections cannot.
    Timer1 = new QTimer(form.window);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer9 = new QTimer(form.window);
    Timer9->setObjectName(QStringLiteral("Timer9"));
    Timer9->setInterval(200);
    QObject::connect(Timer1, &QTimer::timeout, context, [this] { Timer1_Timer(*this); });
    QObject::connect(Timer9, &QTimer::timeout, context, [this] { Timer9_Timer(*this); });
    QObject::connect(Command8, &QPushButton::clicked, context, [this] { DecreaseSwitchTime(*this); });
    QObject::connect(Command9, &QPushButton::clicked, context, [this] { IncreaseSwitchTime(*this); });
    transport.popUpSpeedMenuOn(Label1);

    // The design state: both switches off (the loading restores the saved state), the mix point as read so far.
    showMixerAutomatic(*this, false);
    showContinuousPlay(*this, false);
    showMixPoint(*this);
    Timer1->start();
}

DeckClockControls::~DeckClockControls()
{
    // Stopped by hand because the window, not this object, deletes the timers.
    Timer1->stop();
    Timer9->stop();
}

// Hands the text to the deck and leaves lblCount alone, so the deck's own text and the label do
// not drift apart.
void DeckClockControls::setRemainingTime(int deck, const QString& text)
{
    if (deck == 1 || deck == 2)
        decks.deck(deck).setRemainingTime(text);
}

void DeckClockControls::showRemainingTime(int deck, const QString& text)
{
    // Slot 0 is null and is skipped; at() throws for a number outside 0 to 2.
    if (QLabel* count = lblCount.at(deck))
        count->setText(text);
}

void DeckClockControls::resetClock(int deck, const QString& clock)
{
    if (deck != 1 && deck != 2)
        return;
    // The check above matters here, since slot 0 of these arrays is null.
    SPos[deck]->setValue(0);
    LTiempo[deck]->setText(clock);
    setRemainingTime(deck, QStringLiteral("00:00"));
}

// For position 75 and length 300 the label gets both times, the deck gets the text for the
// remaining 225 seconds and the slider goes to 25.
void DeckClockControls::showTime(int deck, qint32 position, qint32 length)
{
    if (deck != 1 && deck != 2)
        return;
    LTiempo[deck]->setText(clockText(position) + QLatin1Char('/') + clockText(length));
    setRemainingTime(deck, clockText(length - position));
    // A length of 0 would divide by zero. The factor 100.0 keeps the calculation in floating
    // point: 2 of 3 seconds gives 66.67 and so 67, where whole numbers would cut it to 66.
    if (length != 0)
        SPos[deck]->setValue(roundToInt(position * 100.0 / length));
}

// The caller must pass 1 or 2, as the number is not checked here and slot 0 is null.
void DeckClockControls::showClock(int deck, const QString& clock) { LTiempo[deck]->setText(clock); }

// The CD plays on Player 2 only, hence the fixed index; the slider itself limits the value to its
// range.
void DeckClockControls::showCdPosition(int percent) { SPos[2]->setValue(percent); }

bool DeckClockControls::continuousPlayMarked() const { return WMkontinuierlich->isChecked(); }

bool DeckClockControls::mixerAutomaticMarked() const { return MAutomatisch->isChecked(); }

void DeckClockControls::showAudioCdMode(bool on)
{
    // Set before the branch, so it serves both entering and leaving the mode.
    MAutomatisch->setEnabled(!on);
    if (on) {
        // The item is disabled by now, but that only stops the user; the switch still has to be
        // turned off from code.
        SetMixerAutomatic(*this, false);
        for (QLabel* picture : {Image[3], Image[4]}) {
            picture->hide();
            picture->setToolTip(QString());
        }
        return;
    }
    // The automatic-mix buttons come back, switched off as entering left them.
    showMixerAutomatic(*this, false);
    Image[3]->show();
    Image[4]->show();
    LTiempo[2]->setText(QStringLiteral("00:00/00:00"));
    // Writes the label directly, unlike resetClock, so the remaining time kept by the deck is not
    // touched.
    showRemainingTime(2, QStringLiteral("00:00"));
    // Entering the mode above neither hides this slider nor disables Frame1; leaving sets both to
    // their normal state whatever happened in between.
    SPos[2]->show();
    frames.Frame1->setEnabled(true);
}

} // namespace sonavi
