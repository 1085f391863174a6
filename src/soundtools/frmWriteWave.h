#pragma once
// The worker window that converts one audio file to a WAV file: its caller starts it with the source and
// the target, it begins a second later, shows the progress and closes itself when done. Closing it earlier
// ends the copy: an earlier file of the target's name stays as it was, else the cut file takes the name with a
// correct header for what was written. The copy runs beside the window, which answers while a read is
// pending. Its closing, in every way, is announced by KonvertierungFertig, which the export waits for between
// titles.

#include "core/workerloop.h"
#include "platform/audio/openbeside.h"

#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;
class QTimer;

namespace sonavi {

class frmWriteWave : public QWidget {
    Q_OBJECT
public:
    explicit frmWriteWave(QWidget* parent = nullptr);
    ~frmWriteWave() override;

    // A new window, not shown yet (its caller places it first); it deletes itself when it closes.
    static frmWriteWave* create(QWidget* parent);
    // A new window that converts source into target, shown under the lower right corner of over when given
    // (the export's place for it).
    static frmWriteWave* showConverting(QWidget* parent, const QString& source, const QString& target,
                                        const QWidget* over);

    QLabel* lblQuelldatei;
    QProgressBar* ProgressBar1;
    QLabel* lblZieldatei;
    QTimer* Timer1;

    // Shows the paths and arms the one-second timer that starts the conversion.
    void start(const QString& source, const QString& target);
    // The timer's one tick: opens the source beside the window; the copy follows once it has answered.
    void Timer1_Timer();
    // How the source is opened (tests hand in stand-ins).
    void setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline);
    // True once the whole source has been written to the target.
    bool converted() const { return converted_; }

signals:
    void KonvertierungFertig();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Copies the opened source block by block beside the window (nullptr: it will not open).
    void copy(std::unique_ptr<audio::Decoder> source);
    // The copy's end: closes the window, after the failure's message if there is one.
    void copied(const QString& failure);

    QString source_;
    QString target_;
    WorkerLoop* copy_ = new WorkerLoop(this);
    bool closed_ = false;
    bool converted_ = false;
    audio::LatestOpen sourceOpen_ {*this};
};

} // namespace sonavi
