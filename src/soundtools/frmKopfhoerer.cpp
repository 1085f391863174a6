/*
 * Plays one title on a second sound device so that it can be heard beforehand on headphones, in a
 * small tool window with transport, cue and volume controls. The first showTitle call runs
 * opening, which places the window, checks the device, asks for the main controls to be locked and
 * loads the title through openTitle; later calls only change the title. playState_ decides what
 * the buttons do, and Timer1 carries the player's position and level to the display. active_ tells
 * whether a working device stands behind the window, and finish ends everything once, on closing
 * or on destruction.
 */
#include "soundtools/frmKopfhoerer.h"

#include "core/appinfo.h"
#include "core/cuetext.h"
#include "core/placecontrol.h"
#include "core/rounding.h"
#include "core/seams.h"
#include "core/settings.h"
#include "core/twips.h"
#include "soundtools/headphoneplayer.h"
#include "soundtools/toolcontrols.h"
#include "core/windowplace.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

namespace sonavi {

namespace {

const QString kPlay = QStringLiteral("play");
const QString kPause = QStringLiteral("pause");
constexpr float kNudgeSeconds = 0.1f;

// The two-bar level meter: left and right level, 0..100 of the box's height.
class HeadphoneLevelMeter : public QWidget {
public:
    using QWidget::QWidget;
    // Takes both channels packed in one number, the left in the low 16 bits and the right in the
    // high 16 bits: 0x00320064 gives left 100 and right 50. A negative level empties both bars.
    // The name hides QWidget::show() for callers that hold this type.
    void show(qint32 level)
    {
        left_ = level < 0 ? 0 : level & 0xFFFF;
        right_ = level < 0 ? 0 : (level >> 16) & 0xFFFF;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        const int w = width();
        const int h = height();
        const auto bar = [&](int x0, int x1, int level) {
            // Levels above 100 are cut to the full height, since the stored 16 bits can hold more.
            // In a box 46 pixels high, level 50 gives top = 46 - 23 = 23, and level 0 gives top =
            // 46, below the last visible row.
            const int top = h - std::min(level, 100) * h / 100;
            p.fillRect(QRect(QPoint(x0, top), QPoint(x1, h)), QColor(0, 255, 0));
        };
        // The bars stop 2 pixels either side of the middle, so a black gap stays between them: at
        // width 294 the left one ends at 145 and the right one starts at 149.
        bar(0, w / 2 - 2, left_);
        bar(w / 2 + 2, w, right_);
    }

private:
    int left_ = 0;
    int right_ = 0;
};

// A caption gets its colour from the window's style sheet, which selects on the dynamic property
// "caption". The property has to be set before the label is first shown, because Qt does not
// evaluate the sheet again when a property changes later.
QLabel* headphoneLabel(QWidget* parent, const QString& text, const QRect& geometry, const char* name = nullptr,
                       bool caption = false)
{
    auto* label = placeControl<QLabel>(parent, name ? QLatin1String(name) : QString(), geometry);
    label->setText(text);
    if (caption)
        label->setProperty("caption", true);
    return label;
}

} // namespace

int headphoneWindowTop(const QRect& row, int screenBottom, int windowHeight)
{
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A row at top 100 with
    // height 20 ends at 119, so the gap is counted from 120.
    const int below = row.bottom() + 1 + twipsToPixels(130);
    // The window goes below the row only when more than its height is left there; an exact fit
    // already goes above. With a row at top 900, height 20, a screen bottom of 1000 and a window
    // 300 high, less than 300 remains, so the top becomes 900 - 300 = 600.
    if (screenBottom - below > windowHeight)
        return below;
    return row.top() - windowHeight;
}

frmKopfhoerer::frmKopfhoerer(const HeadphoneDevices& devices, const Config& settings, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , devices_(devices)
    , settings_(settings)
    , player_(std::make_unique<HeadphonePlayer>(devices.headphone, devices.offline))
{
    setObjectName(QStringLiteral("frmKopfhoerer"));
    setWindowTitle(QStringLiteral("Vorhören mit Kopfhörer"));
    // Closing deletes the window, so it must live on the heap and nobody may use the pointer after
    // closed() has been handled.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(380, 262);
    // Only the window's own controls: its message boxes keep the standard look.
    setStyleSheet(QStringLiteral(
        "#frmKopfhoerer { background: black; } #frmKopfhoerer > QLabel { color: #00ff00; background: black; } "
        "#frmKopfhoerer > QLabel[caption=\"true\"] { color: #00ffff; } "
        "#frmKopfhoerer > QPushButton { color: #00ff00; background: #202020; border: 1px solid #00a000; } "
        "#frmKopfhoerer > QPushButton:disabled { color: #406040; border-color: #304030; }"));

    headphoneLabel(this, QStringLiteral("Interpret:"), QRect(8, 4, 290, 16), nullptr, true);
    Label1 = headphoneLabel(this, QString(), QRect(8, 20, 290, 18), "Label1");
    headphoneLabel(this, QStringLiteral("Titel:"), QRect(8, 40, 290, 16), nullptr, true);
    Label2 = headphoneLabel(this, QString(), QRect(8, 56, 290, 18), "Label2");

    Command2 = toolButton(this, "Command2", QStringLiteral("play"), QStringLiteral("Vorhören starten"),
                               QRect(8, 82, 46, 24));
    Command8 = toolButton(this, "Command8", QStringLiteral("pause"), QStringLiteral("Pause"),
                               QRect(58, 82, 46, 24));
    Command1 = toolButton(this, "Command1", QStringLiteral("stop"), QStringLiteral("Vorhören beenden"),
                               QRect(108, 82, 46, 24));
    Command10 = toolButton(this, "Command10", QStringLiteral(">|"), QStringLiteral("Play ab Cue"),
                                QRect(158, 82, 34, 24));
    Command3 = toolButton(this, "Command3", QStringLiteral("Cue"), QStringLiteral("Cue festlegen"),
                               QRect(196, 82, 40, 24));
    Command9 = toolButton(this, "Command9", QStringLiteral("Cue lösch."), QStringLiteral("Cue löschen"),
                               QRect(240, 82, 62, 24));
    Command5 = toolButton(this, "Command5", QStringLiteral("<"), QStringLiteral("0,1 sec zurück"),
                               QRect(8, 110, 34, 24));
    Command6 = toolButton(this, "Command6", QStringLiteral(">"), QStringLiteral("0,1 sec vor"),
                               QRect(46, 110, 34, 24));
    Command7 = toolButton(this, "Command7", QStringLiteral("\\/"), QStringLiteral("halbe Geschwindigkeit"),
                               QRect(84, 110, 34, 24));

    Slider1 = placeControl<QSlider>(this, QStringLiteral("Slider1"), QRect(8, 140, 294, 22));
    Slider1->setOrientation(Qt::Horizontal);
    Slider1->setRange(0, 100);
    Slider1->setSingleStep(1);

    headphoneLabel(this, QStringLiteral("Position (sec):"), QRect(8, 166, 96, 16), nullptr, true);
    Label9 = headphoneLabel(this, QStringLiteral("0"), QRect(104, 166, 60, 16), "Label9");
    headphoneLabel(this, QStringLiteral("Cue (sec):"), QRect(170, 166, 70, 16), nullptr, true);
    lblCue = headphoneLabel(this, QStringLiteral("0"), QRect(240, 166, 62, 16), "lblCue");
    lblStatus = headphoneLabel(this, QString(), QRect(8, 186, 294, 18), "lblStatus");
    lblStatus->setAlignment(Qt::AlignHCenter);
    analyzer = placeControl<HeadphoneLevelMeter>(this, QStringLiteral("analyzer"), QRect(8, 208, 294, 46));

    headphoneLabel(this, QStringLiteral("Lautstärke"), QRect(310, 4, 66, 16), nullptr, true);
    headphoneLabel(this, QStringLiteral("max."), QRect(314, 22, 40, 16), nullptr, true);
    VScroll1 = placeControl<QScrollBar>(this, QStringLiteral("VScroll1"), QRect(322, 40, 20, 160));
    VScroll1->setOrientation(Qt::Vertical);
    VScroll1->setRange(0, 100);
    VScroll1->setSingleStep(2);
    VScroll1->setPageStep(2);
    VScroll1->setInvertedAppearance(true); // 100 at the top
    VScroll1->setInvertedControls(true);
    headphoneLabel(this, QStringLiteral("min."), QRect(314, 202, 40, 16), nullptr, true);
    Label8 = headphoneLabel(this, QString(), QRect(310, 222, 66, 16), "Label8");

    // Timer1 refreshes the display, Timer2 repeats the step back while Command5 is held and Timer3
    // the step forward while Command6 is held.
    Timer1 = toolTimer(this, "Timer1", 40);
    Timer2 = toolTimer(this, "Timer2", 100);
    Timer3 = toolTimer(this, "Timer3", 100);

    connect(Command2, &QPushButton::clicked, this, &frmKopfhoerer::Command2_Click);
    connect(Command8, &QPushButton::clicked, this, &frmKopfhoerer::Command8_Click);
    connect(Command1, &QPushButton::clicked, this, &frmKopfhoerer::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &frmKopfhoerer::Command3_Click);
    connect(Command9, &QPushButton::clicked, this, &frmKopfhoerer::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &frmKopfhoerer::Command10_Click);
    // The step buttons work on press and release instead of click, so that holding one keeps
    // stepping.
    connect(Command5, &QPushButton::pressed, this, [this] { nudgePressed(-1); });
    connect(Command5, &QPushButton::released, this, [this] { nudgeReleased(-1); });
    connect(Command6, &QPushButton::pressed, this, [this] { nudgePressed(1); });
    connect(Command6, &QPushButton::released, this, [this] { nudgeReleased(1); });
    connect(Command7, &QPushButton::pressed, this, &frmKopfhoerer::Command7_Pressed);
    connect(Command7, &QPushButton::released, this, &frmKopfhoerer::Command7_Released);
    connect(Timer1, &QTimer::timeout, this, &frmKopfhoerer::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, [this] { nudgeTick(-1, true); });
    connect(Timer3, &QTimer::timeout, this, [this] { nudgeTick(1, false); });
    // The display timer has to rest while the handle is held, or its next tick would pull the
    // slider back to the playing position.
    connect(Slider1, &QSlider::sliderPressed, Timer1, qOverload<>(&QTimer::stop));
    // A running Timer1 means that the value may come from the timer itself, which must not turn
    // into a seek. With the timer stopped, as during a drag, every change moves the player at
    // once.
    connect(Slider1, &QSlider::valueChanged, this, [this] {
        if (!Timer1->isActive())
            seekToSlider();
    });
    connect(Slider1, &QSlider::sliderReleased, this, [this] {
        seekToSlider();
        Timer1->start();
    });
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmKopfhoerer::showVolume);
}

frmKopfhoerer::~frmKopfhoerer() { finish(false); }

bool frmKopfhoerer::usableDevice() const
{
    // Device number 0 counts as no device, and the headphones may not share the device of the main
    // playback.
    return devices_.headphone != 0 && devices_.headphone != devices_.playback;
}

void frmKopfhoerer::showTitle(const HeadphoneTitle& title)
{
    // Stored before anything else, because opening, place and openTitle all read title_.
    title_ = title;
    if (!opened_) {
        opened_ = true;
        opening();
    } else if (!usableDevice()) {
        active_ = false;
    } else if (active_) {
        openTitle([](bool) {});
    }
    Label2->setText(title.title);
    Label1->setText(title.artist);
}

void frmKopfhoerer::opening()
{
    place();
    // A source of 0 marks a title that does not come from a list; it has no row to sit beside and
    // no entry to write a cue to.
    const bool fromList = title_.source != 0;
    for (QPushButton* b : {Command3, Command5, Command6, Command7, Command9})
        b->setEnabled(fromList);
    if (!usableDevice()) {
        noUsableDevice();
        return;
    }
    active_ = true;
    // Sent only once a usable device is known. The matching false comes from initFailed or from
    // closing, and closing sends it in every case, so receivers must accept it more than once.
    emit mainControlsLocked(true);
    if (!player_->init()) {
        initFailed();
        return;
    }
    Timer1->start();
    if (fromList)
        showCue(title_.cue);
    // The state becomes Play only when the player has really taken the title; after a failure it
    // stays as it was and Command2 can try again from Stop.
    openTitle([this](bool playing) {
        if (playing)
            *playState_ = HeadphonePlayState::Play;
    });
    const std::optional<int> volume =
        readIntSetting(settings_, QStringLiteral("Soundkarte"), QStringLiteral("Volume"), 50);
    // A missing or unusable setting falls back to the middle and is not clamped: a stored 130
    // gives 50, not 100.
    VScroll1->setValue(volume && *volume >= 0 && *volume <= 100 ? *volume : 50);
    // Needed besides setValue, which emits valueChanged only when the value differs. A stored 0
    // equals the scroll bar's initial value, so without this call neither the player nor Label8
    // would be told.
    showVolume(VScroll1->value());
    lblStatus->setText(kPlay);
}

void frmKopfhoerer::place()
{
    if (title_.source == 0) {
        move(twipsToPixels(150), twipsToPixels(5000));
        return;
    }
    // Uses the frame's height, title bar included, because the fixed height of 262 covers only the
    // inner area.
    moveFrame(*this, QPoint(title_.row.left() + twipsToPixels(330),
                            headphoneWindowTop(title_.row, title_.screenBottom, frameGeometry().height())));
}

void frmKopfhoerer::disableAll()
{
    Slider1->setEnabled(false);
    VScroll1->setEnabled(false);
    for (QPushButton* b : {Command1, Command2, Command3, Command5, Command6, Command7, Command8, Command9, Command10})
        b->setEnabled(false);
}

void frmKopfhoerer::noUsableDevice()
{
    // The timers stop before the message box appears, since a modal box runs an event loop in
    // which they would go on firing.
    for (QTimer* t : {Timer1, Timer2, Timer3})
        t->stop();
    seams().dialogs->messageBox(this, QMessageBox::Question, programName(),
                                QStringLiteral("Es ist keine 2.Soundkarte für die Wiedergabe mit dem Kopfhörer "
                                               "ausgewählt, bitte unter Einstellungen auswählen!"),
                                QMessageBox::Ok, QMessageBox::Ok);
    active_ = false;
    disableAll();
}

void frmKopfhoerer::initFailed()
{
    seams().dialogs->messageBox(this, QMessageBox::NoIcon, programName(),
                                QStringLiteral("Soundkarte existiert an Device: ") +
                                    QString::number(devices_.headphone) + QStringLiteral(" nicht!"),
                                QMessageBox::Ok, QMessageBox::Ok);
    disableAll();
    // With active_ false afterwards, finish skips both the player's release and the saving of the
    // volume, so the stream is freed here.
    player_->freeStream();
    // The window stays inert: it has no device to play on, free or store a volume for.
    active_ = false;
    emit mainControlsLocked(false);
}

void frmKopfhoerer::cannotPlay()
{
    seams().dialogs->messageBox(this, QMessageBox::NoIcon, programName(),
                                QStringLiteral("Kann diese Datei nicht wiedergeben!"), QMessageBox::Ok,
                                QMessageBox::Ok);
}

void frmKopfhoerer::setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline)
{
    titleOpen_.setOpen(open, deadline);
}

