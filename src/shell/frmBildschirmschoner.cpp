/*
 * Runs the screensaver window from two timers that poll a ScreensaverSource. Timer1 ticks once a
 * second for the clock, the cover, the now-playing line and the periodic jump; Timer2 feeds the
 * level meter every 20 ms. Activation of the window holds off the desktop's screen saver and
 * starts both timers, and closeWindow undoes this and hides the window. Clicks and keys meet in
 * closeOrAskPassword, which either closes at once or opens the panel whose entry Command1_Click
 * passes to the password check.
 */
#include "shell/frmBildschirmschoner.h"

#include "core/config.h"
#include "core/seams.h"
#include "core/twips.h"
#include "decks/DeckSet.h"
#include "platform/audio/audio.h"
#include "platform/desktop/passwordcheck.h"
#include "platform/desktop/screensaverinhibit.h"
#include "shell/weblinks.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace sonavi {

namespace {

const QString kScreensaverBanner = QStringLiteral("<<-- Sonavi -->>");
constexpr int kBannerRightGap = 50; // twips
// Counted in ticks of Timer1, so ten ticks of 1000 ms make the ten seconds between jumps.
constexpr int kJumpTicks = 10;
// The meter's drawing scale: one unit a twip of the box, 53 units a level step, the bars 40 units apart.
constexpr double kMeterScaleWidth = 6660;
constexpr double kMeterScaleHeight = 960;
constexpr double kMeterStep = 53;
constexpr double kMeterGap = 20;

void colourText(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

QFont screensaverFont(const QString& family, double points, bool bold = false)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel* screensaverLabel(QWidget* parent, const char* name, const QString& text, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Plain text keeps an artist or title that contains something like "<b>" from being read as
    // markup.
    label->setTextFormat(Qt::PlainText);
    colourText(label, colour);
    return label;
}

QString generalDateTime(const QDateTime& when) { return when.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

} // namespace

namespace {
// Player 2's audio CD plays on a stream of its own.
audio::Handle screensaverStream(Deck& d) { return d.playsAudioCd() && d.cdStream() ? d.cdStream() : d.Stream(); }
} // namespace

int DeckScreensaverSource::state(int deck) const
{
    const audio::Handle stream = screensaverStream(decks_.deck(deck));
    // A zero handle counts as stopped, so a deck without a stream still lets the other deck be
    // found as the only one playing.
    return stream ? audio::ChannelIsActive(stream) : audio::kActiveStopped;
}

qint32 DeckScreensaverSource::level(int deck) const
{
    const audio::Handle stream = screensaverStream(decks_.deck(deck));
    return stream ? audio::ChannelGetLevel(stream) : 0;
}

bool DeckScreensaverSource::audioCd() const { return decks_.deck(2).playsAudioCd(); }
QString DeckScreensaverSource::artist(int deck) const { return decks_.deck(deck).title().artist; }
QString DeckScreensaverSource::title(int deck) const { return decks_.deck(deck).title().title; }

// The result 0 and no result differ: 0 says both decks are stopped, none covers both playing and
// any state that is neither playing nor stopped. Timer2_Timer empties the meter for both.
std::optional<int> screensaverMeterDeck(int state1, int state2)
{
    const bool play1 = state1 == audio::kActivePlaying, play2 = state2 == audio::kActivePlaying;
    const bool stop1 = state1 == audio::kActiveStopped, stop2 = state2 == audio::kActiveStopped;
    if (play1 && stop2)
        return 1;
    if (play2 && stop1)
        return 2;
    if (stop1 && stop2)
        return 0;
    return std::nullopt;
}

// Here deck 0 stands for both decks playing, unlike the 0 of screensaverMeterDeck, which means
// both stopped. With both stopped, or one in another state such as paused, nothing is returned and
// the last line stays on the screen.
std::optional<QString> screensaverNowPlaying(const ScreensaverSource& source)
{
    const int s1 = source.state(1), s2 = source.state(2);
    const bool play1 = s1 == audio::kActivePlaying, play2 = s2 == audio::kActivePlaying;
    const bool stop1 = s1 == audio::kActiveStopped, stop2 = s2 == audio::kActiveStopped;
    int deck = 0;
    if (play1 && stop2)
        deck = 1;
    else if (play2 && stop1)
        deck = 2;
    else if (!(play1 && play2))
        return std::nullopt;
    // Tested before the deck number, so the CD text takes precedence over the crossfade text.
    if (source.audioCd())
        return QStringLiteral("CD Audio");
    if (deck == 0)
        return QStringLiteral("Automatisches Überblenden...");
    return source.artist(deck) + QStringLiteral(" - ") + source.title(deck);
}

ScreensaverMeter::ScreensaverMeter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("analyzer(1)"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
}

void ScreensaverMeter::setLevel(std::optional<qint32> level)
{
    // A failed reading (-1) draws nothing rather than full bars.
    if (level && *level < 0)
        level.reset();
    // The meter is set every 20 ms; an unchanged level costs no repaint.
    if (level == level_)
        return;
    level_ = level;
    update();
}

void ScreensaverMeter::paintEvent(QPaintEvent*)
{
    // The black background has already been filled in, so returning here leaves an empty box.
    if (!level_)
        return;
    QPainter painter(this);
    // From here on coordinates are in units of the 6660 x 960 scale, whatever the widget's size in
    // pixels.
    painter.scale(width() / kMeterScaleWidth, height() / kMeterScaleHeight);
    // The low word is the left channel, the high word the right. 0x00400020 gives left 32 and
    // right 64, so bars of 1696 and 3392 units. From level 126 on (6678 units) a bar reaches past
    // the right edge and is clipped. The upper bar ends at 460 and the lower one starts at 500.
    const quint32 v = static_cast<quint32>(*level_);
    const double left = v & 0xFFFF, right = v >> 16;
    const QColor green(0, 255, 0);
    painter.fillRect(QRectF(0, 0, kMeterStep * left, kMeterScaleHeight / 2 - kMeterGap), green);
    painter.fillRect(QRectF(0, kMeterScaleHeight / 2 + kMeterGap, kMeterStep * right,
                            kMeterScaleHeight / 2 - kMeterGap),
                     green);
}

// The settings, source, inhibitor and password check are kept as references and must outlive the
// window. The constructor does not show the window; the password panel and the lock notice start
// hidden.
frmBildschirmschoner::frmBildschirmschoner(const Config& settings, const ScreensaverSource& source,
                                           platform::desktop::ScreenSaverInhibitor& inhibitor,
                                           platform::desktop::PasswordCheck& passwordCheck,
                                           std::function<QPixmap()> coverSource, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      source_(source), inhibitor_(inhibitor), settings_(settings), passwordCheck_(passwordCheck), coverSource_(std::move(coverSource))
{
    setObjectName(QStringLiteral("frmBildschirmschoner"));
    setWindowTitle(QStringLiteral("Bildschirmschoner"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setFocusPolicy(Qt::StrongFocus);

    const QString sansSerif = QStringLiteral("MS Sans Serif");
    Label1 = screensaverLabel(this, "Label1", QStringLiteral("Kein Titel im Wiedergabemodus..."), QColor(0, 255, 0));
    Label1->setFont(screensaverFont(sansSerif, 13.5));
    Label1->setToolTip(QStringLiteral("Wird gerade gespielt"));
    Label2 = screensaverLabel(this, "Label2", QStringLiteral("Inizialisieren..."), QColor(128, 0, 0));
    Label2->setToolTip(QStringLiteral("Aktuelles Datum und Uhrzeit"));
    Label3 = screensaverLabel(this, "Label3", kScreensaverBanner, QColor(255, 0, 0));
    Label3->setFont(screensaverFont(sansSerif, 13.5, true));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label5 = screensaverLabel(this, "Label5", QStringLiteral("Sonavi ist gesperrt !"), QColor(192, 0, 0));
    Label5->setFont(screensaverFont(QStringLiteral("Arial"), 21.75, true));
    Label5->setGeometry(twipRect(0, 600, 4335, 615));
    Label5->hide();
    for (QLabel* label : {Label1, Label2, Label3})
        label->adjustSize();

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The cover and the meter let the mouse through, so a click on them reaches the window and
    // counts as a click to close.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Only index 1 is filled; analyzer[0] stays null and must not be dereferenced.
    analyzer[1] = new ScreensaverMeter(this);
    analyzer[1]->setGeometry(twipRect(0, 1320, 6660, 960));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipRect(0, 3600, 3135, 1215));
    Label6 = new QLabel(QStringLiteral("Bildschirmschoner freigeben"), Frame1);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setFont(screensaverFont(sansSerif, 9.75, true));
    colourText(Label6, palette().color(QPalette::Button));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setPlaceholderText(QStringLiteral("Bitte Passwort eingeben"));
    Command1 = new QPushButton(QStringLiteral("Bildschirmschoner schließen"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* panel = new QVBoxLayout(Frame1);
    panel->setContentsMargins(4, 2, 4, 2);
    panel->addWidget(Label6);
    panel->addWidget(Text1);
    panel->addWidget(Command1);
    // The bold heading is wider than the design width in most fonts: the panel grows to what it needs.
    Frame1->resize(std::max(Frame1->width(), panel->sizeHint().width()), Frame1->height());
    Frame1->hide();
    connect(Command1, &QPushButton::clicked, this, &frmBildschirmschoner::Command1_Click);

    // The labels and the panel take clicks themselves and do nothing with them; Enter in the entry presses
    // the button.
    for (QWidget* w : std::initializer_list<QWidget*> {Label1, Label2, Label3, Label5, Label6, Frame1, Text1})
        w->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmBildschirmschoner::Timer1_Timer);
    // Timer2 is not started in the constructor: the meter runs only once the window has been
    // activated.
    Timer2 = new QTimer(this);
    Timer2->setInterval(20);
    connect(Timer2, &QTimer::timeout, this, &frmBildschirmschoner::Timer2_Timer);

    // Loading: the whole screen.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // The geometry is set after the child widgets exist, because placeEdges, also called from
    // resizeEvent, dereferences them. Without a screen 1024 x 768 is assumed.
    setGeometry(screen ? screen->geometry() : QRect(0, 0, 1024, 768));
    const int W = width(), H = height();
    Label1->move(0, 0);
    Image1->move(W / 2 - Image1->width() / 2, H / 2 - Image1->height() / 2);
    Timer1->start();
    placeEdges();
}

frmBildschirmschoner::~frmBildschirmschoner() = default;

void frmBildschirmschoner::setNowPlaying(const QString& text)
{
    Label1->setText(text);
    // The label is in no layout, so it must be resized by hand or a longer text would be cut off.
    Label1->adjustSize();
}

void frmBildschirmschoner::setCover(const QPixmap& picture)
{
    Image1->setPixmap(picture);
    Image1->adjustSize();
}

// Read afresh at each call, so a change of the setting takes effect at the next click or key
// without rebuilding the window.
bool frmBildschirmschoner::locked() const
{
    return settings_.ScreensaverLocked && passwordCheck_.available();
}

// The order matters for the date line: it is resized to its new text before placeEdges puts it on
// the bottom edge.
void frmBildschirmschoner::Timer1_Timer()
{
    Label2->setText(generalDateTime(seams().clock->now()));
    Label2->adjustSize();
    placeEdges();
    if (++tickCount_ == kJumpTicks) {
        tickCount_ = 0;
        Random& random = *seams().random;
        const int W = width(), H = height();
        // With a screen 1920 wide, a cover 300 wide and a random value of 0.5, left is 1620 * 0.5
        // + 1 = 811. A cover wider than the screen makes the factor negative and starts left of
        // the edge: 100 pixels too wide gives -49.
        const int left = int((W - Image1->width()) * random.next() + 1);
        const int top = int((H - Image1->height()) * random.next() + 1);
        Image1->move(left, top);
        // The lock notice moves sideways only; its height on the screen stays as the constructor
        // set it.
        Label5->move(int((W - Label5->width()) * random.next() + 1), Label5->y());
        bannerShown_ = !bannerShown_;
        Label3->setText(bannerShown_ ? kScreensaverBanner : homePageAddress());
        // The two texts differ in width, so the label must be fitted and moved again to stay at
        // the right edge.
        placeBanner();
    }
    // The cover is fetched at each tick, not just at a jump, so a title change shows within about
    // a second. It keeps its top left corner until the next jump.
    if (coverSource_)
        setCover(coverSource_());
    if (const std::optional<QString> text = screensaverNowPlaying(source_))
        setNowPlaying(*text);
}

void frmBildschirmschoner::Timer2_Timer()
{
    const std::optional<int> deck = screensaverMeterDeck(source_.state(1), source_.state(2));
    // The test folds "none" and 0 together, so the level is asked only of a deck that plays alone.
    analyzer[1]->setLevel(deck && *deck ? std::optional<qint32>(source_.level(*deck)) : std::nullopt);
}

// While locked, this opens the panel or, if it is already open, empties the entry and gives it the
// focus again.
void frmBildschirmschoner::closeOrAskPassword()
{
    if (!locked()) {
        closeWindow();
        return;
    }
    Frame1->show();
    Text1->clear();
    Text1->setFocus();
}

void frmBildschirmschoner::Command1_Click()
{
    // Enter in the entry calls this method directly and not through the button, so disabling
    // Command1 alone would not stop a second check while one is running.
    if (checking_)
        return;
    QByteArray password = Text1->text().toUtf8();
    // Emptied before the check starts, so the typed text does not stay in the entry while the
    // answer is awaited.
    Text1->clear();
    // An account without a password could never unlock: an empty entry stands for its empty password.
    if (password.isEmpty() && !passwordCheck_.passwordSet()) {
        Frame1->hide();
        closeWindow();
        return;
    }
    // Set before check is called: if the answer came within that call, setting it afterwards would
    // leave it true and block every later attempt.
    checking_ = true;
    Command1->setEnabled(false);
    passwordCheck_.check(password, this, [this](bool accepted) {
        checking_ = false;
        Command1->setEnabled(true);
        // The panel goes away after a refusal too; the next click or key brings it back with an
        // empty entry.
        Frame1->hide();
        if (accepted)
            closeWindow();
    });
    // Must follow the call to check, which would otherwise be handed bytes already wiped.
    platform::desktop::wipe(password);
}

// Hooked to activation and not to showing, so activated runs again whenever the window regains
// activation, and must bear repeated calls.
bool frmBildschirmschoner::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        activated();
    return QWidget::event(e);
}

void frmBildschirmschoner::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        closeOrAskPassword();
}

void frmBildschirmschoner::keyPressEvent(QKeyEvent*) { closeOrAskPassword(); }

void frmBildschirmschoner::closeEvent(QCloseEvent* event)
{
    Timer1->stop();
    Timer2->stop();
    inhibitor_.release();
    event->accept();
}

// Returning true swallows an event. Mouse buttons on the labels and the panel end here; otherwise
// an unused release would travel up to the window's mouseReleaseEvent and count as a click to
// close. Text1 is exempt, so the mouse still works in it.
bool frmBildschirmschoner::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (watched == Text1) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Command1_Click();
                // Swallowed so that Enter cannot go on to the window's keyPressEvent, which would
                // open the panel again.
                return true;
            }
        }
        return false;
    }
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

