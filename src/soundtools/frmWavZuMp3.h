#pragma once
// The worker window that encodes one WAV file to MP3 with lame. The growing MP3 drives the progress bar;
// lame's end decides: exit code 0 puts the MP3 in the target's place, fills the bar and closes the window;
// anything else reports lame's error, removes the half-written MP3 and leaves an older target as it was.
// Closing the window earlier leaves lame running to its end; the program's end ends lame and removes its file. The
// data folder's note names the file while it exists: a killed run's goes at the next start.

#include "core/waitcursor.h"
#include "platform/audio/audio.h"
#include "platform/audio/openbeside.h"

#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QTimer;

namespace sonavi {

class LeftoverNote;

class frmWavZuMp3 : public QWidget {
    Q_OBJECT
public:
    // lame's working file is noted in dataFolder.
    frmWavZuMp3(QWidget* parent, const QString& dataFolder);
    ~frmWavZuMp3() override;

    // A new window, not shown yet; it deletes itself when it closes.
    static frmWavZuMp3* create(QWidget* parent, const QString& dataFolder);

    QLabel* lblQuelldatei;
    QProgressBar* ProgressBar1;
    QLabel* lblZieldatei;
    QLabel* Label1; // hidden: the title for the tag
    QTimer* Timer1;

    // Opens source beside the window and then starts lame on it at kbit kbit/s, writing target with title
    // in its tag.
    void start(const QString& source, const QString& target, const QString& title, int kbit);
    // Every 100 ms: how far lame's working file has grown, measured in seconds of sound (the file is opened
    // beside the window; a tick while the last one's open is still on its way is skipped).
    void Timer1_Timer();
    // How the files are opened (tests hand in stand-ins).
    void setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline);

signals:
    // The window has closed; the converter shows the new file.
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The start's steps once the source has opened (or failed to).
    void encode(const QString& source, const QString& target, const QString& title, int kbit);
    // Once lame's working file has been made ("" when it could not be).
    void startLame(const QString& source, const QString& target, const QString& title, int kbit,
                   const QString& working, const std::shared_ptr<LeftoverNote>& note);
    void measure(std::unique_ptr<audio::Decoder> probe);
    void encoderEnded(int exitCode, const QString& errorText);
    void fail(const QString& text);
    void freeStreams();

    QString dataFolder_;
    QString working_; // what lame writes, beside the target
    audio::Handle sourceStream_ = 0;
    audio::Handle probeStream_ = 0;
    double sourceSeconds_ = 0;
    bool closed_ = false;
    std::optional<WaitCursor> sourceWait_; // while the source opens and lame's file is made
    audio::LatestOpen sourceOpen_ {*this};
    audio::LatestOpen probeOpen_ {*this};
};

} // namespace sonavi
