/*
 * Builds the deck buttons, the crossfader with its two fade buttons and level bars, the fade timer
 * and the speed menu, and connects them. Button clicks go to the deck transport, whose signals
 * come back to unlock buttons or move the focus. The fader and the mix hold the same value and
 * update each other through signals. A private event filter doubles as the receiver of the
 * connections, so these end together with this object, while the widgets belong to the window.
 */
#include "decks/TransportControls.h"

#include "core/placecontrol.h"
#include "core/twips.h"
#include "decks/DeckSet.h"
#include "decks/DeckTransport.h"
#include "decks/crossfader.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace sonavi {

namespace {

QPushButton* button(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption,
                    const QString& toolTip)
{
    auto* b = placeControl<QPushButton>(parent, name, geometry);
    b->setText(caption);
    b->setToolTip(toolTip);
    return b;
}

// The mouse on the crossfader group: the right button pops up the speed menu; a click on the fader stops a
// fade where it stands; the fader's focus shows its keys.
class FaderEvents final : public QObject {
public:
    explicit FaderEvents(TransportControls& controls)
        : controls_(controls)
    {
    }

    // Returns true just for a right press on a registered control, which then never sees that
    // press. Everything else returns false, so the slider and buttons still handle their events
    // themselves.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton && speedMenuControls_.contains(widget)) {
                controls_.ueberblendgeschwindigkeit->popup(mouse->globalPosition().toPoint());
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            // The filter runs before the slider's own release handling. As tracking is off, a
            // dragged value is not yet committed when SFader_Click is called.
            if (widget == controls_.SFader && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                SFader_Click(controls_);
            break;
        case QEvent::FocusIn:
            if (widget == controls_.SFader)
                SFader_GotFocus(controls_);
            break;
        default:
            break;
        }
        return false;
    }

    // The controls whose right click opens the speed menu, filled by popUpSpeedMenuOn. The fader
    // is watched for clicks and focus as well, so the filter must also be installed on it.
    QList<QWidget*> speedMenuControls_;

private:
    TransportControls& controls_;
};

// One entry of the speed menu: the action's object name, its visible caption and the timer
// interval it selects.
struct FadeSpeed {
    const char* item;
    const char* caption;
    // Time between two ticks of TimeDJ: a smaller value means a faster fade. 5 ms ticks twelve
    // times as often as 60 ms.
    int intervalMs;
};

// Keep this sorted from fast to slow and as long as fadeSpeedItems: the constructor reads one
// entry for each slot of that array.
constexpr FadeSpeed kFadeSpeeds[] = {
    {"UGSehrschnell", "sehr schnell", 5}, {"UGSchnell", "schnell", 15}, {"UGMittel", "mittel", 30},
    {"UGLangsam", "langsam", 45},         {"UGSehrlangsam", "sehr langsam", 60},
};

// Equals the interval of "UGMittel"; keep it equal to one of the table's intervals, so that it
// stands for an entry of the menu.
constexpr int kDefaultFadeIntervalMs = 30;

} // namespace

