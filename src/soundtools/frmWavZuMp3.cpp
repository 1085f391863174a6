/*
 * Runs one WAV to MP3 encoding as a chain of steps that each wait for the last: start opens the
 * source, encode measures it and has a working file made, startLame launches the encoder on that
 * file, and encoderEnded closes the window or reports. Meanwhile Timer1 reopens the growing file,
 * and measure sets its length against sourceSeconds_ to move the bar. Callbacks that are not tied
 * to the window check a QPointer first, since it may be gone by then. Success and failure both end
 * in close, where closeEvent releases the streams and emits finished.
 */
#include "soundtools/frmWavZuMp3.h"

#include "core/writeerror.h"

#include "core/besidework.h"
#include "core/program.h"
#include "core/seams.h"
#include "core/leftovernote.h"
#include "core/waitcursor.h"
#include "core/workingfiles.h"
#include "soundtools/converterrules.h"
#include "soundtools/lamefile.h"
#include "soundtools/workerlayout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace sonavi {

namespace {

// Seconds of sound in a decode stream, 0 when there is none.
double streamSeconds(audio::Handle stream)
{
    // No stream counts as -1 bytes, so a failed open and an unknown length both end as 0 and
    // callers need a single test.
    const qint64 bytes = stream ? audio::StreamGetLength(stream) : -1;
    return bytes > 0 ? std::max(0.0f, audio::ChannelBytes2Seconds(stream, quint64(bytes))) : 0.0;
}

// The end of lame's error output: its last lines say what went wrong, its progress lines come before them.
QString lastLines(const QString& text)
{
    // Carriage returns split too, so a line rewritten in place counts as several. Of five lines a
    // to e, the first is dropped and b to e remain.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    while (lines.size() > 4)
        lines.removeFirst();
    return lines.join(u'\n');
}

} // namespace

frmWavZuMp3::frmWavZuMp3(QWidget* parent, const QString& dataFolder)
    : QWidget(parent, workerWindowFlags())
    , dataFolder_(dataFolder)
{
    setObjectName(QStringLiteral("frmWavZuMp3"));
    const WorkerControls controls = buildWorkerWindow(this, QStringLiteral("Konvertierung WAV zu MP3, bitte warten..."));
    lblQuelldatei = controls.lblQuelldatei;
    ProgressBar1 = controls.ProgressBar1;
    lblZieldatei = controls.lblZieldatei;
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &frmWavZuMp3::Timer1_Timer);
}

// Covers a window deleted without being closed; after closeEvent both handles are 0 and nothing is
// freed twice.
frmWavZuMp3::~frmWavZuMp3() { freeStreams(); }