// Frees the old stream first, then has titleOpen_ open the path and hands the decoder's ownership
// to the player. The callback runs after success and failure alike, and after the message in the
// latter case, so callers must test its argument before they set a state or seek.
void frmKopfhoerer::openTitle(std::function<void(bool playing)> then)
{
    player_->freeStream();
    titleOpen_.open(title_.path, [this, then = std::move(then)](std::unique_ptr<audio::Decoder> decoder) {
        const bool playing = player_->open(std::move(decoder));
        if (!playing)
            cannotPlay();
        then(playing);
    });
}

// Command9 is left out, so a cue can still be deleted while playback is stopped.
void frmKopfhoerer::enableMoving(bool enabled)
{
    for (QPushButton* b : {Command5, Command6, Command7, Command3})
        b->setEnabled(enabled);
}

void frmKopfhoerer::Command2_Click()
{
    // Command1_Click frees the stream, so starting from Stop means opening the title again, while
    // Pause still has its stream and just resumes. In state Play nothing is reloaded.
    if (*playState_ == HeadphonePlayState::Stop) {
        openTitle([this](bool playing) {
            if (playing)
                *playState_ = HeadphonePlayState::Play;
        });
    } else if (*playState_ == HeadphonePlayState::Pause) {
        if (player_->play(false))
            *playState_ = HeadphonePlayState::Play;
        else
            cannotPlay();
    }
    enableMoving(true);
    lblStatus->setText(kPlay);
    Timer1->start();
}

