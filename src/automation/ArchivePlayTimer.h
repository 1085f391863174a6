#pragma once
// Timer3 of the main window: times an archive play (1000 ms, off at start); at its 60th tick the
// archive's current title is counted as played. It owns the seconds counted and stamps the archive's
// records as last played.

#include "automation/chartscounter.h"

#include <QObject>
#include <QString>
#include <optional>

class QTimer;

namespace sonavi {

class ArchiveView;
struct Config;
struct MainFrames;

class ArchivePlayTimer : public QObject {
    Q_OBJECT
public:
    // Timer3 belongs to the main window (to this object without one); plays are counted and stamped on
    // data1, the archive's record set, in the charts of the settings' data folder.
    ArchivePlayTimer(const MainFrames& frames, ArchiveView& data1, const Config& settings);
    ~ArchivePlayTimer() override;

    QTimer* Timer3;
    // Seconds that the current archive play has lasted; Timer3 counts it, every deck start or stop resets it.
    int GespielteSekunden = 0;

    // Timer3 off and GespielteSekunden 0: a pending count of an archive play is dropped.
    void stop();
    // Timer3 off, the seconds counted so far kept (a plain move in the archive grid).
    void holdCount();
    // A tick of Timer3: at the 60th second the archive's current record is counted on Archiv and
    // stamped, and the timer stops; GespielteSekunden stays at 60 until a start resets it.
    void Timer3_Timer();
    // Times the play of a title that is not the archive's current record (a wish): GespielteSekunden 0 and
    // Timer3 on; at the 60th second this title is counted on Archiv and stamped. Any stop forgets it.
    void timeTitle(const QString& title, const QString& artist, const QString& path);
    // Stamps Extra2 ("Zuletzt Gespielt") of the first record of data1 whose Pfad is exactly path; then
    // data1 returns to the record that was current.
    void stampLastPlayed(const QString& path);
    // The plays' counts in the charts, beside the window and in their order.
    ChartsCounter& charts() { return charts_; }

private:
    struct TimedTitle {
        QString title;
        QString artist;
        QString path;
    };
    ArchiveView& data1_;
    const Config& settings_;
    std::optional<TimedTitle> timed_;
    ChartsCounter charts_;
};

} // namespace sonavi
