#include "cd/CdRipper.h"

#include "cd/ripperrules.h"
#include "cd/rippertracks.h"
#include "core/config.h"
#include "core/leftovernote.h"
#include "core/pathlook.h"
#include "core/program.h"
#include "core/seams.h"
#include "core/utilities.h"
#include "core/workerloop.h"
#include "core/workingfiles.h"
#include "soundtools/wavwriter.h"

#include <QFile>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace sonavi {

namespace {
const QColor kRipGreen(0, 255, 0);
const QColor kRipRed(255, 0, 0);

// lame's file takes the MP3's place, with the mode of a new file or of the earlier rip, when it holds the whole
// track and nothing but an earlier rip stands there; otherwise it goes, and the file there stays as it was.
// Decodes the whole MP3: run off the GUI thread.
bool keepRippedMp3(int exitCode, const QString& part, const QString& target, qint64 trackBytes)
{
    if (exitCode == 0 && ripMp3Complete(part, trackBytes) && finishRipMp3(part, target))
        return true;
    QFile::remove(part);
    return false;
}
} // namespace

bool copyTrackToWav(WaveFileWriter& writer, LeftoverNote& note, const QString& wav, WorkerTicket& ticket)
{
    for (;;) {
        const WaveFileWriter::Step step = writer.copyBlock(nullptr);
        if (ticket.stopped()) {
            // The run has gone (the window closed): the unfinished WAV goes, unsynced and unnamed.
            writer.discard();
            return false;
        }
        if (step == WaveFileWriter::Step::Done)
            break;
        if (step == WaveFileWriter::Step::Failed) {
            writer.finish();
            return false;
        }
        ticket.setProgress(writer.progress() * 100);
    }
    // Finishing the WAV syncs the whole track to the disk and puts it in the place of the empty working file noted
    // at its making. The note names the finished file too, so that a killed run's WAV goes at the next start, and a
    // run that stopped meanwhile removes it (here, or through the note).
    if (!writer.finish())
        return false;
    note.add(wav);
    if (ticket.stopped()) {
        note.removeAll();
        return false;
    }
    return true;
}

CdRipper::CdRipper(RipperTrackModel& tracks, const Config& settings, QWidget* dialogParent)
    : QObject(dialogParent), tracks_(tracks), settings_(settings), dialogParent_(dialogParent),
      trackOpen_([](const audio::CdDrive& drive, int track) {
          return audio::StreamCreateCd(drive, track, audio::kStreamDecode);
      }),
      copy_(new WorkerLoop(this)), growth_(new LatestLook(this))
{
    connect(copy_, &WorkerLoop::progress, this, &CdRipper::progressChanged);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &CdRipper::Timer1_Timer);
}

CdRipper::~CdRipper() { cancel(); }

void CdRipper::Rippen(const RipOptions& options)
{
    if (busy())
        return;
    const auto refuse = [this](const QString& field) {
        seams().dialogs->messageBox(dialogParent_, QMessageBox::Warning, QStringLiteral("Fehler!"),
                                    forbiddenRipCharacterMessage(field), QMessageBox::Ok, QMessageBox::Ok);
    };
    if (hasForbiddenRipCharacter(options.album)) {
        refuse(QStringLiteral("Album"));
        emit focusAlbum();
        return;
    }
    for (int row = 0; row < tracks_.tracks().size(); ++row) {
        const RipperTrack& t = tracks_.track(row);
        if (!t.checked)
            continue;
        const QString field = hasForbiddenRipCharacter(t.artist) ? QStringLiteral("Interpret")
                              : hasForbiddenRipCharacter(t.title) ? QStringLiteral("Titel")
                                                                  : QString();
        if (!field.isEmpty()) {
            refuse(field);
            emit selectRow(row);
            return;
        }
    }
    emit stopPlayback();
    const int row = tracks_.firstChecked();
    if (row < 0) {
        if (runActive_) {
            emit statusChanged(QStringLiteral("Rippen beendet"), kRipGreen);
            runActive_ = false;
        } else {
            seams().dialogs->messageBox(dialogParent_, QMessageBox::Information, QStringLiteral("Sonavi"),
                                        QStringLiteral("Bitte wählen Sie unter Verwendung des Häckchen die Titel "
                                                       "aus die Sie von der Audio CD rippen möchten."),
                                        QMessageBox::Ok, QMessageBox::Ok);
        }
        return;
    }
    RipRow = row;
    emit selectRow(row);
    emit statusChanged(QString(), kRipRed);
    runActive_ = true;
    RipTrack(row, options);
}