void frmKopfhoerer::Command8_Click()
{
    // Timer1 is left running; its ticks see the Pause state and leave the position and meter
    // alone.
    player_->pause();
    *playState_ = HeadphonePlayState::Pause;
    lblStatus->setText(kPause);
}

void frmKopfhoerer::Command1_Click()
{
    if (title_.source == 0 && !active_) {
        close();
        return;
    }
    // An open still under way is cancelled first. Otherwise its callback could load the player
    // again and set the state back to Play after the stop.
    titleOpen_.cancel();
    player_->stop();
    player_->freeStream();
    *playState_ = HeadphonePlayState::Stop;
    showPosition(0);
    lblStatus->setText(QStringLiteral("stopp"));
    enableMoving(false);
}

void frmKopfhoerer::Command3_Click()
{
    // Takes the position last shown, so the cue matches what the user reads in Label9. The same
    // text goes to the list and to the window.
    const QString cue = cueText(position_);
    if (title_.source != 0)
        emit cueChanged(title_.source, cue);
    showCue(cue);
}

void frmKopfhoerer::Command9_Click()
{
    if (title_.source != 0)
        emit cueChanged(title_.source, QString());
    showCue(QString());
}

void frmKopfhoerer::Command10_Click()
{
    // An empty or unreadable cue yields no value, and the button then does nothing.
    const std::optional<float> cue = cueSeconds(cue_);
    if (!cue)
        return;
    if (*playState_ != HeadphonePlayState::Stop) {
        player_->setPositionSeconds(*cue);
        *playState_ = HeadphonePlayState::Play;
    } else {
        // After a stop there is no stream to seek in, so the jump waits in the callback until the
        // title is open. The seconds are captured by value; a cue changed in the meantime does not
        // affect this start.
        openTitle([this, seconds = *cue](bool playing) {
            if (!playing)
                return;
            player_->setPositionSeconds(seconds);
            *playState_ = HeadphonePlayState::Play;
        });
    }
    enableMoving(true);
    lblStatus->setText(kPlay);
    Timer1->start();
}