frmWavZuMp3* frmWavZuMp3::create(QWidget* parent, const QString& dataFolder)
{
    auto* window = new frmWavZuMp3(parent, dataFolder);
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

void frmWavZuMp3::start(const QString& source, const QString& target, const QString& title, int kbit)
{
    lblQuelldatei->setText(source);
    Label1->setText(title);
    lblZieldatei->setText(target);
    freeStreams();
    // The wait cursor lasts over both waits, for the source and for the working file; it goes
    // before lame starts, when the source fails to open, or in closeEvent.
    sourceWait_.emplace();
    sourceOpen_.open(source, [this, source, target, title, kbit](std::unique_ptr<audio::Decoder> decoder) {
        sourceStream_ = audio::StreamCreateDecoder(std::move(decoder), audio::kStreamDecode);
        encode(source, target, title, kbit);
    });
}

void frmWavZuMp3::encode(const QString& source, const QString& target, const QString& title, int kbit)
{
    if (!sourceStream_) {
        sourceWait_.reset();
        seams().dialogs->messageBox(this, QMessageBox::Warning, windowTitle(),
                                    QStringLiteral("FEHLER, kann kein Stream der Wav-Datei erzeugen!"),
                                    QMessageBox::Ok, QMessageBox::Ok);
        fail(QStringLiteral("Konvertierung fehlgeschlagen!"));
        return;
    }
    sourceSeconds_ = streamSeconds(sourceStream_);
    // lame writes a working file beside the target, which takes the target's place only when lame ends
    // well: a refused or cut encoding leaves an older target as it was. The target's folder is a user's: the file
    // is made there beside the window. A window closed meanwhile starts no lame, and its file goes.
    auto note = std::make_shared<LeftoverNote>(dataFolder_);
    // The result is delivered to the application object, so it arrives even when the window is
    // gone and the working file can still be dropped.
    const QPointer<frmWavZuMp3> window(this);
    runBeside<QString>(
        *QCoreApplication::instance(), [target, note] { return createWorkingFile(target, *note); },
        [window, note, source, target, title, kbit](QString working) {
            // A closed window may still exist until its deferred deletion, so the pointer alone is
            // not enough.
            if (!window || window->closed_) {
                dropWorkingFilesBeside(note);
                return;
            }
            window->sourceWait_.reset();
            window->startLame(source, target, title, kbit, working, note);
        },
        kNoDeadline);
}

void frmWavZuMp3::startLame(const QString& source, const QString& target, const QString& title, int kbit,
                            const QString& working, const std::shared_ptr<LeftoverNote>& note)
{
    working_ = working;
    if (working_.isEmpty()) {
        fail(QStringLiteral("Konvertierung fehlgeschlagen!\n\nIm Zielordner kann keine Datei angelegt werden:\n%1")
                 .arg(QFileInfo(target).absolutePath()));
        return;
    }
    QString lame = findHelperProgram(QStringLiteral("lame"));
    if (lame.isEmpty())
        lame = QStringLiteral("lame"); // not found: the start fails and says so
    ChildProcess* encoder = seams().processes->start(
        lame, lameArguments(kbit, seams().clock->now().date(), title, source, working_));
    // Whether this window is still open or not, the MP3 is finished or goes, beside the window.
    connect(encoder, &ChildProcess::finished, this, [this] { Timer1->stop(); }); // the file is no longer lame's
    const QPointer<frmWavZuMp3> window(this);
    finishWhenLameEnds(*encoder, working_, target, note, {}, [window, target](const LameEnd& end) {
        if (!window)
            return;
        // lame can end well and its file still not take the target's place; the exit code 1 makes
        // encoderEnded treat that as a failure instead of closing quietly.
        if (end.exitCode == 0 && !end.placed)
            window->encoderEnded(1, QStringLiteral("Die neue MP3-Datei konnte %1 nicht ersetzen.").arg(target));
        else // lame's own words do not say that the disk is full; its file tells
            window->encoderEnded(end.exitCode, end.why.isEmpty() ? end.errorText : end.why + u'.');
    });
    Timer1->start();
}

void frmWavZuMp3::setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline)
{
    sourceOpen_.setOpen(open, deadline);
    probeOpen_.setOpen(open, deadline);
}

void frmWavZuMp3::Timer1_Timer()
{
    if (!probeOpen_.pending())
        probeOpen_.open(working_, [this](std::unique_ptr<audio::Decoder> probe) { measure(std::move(probe)); });
}

void frmWavZuMp3::measure(std::unique_ptr<audio::Decoder> probe)
{
    // Each probe is a fresh decoder, as the file may have grown since the last one; the old stream
    // is freed before its handle is overwritten.
    if (probeStream_)
        audio::StreamFree(probeStream_);
    probeStream_ = audio::StreamCreateDecoder(std::move(probe), audio::kStreamDecode);
    if (sourceSeconds_ <= 0)
        return;
    // With a source of 240 seconds and 61.5 seconds written, this is 25.625 and the bar shows 25.
    // A value outside 0 to 100 leaves the bar where it was.
    const double progress = streamSeconds(probeStream_) / sourceSeconds_ * 100;
    if (progress >= 0 && progress <= 100)
        ProgressBar1->setValue(int(progress));
}

void frmWavZuMp3::encoderEnded(int exitCode, const QString& errorText)
{
    Timer1->stop();
    if (exitCode == 0) {
        ProgressBar1->setValue(100);
        close();
        return;
    }
    QString text = QStringLiteral("Konvertierung fehlgeschlagen!");
    const QString reason = lastLines(plainConsoleText(errorText));
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    fail(text);
}

void frmWavZuMp3::fail(const QString& text)
{
    seams().dialogs->messageBox(this, QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, QMessageBox::Ok);
    close();
}

void frmWavZuMp3::closeEvent(QCloseEvent* event)
{
    event->accept();
    // A second close, even one from a receiver of finished, stops here: closed_ is set before the
    // signal, which is thus emitted once.
    if (closed_)
        return;
    closed_ = true;
    Timer1->stop();
    sourceOpen_.cancel();
    probeOpen_.cancel();
    sourceWait_.reset();
    freeStreams();
    emit finished();
}

void frmWavZuMp3::freeStreams()
{
    // Taking the handles by address lets each be set to 0, so start, closeEvent and the destructor
    // can all call this in any order.
    for (audio::Handle* stream : {&probeStream_, &sourceStream_}) {
        if (*stream)
            audio::StreamFree(*stream);
        *stream = 0;
    }
}

} // namespace sonavi
