#pragma once
// frmBildschirmschoner: the program's full-screen screensaver. A black screen with what is playing, the
// date and time, the cover jumping every ten seconds, a banner and the level meter of the deck that plays.
// While it is active the desktop's screen saver is held off. Without the lock a click or a key closes it;
// with the lock only the user's login password does (an empty entry, for an account that has none).

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace sonavi {

class DeckSet;
struct Config;
namespace platform::desktop {
class PasswordCheck;
class ScreenSaverInhibitor;
} // namespace platform::desktop

// What the window reads of the decks.
class ScreensaverSource {
public:
    virtual ~ScreensaverSource() = default;
    // The stream's state of deck 1 or 2 (audio::kActive...; stopped without a stream).
    virtual int state(int deck) const = 0;
    // The deck's level: left in the low 16 bits, right in the high.
    virtual qint32 level(int deck) const = 0;
    // Player 2 plays an audio CD.
    virtual bool audioCd() const = 0;
    virtual QString artist(int deck) const = 0;
    virtual QString title(int deck) const = 0;
};

class DeckScreensaverSource final : public ScreensaverSource {
public:
    explicit DeckScreensaverSource(DeckSet& decks) : decks_(decks) {}
    int state(int deck) const override;
    qint32 level(int deck) const override;
    bool audioCd() const override;
    QString artist(int deck) const override;
    QString title(int deck) const override;

private:
    DeckSet& decks_;
};

// The deck whose meter shows: 1 or 2 when only that one plays; 0 when both are stopped; none otherwise.
std::optional<int> screensaverMeterDeck(int state1, int state2);
// The now-playing line for the decks' states; none when the line keeps its text.
std::optional<QString> screensaverNowPlaying(const ScreensaverSource& source);

// The level meter analyzer(1): two green bars, left channel above, right below.
class ScreensaverMeter : public QWidget {
public:
    explicit ScreensaverMeter(QWidget* parent);
    // The levels to draw, none for an empty box.
    void setLevel(std::optional<qint32> level);
    std::optional<qint32> level() const { return level_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<qint32> level_;
};

class frmBildschirmschoner : public QWidget {
    Q_OBJECT
public:
    // coverSource gives the main window's cover at every tick. The window runs its loading steps here.
    frmBildschirmschoner(const Config& settings, const ScreensaverSource& source,
                         platform::desktop::ScreenSaverInhibitor& inhibitor,
                         platform::desktop::PasswordCheck& passwordCheck, std::function<QPixmap()> coverSource,
                         QWidget* parent = nullptr);
    ~frmBildschirmschoner() override;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label5;
    QLabel* Image1;
    std::array<ScreensaverMeter*, 2> analyzer {}; // index 1
    QFrame* Frame1;
    QLabel* Label6;
    QLineEdit* Text1;
    QPushButton* Command1;
    QTimer* Timer1;
    QTimer* Timer2;

    // Written by the title starts.
    void setNowPlaying(const QString& text);
    void setCover(const QPixmap& picture);

    // The lock is on: the setting says so and the password can be checked here.
    bool locked() const;

    // The timers' ticks.
    void Timer1_Timer();
    void Timer2_Timer();
    // A click on the window or a key pressed on it.
    void closeOrAskPassword();
    // "Bildschirmschoner schließen" (or Enter in the password box).
    void Command1_Click();

    int tickCount() const { return tickCount_; }

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activated();
    void closeWindow();
    void placeBanner();
    // The date line, the banner, the meter and the unlock panel at their places for the window's size.
    void placeEdges();

    const ScreensaverSource& source_;
    platform::desktop::ScreenSaverInhibitor& inhibitor_;
    const Config& settings_;
    platform::desktop::PasswordCheck& passwordCheck_;
    std::function<QPixmap()> coverSource_;
    int tickCount_ = 0;
    // Label3 shows the banner, not the home page address.
    bool bannerShown_ = true;
    bool checking_ = false;
};

} // namespace sonavi
