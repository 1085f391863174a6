#pragma once
// The headphone window "Vorhören mit Kopfhörer": it plays the archive's current record or a playlist row
// on the headphone device while the decks play on, with a position slider, nudging by 0.1 s, half speed,
// a volume bar and, for a playlist row, its cue point. It owns its one stream and, while open, the
// headphone device; closing releases both and stores the volume. What it changes outside itself (the
// row's cue, the main window's master volume and talk-over button) it announces.

#include "soundtools/latestopen.h"

#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollBar;
class QSlider;
class QTimer;

namespace sonavi {

class HeadphonePlayer;
struct Config;

// What an opener hands the window.
struct HeadphoneTitle {
    int source = 0; // 0 the archive's current record, 1 or 2 the selected row of that player's playlist
    QString title;
    QString artist;
    QString path;
    QString cue;         // the row's cue column (source 1, 2)
    QRect row;           // source 1, 2: the row on the screen
    int screenBottom = 0; // source 1, 2: the main window's bottom on the screen
};

// None before the first opening.
enum class HeadphonePlayState { None, Play, Pause, Stop };

struct HeadphoneDevices {
    int headphone = 0; // 0: none chosen
    int playback = 0;
    bool offline = false; // a device that only moves when it is rendered (tests)
};

class frmKopfhoerer : public QWidget {
    Q_OBJECT
public:
    // The headphone volume is kept in the settings file of settings.
    frmKopfhoerer(const HeadphoneDevices& devices, const Config& settings, QWidget* parent = nullptr);
    ~frmKopfhoerer() override;

    HeadphonePlayState playState() const { return *playState_; }
    // The play state lives on across openings: the opener hands each new window the one it keeps.
    void sharePlayState(std::shared_ptr<HeadphonePlayState> state) { playState_ = std::move(state); }

    QLabel* Label1 = nullptr; // artist
    QLabel* Label2 = nullptr; // title
    QPushButton* Command2 = nullptr;  // play
    QPushButton* Command8 = nullptr;  // pause
    QPushButton* Command1 = nullptr;  // stop
    QPushButton* Command3 = nullptr;  // Cue
    QPushButton* Command9 = nullptr;  // Cue lösch.
    QPushButton* Command10 = nullptr; // >|
    QPushButton* Command5 = nullptr;  // <
    QPushButton* Command6 = nullptr;  // >
    QPushButton* Command7 = nullptr;  // half speed
    QSlider* Slider1 = nullptr;       // position, percent
    QScrollBar* VScroll1 = nullptr;   // volume
    QLabel* Label8 = nullptr;         // volume text
    QLabel* lblStatus = nullptr;
    QLabel* Label9 = nullptr;         // position, seconds
    QLabel* lblCue = nullptr;         // cue, seconds
    QWidget* analyzer = nullptr;      // level meter
    QTimer* Timer1 = nullptr;         // 40 ms: display and play keeping
    QTimer* Timer2 = nullptr;         // 100 ms: nudge back
    QTimer* Timer3 = nullptr;         // 100 ms: nudge forward

    // The first title opens the window's device and stream; a later one plays in its place.
    void showTitle(const HeadphoneTitle& title);

    // The window has the headphone device (HeadphoneActive).
    bool active() const { return active_; }
    int source() const { return title_.source; }
    const HeadphoneDevices& devices() const { return devices_; }
    const HeadphonePlayer& player() const { return *player_; }
    // The title's file is still opening beside the window.
    bool titleOpening() const { return titleOpen_.pending(); }
    // How the titles' files are opened (tests hand in stand-ins).
    void setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline);

    void Command2_Click(); // play
    void Command8_Click(); // pause
    void Command1_Click(); // stop
    void Command3_Click(); // Cue
    void Command9_Click(); // Cue lösch.
    void Command10_Click(); // >|
    void nudgePressed(int direction); // -1 "<", +1 ">"
    void nudgeReleased(int direction);
    void Command7_Pressed();
    void Command7_Released();
    void Timer1_Timer();
    // The cue shown and used by ">|": the row's cue column, seconds as text.
    void showCue(const QString& cue);
    void showPosition(float seconds);

signals:
    // Source 1, 2: the selected row's cue column becomes cue.
    void cueChanged(int source, const QString& cue);
    // The master volume slider and the talk-over button are locked while the window has the device.
    void mainControlsLocked(bool locked);
    // The window has closed: the playlists are free again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void opening();
    void place();
    void noUsableDevice();
    void initFailed();
    void disableAll();
    bool usableDevice() const;
    // Opens the title beside the window and plays it; then learns whether it plays (after the message
    // for a file that will not play).
    void openTitle(std::function<void(bool playing)> then);
    void cannotPlay();
    void enableMoving(bool enabled);
    void nudgeTick(int direction, bool pauseAgain);
    void seekToSlider();
    void showVolume(int value);
    void finish(bool announce);

    HeadphoneDevices devices_;
    const Config& settings_;
    std::unique_ptr<HeadphonePlayer> player_;
    HeadphoneTitle title_;
    bool opened_ = false;
    bool active_ = false;
    bool finished_ = false;
    std::shared_ptr<HeadphonePlayState> playState_ = std::make_shared<HeadphonePlayState>();
    QString cue_ = QStringLiteral("0");
    float position_ = 0;
    LatestOpen titleOpen_ {*this};
};

// The window's top beside a playlist row: just under the row when the main window has room for it below,
// otherwise just above it.
int headphoneWindowTop(const QRect& row, int screenBottom, int windowHeight);

} // namespace sonavi
