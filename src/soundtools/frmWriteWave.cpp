#include "soundtools/frmWriteWave.h"

#include "core/endingwork.h"
#include "core/seams.h"
#include "core/twips.h"
#include "soundtools/wavwriter.h"
#include "soundtools/workerlayout.h"
#include "core/windowplace.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <optional>

namespace sonavi {

frmWriteWave::frmWriteWave(QWidget* parent)
    : QWidget(parent, workerWindowFlags())
{
    setObjectName(QStringLiteral("frmWriteWave"));
    const WorkerControls controls = buildWorkerWindow(this, QStringLiteral("Konvertierung MP3 zu WAV, bitte warten..."));
    lblQuelldatei = controls.lblQuelldatei;
    ProgressBar1 = controls.ProgressBar1;
    lblZieldatei = controls.lblZieldatei;
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmWriteWave::Timer1_Timer);
    connect(copy_, &WorkerLoop::progress, ProgressBar1, &QProgressBar::setValue);
}

frmWriteWave::~frmWriteWave() = default;

frmWriteWave* frmWriteWave::create(QWidget* parent)
{
    auto* window = new frmWriteWave(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

frmWriteWave* frmWriteWave::showConverting(QWidget* parent, const QString& source, const QString& target,
                                           const QWidget* over)
{
    frmWriteWave* window = create(parent);
    if (over) {
        const QRect frame = over->frameGeometry();
        const QSize size = window->frameGeometry().size();
        moveFrame(*window, QPoint(frame.right() + 1 - size.width() - twipsToPixels(4000),
                                  frame.bottom() + 1 - size.height() - twipsToPixels(100)));
    }
    window->start(source, target);
    window->show();
    return window;
}

void frmWriteWave::start(const QString& source, const QString& target)
{
    source_ = source;
    target_ = target;
    lblQuelldatei->setText(source);
    lblZieldatei->setText(target);
    Timer1->start();
}

void frmWriteWave::setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline)
{
    sourceOpen_.setOpen(open, deadline);
}

void frmWriteWave::Timer1_Timer()
{
    sourceOpen_.open(source_, [this](std::unique_ptr<audio::Decoder> source) { copy(std::move(source)); });
}

namespace {

// The copy on its worker: what failed, empty when the whole source was written; none when the window closed first.
std::optional<QString> copyToTarget(std::unique_ptr<audio::Decoder> source, const QString& sourcePath,
                                    const QString& target, WorkerTicket& ticket)
{
    WaveFileWriter writer;
    writer.openSource(std::move(source));
    // The target's name: what a full disk or a size limit stops is the writing, not the reading.
    const auto targetFailure = [&target](const QString& reason) {
        return QStringLiteral("Die WAV-Datei konnte nicht geschrieben werden:\n%1\n\n%2").arg(target, reason);
    };
    QString error;
    if (!writer.openTarget(target, &error))
        return targetFailure(error);
    for (;;) {
        if (ticket.stopped()) {
            // The window closed: a cut file never replaces a whole one.
            if (QFileInfo::exists(target))
                writer.discard();
            else
                writer.finish();
            return std::nullopt;
        }
        const WaveFileWriter::Step step = writer.copyBlock(&error);
        if (step == WaveFileWriter::Step::Done)
            break;
        if (step == WaveFileWriter::Step::Failed) {
            writer.discard();
            return writer.targetFailed()
                       ? targetFailure(error)
                       : QStringLiteral("Die Datei konnte nicht vollständig konvertiert werden:\n%1\n\n%2")
                             .arg(sourcePath, error);
        }
        ticket.setProgress(writer.progress());
    }
    return writer.finish(&error) ? QString() : targetFailure(error);
}

} // namespace

void frmWriteWave::copy(std::unique_ptr<audio::Decoder> source)
{
    if (!source) {
        seams().dialogs->messageBox(this, QMessageBox::Warning, windowTitle(),
                                    QStringLiteral("Error: Can't play the file"), QMessageBox::Ok, QMessageBox::Ok);
        close();
        return;
    }
    auto opened = std::make_shared<std::unique_ptr<audio::Decoder>>(std::move(source));
    // Counted from here, on the window's thread, until the worker has ended its file: the program's end, which may
    // come before the worker next looks at its ticket, waits for the file's last writes.
    auto ending = std::make_shared<std::optional<EndingWork>>(std::in_place);
    copy_->run<std::optional<QString>>(
        [opened, ending, source = source_, target = target_](WorkerTicket& ticket) {
            const std::optional<QString> failure = copyToTarget(std::move(*opened), source, target, ticket);
            ending->reset();
            return failure;
        },
        [this](std::optional<QString> failure) { // none also when no worker could be had
            if (failure)
                copied(*failure);
            else
                close();
        });
}

void frmWriteWave::copied(const QString& failure)
{
    if (failure.isEmpty())
        converted_ = true;
    else
        seams().dialogs->messageBox(this, QMessageBox::Warning, windowTitle(), failure, QMessageBox::Ok, QMessageBox::Ok);
    close();
}

void frmWriteWave::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (closed_)
        return;
    closed_ = true;
    Timer1->stop();
    sourceOpen_.cancel();
    copy_->stop(); // the copy ends its file beside the window
    emit KonvertierungFertig();
}

} // namespace sonavi