// Starting a running timer begins its interval anew, so repeated activation is harmless to the
// timers; tickCount_ carries on from where it was.
void frmBildschirmschoner::activated()
{
    inhibitor_.inhibit(QStringLiteral("Bildschirmschoner"));
    Label5->setVisible(locked());
    Timer1->start();
    Timer2->start();
}

void frmBildschirmschoner::closeWindow()
{
    inhibitor_.release();
    Timer1->stop();
    Timer2->stop();
    // Hidden, not closed: the object lives on, and showing and activating it again restarts the
    // timers through activated.
    hide();
}

void frmBildschirmschoner::placeBanner()
{
    Label3->adjustSize();
    Label3->move(width() - Label3->width() - twipsToPixels(kBannerRightGap), height() - Label3->height());
}

// The meter and the panel are centred across and keep their height on the screen: a meter 444
// pixels wide in a window of 1920 starts at 960 - 222 = 738.
void frmBildschirmschoner::placeEdges()
{
    const int W = width(), H = height();
    Label2->move(0, H - Label2->height());
    placeBanner();
    analyzer[1]->move(W / 2 - analyzer[1]->width() / 2, analyzer[1]->y());
    Frame1->move(W / 2 - Frame1->width() / 2, Frame1->y());
}

void frmBildschirmschoner::resizeEvent(QResizeEvent* event)
{
    // The size asked for at loading is not always the one the window gets (full screen by the desktop,
    // another screen): the lines at the edges follow the real one.
    QWidget::resizeEvent(event);
    placeEdges();
}

} // namespace sonavi