void CdRipper::RipTrack(int row, const RipOptions& options)
{
    const RipperTrack track = tracks_.track(row);
    const QString n = QString::number(row + 1);
    cancelled_ = false;
    setPhase(Phase::Extracting);
    emit windowEnabled(false);
    if (drive_)
        drive_->setDoorLocked(true);

    lblZiel = ripMp3Path(options.folder, QString::number(track.nr), track.artist, track.title);
    trackBytes_ = track.bytes;
    kbit_ = options.kbit;
    if (!drive_) {
        unreadable();
        return;
    }
    // The WAV is a working file of the ripper's own, named after TRACK<n>.WAV: a file of the user's under that
    // name is none of the ripper's business.
    note_ = std::make_shared<LeftoverNote>(settings_.DataFolder);
    lblQuelle = createWorkingFile(ripWavPath(settings_.DataFolder, row + 1), *note_);
    if (lblQuelle.isEmpty()) {
        fail();
        return;
    }
    // The track opens on the copy's worker too: its open probes sectors of several tracks, which a disc that
    // answers late (or an image on a share whose server is gone) holds. The worker alone holds the writer: it lets
    // the WAV go itself when the run stops before the copy is done. The row's disc track is its number: a data
    // track before it has no row.
    auto writer = std::make_shared<WaveFileWriter>();
    // lame's file is made there too, beside the MP3 in the user's rip folder (on a share, maybe): an earlier rip's
    // that a killed run left goes at the next start.
    copy_->run<RowCopy>(
        [this, writer, open = trackOpen_, drive = drive_, track = track.nr - 1, n, note = note_, wav = lblQuelle,
         mp3 = lblZiel](WorkerTicket& ticket) {
            if (!writer->useSource(open(*drive, track)))
                return RowCopy {RipCopy::Unreadable, {}};
            ticket.tell([this, n] {
                emit statusChanged(QStringLiteral("CD - Titel [") + n + QStringLiteral("] auslesen ..."));
            });
            if (!writer->openTarget(wav, nullptr) || !copyTrackToWav(*writer, *note, wav, ticket))
                return RowCopy {RipCopy::Failed, {}};
            const QString part = createWorkingFile(mp3, *note);
            return RowCopy {part.isEmpty() ? RipCopy::Failed : RipCopy::Written, part};
        },
        [this, row, options](RowCopy copy) {
            if (copy.copy == RipCopy::Written)
                encodeTrack(row, options, copy.part);
            else if (copy.copy == RipCopy::Unreadable)
                unreadable();
            else
                fail();
        });
}

void CdRipper::unreadable()
{
    seams().dialogs->messageBox(dialogParent_, QMessageBox::Warning, QStringLiteral("Sonavi"),
                                QStringLiteral("Kann Titel nicht auslesen!"), QMessageBox::Ok, QMessageBox::Ok);
    fail();
}

void CdRipper::encodeTrack(int row, const RipOptions& options, const QString& part)
{
    const RipperTrack track = tracks_.track(row);
    const QString n = QString::number(row + 1);
    unlockDoor();

    emit statusChanged(QStringLiteral("Encode CD - Titel [") + n + QStringLiteral("] ..."));
    const QString lame = findHelperProgram(QStringLiteral("lame"));
    if (lame.isEmpty()) {
        fail();
        return;
    }
    RipTags tags;
    tags.kbit = options.kbit;
    tags.year = seams().clock->now().date().year();
    tags.album = options.album;
    tags.title = track.title;
    tags.artist = track.artist;
    tags.nr = QString::number(track.nr);
    part_ = part;
    ChildProcess* encoder = seams().processes->start(lame, ripLameArguments(tags, lblQuelle, part_));
    encoder_ = encoder;
    connect(encoder, &ChildProcess::finished, this, [this](int exitCode, const QString&) { encoderEnded(exitCode); });
    setPhase(Phase::Encoding);
    partSize_ = 0;
    lastGrowthMs_ = seams().clock->steadyMsecs();
    Timer1->start();
}

void CdRipper::Timer1_Timer()
{
    // lame's file lies in the user's rip folder: its size is looked at beside the window, one look at a time.
    if (growth_->pending())
        return;
    growth_->look(part_, [this](PathLook look) { followGrowth(look.size); });
}

void CdRipper::stopTimer1()
{
    Timer1->stop();
    growth_->drop();
}

void CdRipper::followGrowth(qint64 size)
{
    const qint64 now = seams().clock->steadyMsecs();
    if (size > partSize_) {
        partSize_ = size;
        lastGrowthMs_ = now;
    } else if (now - lastGrowthMs_ >= kEncoderStallMs) {
        // lame hangs: without an end the window would stay disabled for good.
        endEncoder();
        fail();
        return;
    }
    // The growing MP3 only shows how far lame is, by its size: read as a stream it would be read whole at
    // every tick. Its end decides when the row is complete.
    if (trackBytes_ > 0 && size > 0)
        emit progressChanged(ripEncodingProgress(size, kbit_, trackBytes_));
}

