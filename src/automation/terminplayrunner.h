#pragma once
// The scheduled-play runner: its timer Timer6 ticks every second while the main window's layout runs it
// (the wide layout only; it is off until the layout switches it on). On each change of the wall-clock minute
// it reads "TerminPlayNeu.dll" and starts the entries due at that minute on a stream of its own; while
// the title plays both decks are silent, the main window is disabled and names it, and the display
// window frmJingleAnzeige shows its progress and a stop button. Every tick on which nothing scheduled
// plays and nothing holds it off gives the decks the crossfader's volumes and the main window its
// normal caption back, and closes the display.

#include "automation/terminplayfile.h"
#include "automation/terminplaystream.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QHash>
#include <memory>

class QTimer;
class QWidget;

namespace sonavi {

class frmJingleAnzeige;
struct Config;

struct TerminPlayStart {
    QString path;
    QString prefix; // the caption's beginning: daily or weekly
    bool operator==(const TerminPlayStart&) const = default;
};

inline const QString kDailyCaption = QStringLiteral("Täglicher Termin Play: ");
inline const QString kWeeklyCaption = QStringLiteral("Wöchentlicher Termin Play: ");

// The starts due at hour:minute of date, in file order; a record due by both rules gives its daily start
// and then its weekly one. Texts compare exactly, as trimmed on reading.
QList<TerminPlayStart> dueTerminPlays(const QList<TerminPlayRecord>& records, const QDate& date, int hour,
                                      int minute);

class TerminPlayRunner : public QObject {
    Q_OBJECT
public:
    // mainWindow is disabled while the display is open; stream defaults to the audio engine's. The timer
    // is off until the layout starts it.
    // The entries are read from the file in the settings' data folder.
    TerminPlayRunner(QWidget* mainWindow, const Config& settings, std::unique_ptr<TerminPlayStream> stream = nullptr,
                     QObject* parent = nullptr);
    ~TerminPlayRunner() override;

    QTimer* Timer6() const { return timer_; }
    // One tick: the minute check when the minute has changed since the last tick, then the restore step.
    void Timer6_Timer();
    // The display's stop button: the title stops, the display closes and the main window is enabled.
    void stop();

    TerminPlayStream& stream() { return *stream_; }
    bool scheduledTitlePlaying() const { return scheduled_; }
    frmJingleAnzeige* display() const { return display_.get(); }

public slots:
    // Hold the restore off: a muted deck, a sounding sample pad.
    void setDeckMuted(int deck, bool muted);
    void setSamplePadSounding(bool sounding);

signals:
    // Both decks to volume 0, Player 1 first.
    void decksSilenced();
    // The scheduled title began or ceased to play; the crossfader leaves the volumes alone meanwhile.
    void scheduledTitleChanged(bool playing);
    // The decks' volumes by the crossfader's law.
    void decksRestored();
    // The main window's caption: the scheduled title's, or the normal one.
    void captionChanged(const QString& caption);
    void normalCaptionRestored();

private:
    void minuteCheck(const QDateTime& now);
    void startEntry(const TerminPlayStart& start);
    // What follows the start of a scheduled title, once its file has answered.
    void showStartedEntry(const TerminPlayStart& start, bool played);
    void restoreStep();
    void setScheduled(bool playing);
    void closeDisplay();

    QPointer<QWidget> mainWindow_;
    const Config& settings_;
    std::unique_ptr<TerminPlayStream> stream_;
    QTimer* timer_;
    std::unique_ptr<frmJingleAnzeige> display_; // made at the first start, hidden when closed
    qint64 lastMinute_ = 0;
    // Each start (caption, minute, path) made lately, with the steady clock's time of it.
    QHash<QString, qint64> lastStarts_;
    bool running_ = false;
    bool scheduled_ = false;
    bool muted_[2] {};
    bool samplePad_ = false;
};

} // namespace sonavi