// Changes just the control's own background role in a copy of its palette. Plain widgets do not
// paint that colour by themselves, hence the automatic fill. A null control is ignored.
void setBackColour(QWidget* control, const QColor& colour)
{
    if (!control)
        return;
    QPalette palette = control->palette();
    palette.setColor(control->backgroundRole(), colour);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

// Reads the same palette role that setBackColour writes, so a colour set there can be compared
// here. A null control gives an invalid colour.
QColor backColour(const QWidget* control)
{
    return control ? control->palette().color(control->backgroundRole()) : QColor();
}

// Asks the application palette at each call, so a changed palette is followed at the next reset.
QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

TransportControls::TransportControls(const MainFrames& form, DeckControls& display, DeckSet& decks,
                                     DeckTransport& transport)
    : frames(form)
    , display(display)
    , decks(decks)
    , deckTransport(transport)
    , context_(std::make_unique<FaderEvents>(*this))
{
    // Receiver of the connections below: when it is destroyed with this object, Qt drops them, and
    // no lambda can run with a dangling this.
    QObject* context = context_.get();
    // Slots 1 and 2 of the button arrays are the decks' own buttons, slots 3 and 4 the side panel
    // copies: deck 2 gets cmdPlay[2] and cmdPlay[4]. Slot 0 is not filled here.
    for (int deck = 1; deck <= 2; ++deck) {
        QWidget* frame = form.deckFrame(deck);
        cmdPlay[deck] = button(frame, indexed("cmdPlay", deck), twipRect(1120, 1680, 375, 300), QStringLiteral("▶"),
                               QStringLiteral("Play"));
        cmdPause[deck] = button(frame, indexed("cmdPause", deck), twipRect(1510, 1680, 375, 300),
                                QStringLiteral("❚❚"), QStringLiteral("Pause"));
        cmdStop[deck] = button(frame, indexed("cmdStop", deck), twipRect(1900, 1680, 375, 300), QStringLiteral("■"),
                               QStringLiteral("Stop"));
        Command7[deck] = button(frame, indexed("Command7", deck), twipRect(2680, 1680, 375, 300),
                                QStringLiteral("Cue"), QStringLiteral("Wiedergabe ab Cue"));
        // Starting from the cue stays locked until setCueButton enables it.
        Command7[deck]->setEnabled(false);
        // The large copies in the side panels; the layout shows them.
        cmdPlay[deck + 2] = button(form.Picture2[deck], indexed("cmdPlay", deck + 2), twipRect(0, 0, 375, 285),
                                   QStringLiteral("▶"), QStringLiteral("Play"));
        cmdStop[deck + 2] = button(form.Picture2[deck], indexed("cmdStop", deck + 2), twipRect(0, 240, 375, 270),
                                   QStringLiteral("■"), QStringLiteral("Stop"));
        cmdPlay[deck + 2]->hide();
        cmdStop[deck + 2]->hide();
    }
    Command1 = button(form.Frame1, QStringLiteral("Command1"), twipRect(2290, 1680, 375, 300), QStringLiteral("▶▮"),
                      QStringLiteral("Nächster"));
    Command3 = button(form.Frame2, QStringLiteral("Command3"), twipRect(2290, 1680, 375, 300), QStringLiteral("▶▮"),
                      QStringLiteral("Nächster"));
    Command2 = button(form.Frame1, QStringLiteral("Command2"), twipRect(3070, 1680, 555, 300), QStringLiteral("mute"),
                      QStringLiteral("Mute"));
    Command4 = button(form.Frame2, QStringLiteral("Command4"), twipRect(3070, 1680, 555, 300), QStringLiteral("mute"),
                      QStringLiteral("Mute"));

    QWidget* client = form.client;
    SFader = placeControl<QSlider>(client, QStringLiteral("SFader"), twipRect(5425, 3590, 935, 240));
    SFader->setOrientation(Qt::Horizontal);
    // The range has to come before the value: a slider starts with 0 to 99 and would clamp a
    // negative fader position to 0.
    SFader->setRange(-100, 100);
    SFader->setSingleStep(1);
    SFader->setPageStep(5);
    // Taken over before the signals are connected, so showing the mix's present position does not
    // run the change handling.
    SFader->setValue(decks.mix().crossfader());
    // A drag reports its positions as scrolls; the value changes when the knob is let go.
    SFader->setTracking(false);
    SFader->setToolTip(QStringLiteral("Mixer (Cross Fader)"));
    Command5 = button(client, QStringLiteral("Command5"), twipRect(5160, 3580, 255, 255), QStringLiteral("<"),
                      QStringLiteral("zum Player 1 überblenden"));
    Command6 = button(client, QStringLiteral("Command6"), twipRect(6360, 3580, 255, 255), QStringLiteral(">"),
                      QStringLiteral("zum Player 2 überblenden"));
    Label6[0] = placeControl<QWidget>(client, indexed("Label6", 0), twipRect(5160, 3840, 735, 185));
    Label6[1] = placeControl<QWidget>(client, indexed("Label6", 1), twipRect(6000, 3840, 735, 185));
    for (QWidget* bar : Label6)
        setBackColour(bar, Qt::black);

    // The precise type matters at these short intervals, as Qt's default timer may drift by some
    // percent and make the fade uneven.
    TimeDJ = new QTimer(form.window);
    TimeDJ->setObjectName(QStringLiteral("TimeDJ"));
    TimeDJ->setTimerType(Qt::PreciseTimer);
    ueberblendgeschwindigkeit = new QMenu(QStringLiteral("Überblendgeschwindigkeit"), form.window);
    ueberblendgeschwindigkeit->setObjectName(QStringLiteral("ueberblendgeschwindigkeit"));
    for (std::size_t i = 0; i < fadeSpeedItems.size(); ++i) {
        const FadeSpeed& speed = kFadeSpeeds[i];
        QAction* item = ueberblendgeschwindigkeit->addAction(QString::fromUtf8(speed.caption));
        item->setObjectName(QString::fromLatin1(speed.item));
        item->setCheckable(true);
        // The interval travels with the action, so code that holds the action can read its speed
        // without the table.
        item->setData(speed.intervalMs);
        QObject::connect(item, &QAction::triggered, context, [this, speed] { SetFadeSpeed(*this, speed.intervalMs); });
        fadeSpeedItems[i] = item;
    }
    // Set before the start: a QTimer left at its default interval of 0 would fire on every pass of
    // the event loop.
    SetFadeSpeed(*this, kDefaultFadeIntervalMs);
    // The timer starts here whether or not a fade is wanted, and the destructor stops it.
    TimeDJ->start();

    // The index goes on unchanged, so the transport receives 3 or 4 for a side panel button and
    // has to map it to the deck itself.
    for (int index = 1; index <= 4; ++index) {
        QObject::connect(cmdPlay[index], &QPushButton::clicked, context, [&transport, index] { transport.playButton(index); });
        QObject::connect(cmdStop[index], &QPushButton::clicked, context, [&transport, index] { transport.stopButton(index); });
    }
    for (int index = 1; index <= 2; ++index) {
        QObject::connect(cmdPause[index], &QPushButton::clicked, context,
                         [&transport, index] { transport.pauseButton(index); });
        QObject::connect(Command7[index], &QPushButton::clicked, context,
                         [&transport, index] { transport.playFromCue(index); });
    }
    // Command1 belongs to Player 1 and Command3 to Player 2; the deck number is fixed here.
    QObject::connect(Command1, &QPushButton::clicked, context, [&transport] { transport.nextTitle(1); });
    QObject::connect(Command3, &QPushButton::clicked, context, [&transport] { transport.nextTitle(2); });
    // The transport's requests to the buttons.
    QObject::connect(&transport, &DeckTransport::pauseAndNextReleased, context, [this] { enablePlayer1PauseAndNext(); });
    QObject::connect(&transport, &DeckTransport::scanLocksLifted, context, [this](int deck) { liftScanLocks(deck); });
    QObject::connect(&transport, &DeckTransport::fadeButtonFocused, context,
                     [this](int deck) { fadeButton(deck)->setFocus(); });
    QObject::connect(&transport, &DeckTransport::windowFocused, context, [this] { frames.window->setFocus(); });
    QObject::connect(Command5, &QPushButton::clicked, context, [this] { FadeToPlayer1(*this); });
    QObject::connect(Command6, &QPushButton::clicked, context, [this] { FadeToPlayer2(*this); });
    // The slider shows the mix's fader value and writes a user's move back before the change handling runs.
    QObject::connect(&decks.mix(), &Mix::crossfaderChanged, SFader, &QSlider::setValue);
    // The echo ends by itself. If the user moves the fader to 40, the mix takes 40 and may signal
    // it back, but setting a slider to the value it already has emits nothing. A change that
    // starts in the mix passes through here too, so SFader_Change runs for both.
    QObject::connect(SFader, &QSlider::valueChanged, context, [this](int value) {
        this->decks.mix().setCrossfader(value);
        SFader_Change(*this);
    });
    // During a drag this is the only report, because valueChanged waits for the release; the
    // position is passed along since value() still gives the old one.
    QObject::connect(SFader, &QSlider::sliderMoved, context, [this](int position) { SFader_Scroll(*this, position); });
    QObject::connect(TimeDJ, &QTimer::timeout, context, [this] { TimeDJ_Timer(*this); });
    // The first registration also installs the event filter, without which the fader's click and
    // focus handling would not run.
    for (QWidget* control : {static_cast<QWidget*>(SFader), static_cast<QWidget*>(Command5),
                             static_cast<QWidget*>(Command6)})
        popUpSpeedMenuOn(control);
}

// The window owns the timer, so it outlives this object unless stopped, and the window must still
// be there now.
TransportControls::~TransportControls() { TimeDJ->stop(); }

void TransportControls::enablePlayer1PauseAndNext()
{
    cmdPause[1]->setEnabled(true);
    Command1->setEnabled(true);
}

// Pause and play are freed for the given deck alone, while the mute and next buttons and both
// frames are freed for both players. A deck number other than 1 or 2 does just the common part.
void TransportControls::liftScanLocks(int deck)
{
    if (deck == 1 || deck == 2) {
        cmdPause[deck]->setEnabled(true);
        cmdPlay[deck]->setEnabled(true);
    }
    for (QPushButton* b : {Command4, Command3, Command2, Command1})
        b->setEnabled(true);
    // A disabled frame keeps its children disabled whatever their own setting, so the buttons
    // enabled above react only once their frame is enabled as well.
    frames.Frame1->setEnabled(true);
    frames.Frame2->setEnabled(true);
}

void TransportControls::resetMuteButtonColours()
{
    setBackColour(Command2, buttonFace());
    setBackColour(Command4, buttonFace());
}

// The timer itself holds the speed; there is no second copy to keep in step.
int TransportControls::fadeInterval() const { return TimeDJ->interval(); }

// Gives the visible caption, such as "mittel", and not the object name. Without a checked item the
// result is empty.
QString TransportControls::markedFadeSpeed() const
{
    // The items run from the fastest to the slowest.
    for (const QAction* item : fadeSpeedItems)
        if (item && item->isChecked())
            return item->text();
    return {};
}

// Without a tool tip argument the present text stays; an empty string, by contrast, clears it.
// Deck numbers other than 1 and 2 are ignored.
void TransportControls::setCueButton(int deck, bool enabled, const std::optional<QString>& toolTip)
{
    if (deck != 1 && deck != 2)
        return;
    Command7[deck]->setEnabled(enabled);
    if (toolTip)
        Command7[deck]->setToolTip(*toolTip);
}

void TransportControls::popUpSpeedMenuOn(QWidget* control)
{
    // The cast relies on the constructor creating context_ as FaderEvents; another type there
    // would break it.
    auto* events = static_cast<FaderEvents*>(context_.get());
    if (!control || events->speedMenuControls_.contains(control))
        return;
    // Both steps are needed: the filter brings the events in, and the list decides whether a right
    // press opens the menu. A control already listed is skipped, so repeated calls do no harm.
    events->speedMenuControls_.append(control);
    control->installEventFilter(events);
}

} // namespace sonavi