void CdRipper::encoderEnded(int exitCode)
{
    encoder_ = nullptr;
    stopTimer1();
    // lame's exit code alone does not show a half-written file; the decoding that does takes seconds for a long
    // track and belongs to the encoding's work, away from the window.
    runBeside([exitCode, part = part_, mp3 = lblZiel, bytes = trackBytes_] { return keepRippedMp3(exitCode, part, mp3, bytes); },
              [this](bool complete) { rowEncoded(complete); });
}

void CdRipper::runBeside(std::function<bool()> work, std::function<void(bool)> then)
{
    auto* watcher = new QFutureWatcher<bool>(this);
    beside_ = watcher;
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, then = std::move(then)] {
        watcher->deleteLater();
        if (beside_ != watcher)
            return; // the run has stopped meanwhile
        beside_ = nullptr;
        then(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

void CdRipper::rowEncoded(bool complete)
{
    if (!complete) {
        fail();
        return;
    }
    emit progressChanged(10000);
    const QPointer<CdRipper> self(this);
    Warten(1.0f);
    if (!self || cancelled_)
        return;
    emit statusChanged(QStringLiteral("ENDE"));
    // The track's WAV is hundreds of megabytes: deleting it takes a while too.
    runBeside([note = std::exchange(note_, nullptr)] {
                  note->removeAll();
                  return true;
              },
              [this](bool) { rowDone(); });
}

void CdRipper::rowDone()
{
    const QPointer<CdRipper> self(this);
    Warten(1.0f);
    if (!self || cancelled_)
        return;
    tracks_.setChecked(RipRow, false);
    setPhase(Phase::Idle);
    emit rowComplete();
    if (self)
        emit windowEnabled(true);
}

void CdRipper::fail()
{
    stopTimer1();
    unlockDoor();
    // The row stays checked; nothing half-made of it stays behind, and an earlier MP3 of it is kept.
    discardRowFiles({});
    setPhase(Phase::Idle);
    emit statusChanged(QStringLiteral("Fehler !"));
    emit windowEnabled(true);
}

void CdRipper::stopWatching()
{
    stopTimer1();
    if (encoder_) {
        disconnect(encoder_.data(), nullptr, this, nullptr);
        connect(encoder_.data(), &ChildProcess::finished, encoder_.data(),
                [note = std::exchange(note_, nullptr), part = part_, mp3 = lblZiel,
                 bytes = trackBytes_](int exitCode, const QString&) {
                    (void)QtConcurrent::run([=] {
                        keepRippedMp3(exitCode, part, mp3, bytes);
                        note->removeAll();
                    });
                });
        encoder_ = nullptr;
    }
    if (beside_ && phase_ == Phase::Encoding) {
        // lame has ended: the check goes on by itself, and the WAV goes once it is done.
        discardRowFiles(beside_->future());
        beside_ = nullptr;
    }
    if (phase_ == Phase::Encoding)
        setPhase(Phase::Idle);
}

void CdRipper::cancel()
{
    cancelled_ = true;
    stopTimer1();
    // A copy held by a slow disc is let go: its worker lets the unfinished WAV go itself, whenever the read returns.
    copy_->stop();
    if (phase_ == Phase::Encoding)
        endEncoder();
    // The WAV may be being finished, lame's file checked or the WAV deleted: the row's files go once that is
    // done. Never on the window's thread: the sync and the deletion of a long track take the better part of a
    // second.
    discardRowFiles(beside_ ? beside_->future() : QFuture<bool>());
    beside_ = nullptr;
    encoder_ = nullptr;
    unlockDoor();
    phase_ = Phase::Idle;
}

void CdRipper::discardRowFiles(QFuture<bool> running)
{
    if (!note_)
        return;
    (void)QtConcurrent::run([note = std::exchange(note_, nullptr), running]() mutable {
        running.waitForFinished();
        note->removeAll();
    });
}

void CdRipper::endEncoder()
{
    if (encoder_) {
        disconnect(encoder_.data(), nullptr, this, nullptr);
        encoder_->kill();
    }
    encoder_ = nullptr;
}

void CdRipper::setPhase(Phase phase)
{
    const bool was = busy();
    phase_ = phase;
    if (was != busy())
        emit busyChanged(busy());
}

void CdRipper::unlockDoor()
{
    if (drive_ && drive_->doorLocked())
        drive_->setDoorLocked(false);
}

} // namespace sonavi