void frmKopfhoerer::nudgeTick(int direction, bool pauseAgain)
{
    // Each step starts from position_, which the previous step has updated, so held steps add up:
    // from 12.3 a step back aims at 12.2 and the next at 12.1.
    player_->setPositionSeconds(position_ + direction * kNudgeSeconds);
    if (pauseAgain)
        player_->pause();
    // Shows where the player really landed, not the target. A negative answer means no position,
    // and the old one stays.
    const float position = player_->positionSeconds();
    if (position >= 0)
        showPosition(position);
}

void frmKopfhoerer::nudgePressed(int direction)
{
    // Stopped before the first step, so that the display timer does not interfere. That step comes
    // at once and the repeat timer only adds more, so a short click moves by a single step.
    Timer1->stop();
    player_->pause();
    nudgeTick(direction, false);
    lblStatus->setText(direction < 0 ? QStringLiteral("rückwärts") : QStringLiteral("vorwärts"));
    (direction < 0 ? Timer2 : Timer3)->start();
}

void frmKopfhoerer::nudgeReleased(int direction)
{
    (direction < 0 ? Timer2 : Timer3)->stop();
    // Stepping leaves playState_ untouched, so it still tells what went on before the press. A
    // paused title stays paused with Timer1 stopped, until a button such as Command2 starts the
    // timer again.
    if (*playState_ != HeadphonePlayState::Pause) {
        player_->play(false);
        Timer1->start();
        lblStatus->setText(kPlay);
    } else {
        lblStatus->setText(kPause);
    }
}

