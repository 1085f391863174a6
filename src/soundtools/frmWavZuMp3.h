#pragma once
// The worker window that encodes one WAV file to MP3 with lame. The growing MP3 drives the progress bar;
// lame's end decides: exit code 0 puts the MP3 in the target's place, fills the bar and closes the window;
// anything else reports lame's error, removes the half-written MP3 and leaves an older target as it was.
// Closing the window earlier leaves lame running to its end.

#include "platform/audio/audio.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace sonavi {

class frmWavZuMp3 : public QWidget {
    Q_OBJECT
public:
    explicit frmWavZuMp3(QWidget* parent = nullptr);
    ~frmWavZuMp3() override;

    // A new window, not shown yet; it deletes itself when it closes.
    static frmWavZuMp3* create(QWidget* parent);

    QLabel* lblQuelldatei;
    QProgressBar* ProgressBar1;
    QLabel* lblZieldatei;
    QLabel* Label1; // hidden: the title for the tag
    QTimer* Timer1;

    // Starts lame on source at kbit kbit/s, writing target with title in its tag.
    void start(const QString& source, const QString& target, const QString& title, int kbit);
    // Every 100 ms: how far lame's working file has grown, measured in seconds of sound.
    void Timer1_Timer();

signals:
    // The window has closed; the converter shows the new file.
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void encoderEnded(int exitCode, const QString& errorText);
    void fail(const QString& text);
    void freeStreams();

    QString working_; // what lame writes, beside the target
    audio::Handle sourceStream_ = 0;
    audio::Handle probeStream_ = 0;
    double sourceSeconds_ = 0;
    bool closed_ = false;
};

} // namespace sonavi