void frmKopfhoerer::Command7_Pressed()
{
    // The display timer may be stopped from an earlier release, and the position should follow
    // while the button is held.
    Timer1->start();
    player_->play(false);
    player_->halfSpeed();
    *playState_ = HeadphonePlayState::Play;
    lblStatus->setText(QStringLiteral("0,5 speed"));
}

void frmKopfhoerer::Command7_Released()
{
    // The speed is reset before pausing, so the next start runs at normal speed. Releasing ends in
    // Pause even if the title was playing before the press.
    player_->normalSpeed();
    player_->pause();
    Timer1->stop();
    *playState_ = HeadphonePlayState::Pause;
    lblStatus->setText(kPause);
}

void frmKopfhoerer::Timer1_Timer()
{
    const std::optional<float> cue = cueSeconds(cue_);
    // Done ahead of the pause check, so a cue set or deleted during a pause still switches the
    // button. A cue at 0 leaves it disabled.
    Command10->setEnabled(cue && *cue > 0);
    if (*playState_ == HeadphonePlayState::Pause)
        return;
    auto* meter = static_cast<HeadphoneLevelMeter*>(analyzer);
    if (!player_->play(true)) {
        Slider1->setValue(0);
        meter->show(0);
        return;
    }
    const float position = player_->positionSeconds();
    const float length = player_->lengthSeconds();
    // Guards the division against an empty or unknown length. Position 45 of 180 seconds puts the
    // slider at 25.
    if (length > 0) {
        const QSignalBlocker quiet(Slider1);
        Slider1->setValue(roundToInt(position * 100.0 / length));
    }
    showPosition(position);
    meter->show(player_->level());
}

void frmKopfhoerer::showCue(const QString& cue)
{
    cue_ = cue;
    lblCue->setText(cue);
}

void frmKopfhoerer::showPosition(float seconds)
{
    position_ = seconds;
    Label9->setText(cueText(seconds));
}

void frmKopfhoerer::seekToSlider()
{
    // A negative length means there is nothing to seek in. Otherwise the slider counts as a
    // percentage of the bytes: 25 of 10,000,000 bytes seeks to 2,500,000.
    const qint64 length = player_->lengthBytes();
    if (length < 0)
        return;
    player_->setPositionBytes(llround(Slider1->value() / 100.0 * double(length)));
    const float position = player_->positionSeconds();
    if (position >= 0)
        showPosition(position);
}

void frmKopfhoerer::showVolume(int value)
{
    // Takes effect at once but is not stored here; finish writes the last value.
    player_->setVolume(value);
    Label8->setText(QString::number(value) + QStringLiteral(" %"));
}

void frmKopfhoerer::finish(bool announce)
{
    // Closing runs this through closeEvent and then again through the destructor; the flag makes
    // the second call do nothing. A window destroyed without closing is cleaned up too, but sends
    // no signals.
    if (finished_)
        return;
    finished_ = true;
    titleOpen_.cancel();
    for (QTimer* t : {Timer1, Timer2, Timer3})
        t->stop();
    // Without a working device there is nothing to release, and the stored volume keeps its old
    // value.
    if (active_) {
        player_->release();
        writeSetting(settings_, QStringLiteral("Soundkarte"), QStringLiteral("Volume"),
                     QString::number(VScroll1->value()));
    }
    if (announce) {
        emit mainControlsLocked(false);
        emit closed();
    }
}

void frmKopfhoerer::closeEvent(QCloseEvent* event)
{
    // Runs before the base class handles the event, so receivers of closed() still find a complete
    // window.
    finish(true);
    QWidget::closeEvent(event);
}

} // namespace sonavi
