/*
 * Measures the loudness of one MP3 file, proposes a gain step, and lets mp3gain apply the step the
 * user settles on. LoudnessOpener checks the helper program and the file, then hands the path to
 * its single window. There setPath resets the display and starts a timer, which begins the scan by
 * itself on a fixed disk; the scan feeds counts_ point by point, and its end sets the slider. The
 * flag busy_ keeps scan, in-use look and change apart, and a path arriving meanwhile waits in
 * pendingPath_ until the work ends.
 */
#include "soundtools/frmGain.h"

#include "core/appinfo.h"
#include "core/program.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "soundtools/levelpictures.h"
#include "soundtools/soundtooldrives.h"
#include "soundtools/toolcontrols.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <utility>

namespace sonavi {

namespace {

constexpr int kGainWaitMs = 60000;
const QString kUnknownDrive = QStringLiteral("Die Datei befindet sich auf einem unbekannten Datenträger!");
const QString kReady = QStringLiteral("Bereit...");
// Compared with the text GetDriveKind returns, not just shown: with another spelling the automatic
// analysis would not start, and Command1 would treat a local file like one on a foreign drive.
const QString kFixedDisk = QStringLiteral("Festplatte");
const QString kUnreadable = QStringLiteral("Die Datei konnte nicht gelesen werden: es gibt keine Empfehlung.");

void tell(QWidget* parent, const QString& text)
{
    seams().dialogs->messageBox(parent, QMessageBox::Information, programName(), text, QMessageBox::Ok,
                                QMessageBox::Ok);
}

QLabel* gainLabel(QWidget* parent, const QString& text, const QRect& geometry, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    // Paths are shown as they are. With Qt's automatic format a file name holding something like
    // "<b>" could be taken for markup.
    label->setTextFormat(Qt::PlainText);
    if (name)
        label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

} // namespace

frmGain::frmGain(QWidget* parent, const QString& mp3gain)
    : QWidget(parent, Qt::Window)
    , mp3gain_(mp3gain)
{
    setObjectName(QStringLiteral("frmGain"));
    setWindowTitle(QStringLiteral("Lautstärke - Anpassung (Normalizer)"));
    setFixedSize(660, 556);

    auto* pathFrame = new QGroupBox(QStringLiteral("Pfad der zu ändernden Datei"), this);
    pathFrame->setGeometry(10, 6, 640, 50);
    lblQuellPfad = gainLabel(pathFrame, {}, QRect(10, 20, 620, 22), "lblQuellPfad");
    Label14 = gainLabel(this, {}, QRect(12, 60, 636, 20), "Label14");
    auto* descriptionFrame = new QGroupBox(QStringLiteral("Beschreibung"), this);
    descriptionFrame->setGeometry(10, 82, 640, 86);
    Label9 = gainLabel(descriptionFrame, {}, QRect(10, 20, 620, 62), "Label9");
    Label9->setWordWrap(true);
    Label9->setText(QStringLiteral("Mit Hilfe dieses Modul kann die Lautstärke der MP3-Datei analysiert, und gegebenen "
                                   "Falls geändert werden.\nDie Lautstärkenänderung wird unmittelbar an der MP3-Datei "
                                   "vorgenommen und verändert dabei weder die Qualität noch den ID3-Tag."));

    // The two arrays count in opposite ways: picAnalyse[1] is the upper picture with the left
    // channel and picAnalyse[0] the lower one with the right, while picVUMeter[0] is left and
    // picVUMeter[1] right.
    picAnalyse[1] = new LevelPicture(this, false, Qt::black);
    picAnalyse[1]->setObjectName(QStringLiteral("picAnalyse(1)"));
    picAnalyse[1]->setGeometry(10, 176, 500, 128);
    picAnalyse[0] = new LevelPicture(this, true, Qt::green);
    picAnalyse[0]->setObjectName(QStringLiteral("picAnalyse(0)"));
    picAnalyse[0]->setGeometry(10, 306, 500, 128);
    picVUMeter[0] = new LevelMeter(this, false);
    picVUMeter[0]->setObjectName(QStringLiteral("picVUMeter(0)"));
    picVUMeter[0]->setGeometry(570, 176, 30, 128);
    picVUMeter[1] = new LevelMeter(this, true);
    picVUMeter[1]->setObjectName(QStringLiteral("picVUMeter(1)"));
    picVUMeter[1]->setGeometry(570, 306, 30, 128);
    // The scale reads "max", "0", "max" from top to bottom, so the channels mirror each other
    // around the middle.
    gainLabel(this, QStringLiteral("max"), QRect(530, 176, 36, 18));
    gainLabel(this, QStringLiteral("0"), QRect(530, 296, 36, 18));
    gainLabel(this, QStringLiteral("max"), QRect(530, 416, 36, 18));
    gainLabel(this, QStringLiteral("L"), QRect(608, 231, 20, 18));
    gainLabel(this, QStringLiteral("R"), QRect(608, 361, 20, 18));

    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(-6, 6);
    Slider1->setPageStep(1);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setGeometry(10, 444, 320, 28);
    gainLabel(this, QStringLiteral("-6 dB"), QRect(10, 472, 60, 18));
    gainLabel(this, QStringLiteral("+/- 0 dB"), QRect(140, 472, 70, 18));
    gainLabel(this, QStringLiteral("+6 dB"), QRect(290, 472, 60, 18));
    lblDB = gainLabel(this, QStringLiteral("0"), QRect(345, 448, 30, 20), "lblDB");
    lblDB->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gainLabel(this, QStringLiteral("dB"), QRect(380, 448, 30, 20));

    Command1 = toolButton(this, "Command1", QStringLiteral("      Lautstärke ändern"),
                          QStringLiteral(" Lautstärke ändern"), QRect(10, 496, 180, 32));
    // The slider already stands at 0, where there is nothing to change. No valueChanged comes for
    // that, so the button is switched off by hand.
    Command1->setEnabled(false);
    cmdPlay = toolButton(this, "cmdPlay", QStringLiteral(" >"), QStringLiteral(" Play"), QRect(200, 496, 50, 32));
    cmdStop = toolButton(this, "cmdStop", QStringLiteral(" stop"), QStringLiteral(" Stop"), QRect(255, 496, 60, 32));
    cmdAnalyse = toolButton(this, "cmdAnalyse", QStringLiteral("     Analyse"), QStringLiteral(" Analyse"),
                            QRect(325, 496, 120, 32));
    Command2 = toolButton(this, "Command2", QStringLiteral("     Schliessen"), QStringLiteral(" Anwendung schliessen"),
                          QRect(530, 496, 120, 32));
    lblStatus = gainLabel(this, {}, QRect(0, 534, 660, 22), "lblStatus");
    lblStatus->setFrameShape(QFrame::StyledPanel);
    lblStatus->setFrameShadow(QFrame::Sunken);

    // Timer1 feeds the level meters, Timer2 moves the playing marker, and Timer3 fires once after
    // setPath to begin the automatic analysis.
    Timer1 = toolTimer(this, "Timer1", 50);
    Timer2 = toolTimer(this, "Timer2", 100);
    Timer3 = toolTimer(this, "Timer3", 500);
    Timer3->setSingleShot(true);

    connect(Slider1, &QSlider::valueChanged, this, &frmGain::Slider1_Change);
    connect(Command1, &QPushButton::clicked, this, &frmGain::Command1_Click);
    connect(cmdPlay, &QPushButton::clicked, this, &frmGain::cmdPlay_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmGain::cmdStop_Click);
    connect(cmdAnalyse, &QPushButton::clicked, this, &frmGain::cmdAnalyse_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Timer1, &QTimer::timeout, this, &frmGain::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmGain::Timer2_Timer);
    connect(Timer3, &QTimer::timeout, this, &frmGain::Timer3_Timer);

    move(twipsToPixels(100), twipsToPixels(100));
    Timer1->start();
}

// Covers a window destroyed without a close, for instance together with its parent.
frmGain::~frmGain() { freeStream(); }

void frmGain::setPath(const QString& path)
{
    // A scan or a change keeps its file to the end: a step found for one file must not reach another.
    if (busy_) {
        // One place only, so the last request wins: if B and then C arrive while A is scanned, the
        // window goes over to C.
        pendingPath_ = path;
        return;
    }
    // The old file's playing ends before path_ changes, otherwise its position would move the
    // marker across the new file's pictures.
    Timer2->stop();
    freeStream();
    for (LevelPicture* picture : picAnalyse) {
        picture->clear();
        picture->setBackColor(Qt::black);
        picture->setMarker(0);
    }
    counts_ = {};
    Slider1->setValue(0);
    cmdAnalyse->setEnabled(true);
    path_ = path;
    lblQuellPfad->setText(path);
    seams().clock->letWindowAnswer();
    // An empty kind means an unknown drive. The kind decides later whether the scan starts by
    // itself and which way Command1_Click takes.
    driveKind_ = GetDriveKind(path, seams().drives->mounted());
    Label14->setText(QStringLiteral("Die zu bearbeitende MP3-Datei befindet sich auf: ") + driveKind_);
    lblStatus->setText(driveKind_.isEmpty() ? kUnknownDrive : kReady);
    // Starting a running timer begins its wait anew, so two paths in quick succession lead to one
    // analysis, that of the second.
    Timer3->start();
}

void frmGain::takePendingPath()
{
    if (!pendingPath_.isEmpty())
        setPath(std::exchange(pendingPath_, QString()));
}

void frmGain::Timer3_Timer()
{
    Timer3->stop();
    // Files on other drives wait for a click on cmdAnalyse.
    if (driveKind_ == kFixedDisk && !busy_) {
        seams().clock->letWindowAnswer();
        cmdAnalyse_Click();
    }
}

// Calls must come in pairs. Qt stacks override cursors for the whole application, so a true
// without its false would leave the wait cursor on in the other windows too.
void frmGain::setBusy(bool busy)
{
    busy_ = busy;
    setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmGain::cmdAnalyse_Click()
{
    if (busy_)
        return;
    Timer2->stop();
    // It stays off after the scan, since the same file would give the same result. setPath and
    // changeLoudness switch it on again.
    cmdAnalyse->setEnabled(false);
    Timer1->stop();
    setBusy(true);
    // Tells closeEvent that this work may be broken off, unlike a change of the file.
    scanning_ = true;
    lblStatus->setText(QStringLiteral("Analyse der Lautstärke, bitte warten..."));
    for (LevelPicture* picture : picAnalyse) {
        picture->clear();
        picture->setBackColor(Qt::black);
    }
    seams().clock->letWindowAnswer();

    freeStream();
    // showPoint adds to these counts, so a second scan must not begin with those of the first.
    counts_ = {};
    // The window stays disabled but answers while the file opens beside it.
    scanOpen_.open(path_, [this](std::unique_ptr<audio::Decoder> decoder) { scan(std::move(decoder)); });
}

void frmGain::scan(std::unique_ptr<audio::Decoder> decoder)
{
    if (!decoder)
        tell(this, QStringLiteral("Can't play stream"));
    picAnalyse[1]->setBackColor(Qt::green);
    if (!decoder) {
        // A file that does not open takes the normal way out too, so that the busy state ends and
        // a waiting path gets its turn.
        scanEnded(false, kReady);
        return;
    }
    // A decoder can be moved but not copied, and so could a lambda holding it directly. The shared
    // holder keeps the lambda copyable; the worker moves the decoder out of it once.
    auto opened = std::make_shared<std::unique_ptr<audio::Decoder>>(std::move(decoder));
    // True when every point was read: a file that could not be read is no quiet file.
    scanRun_->run<bool>(
        [this, opened](WorkerTicket& ticket) {
            LevelScanner scanner;
            scanner.open(std::move(*opened));
            // Points count from 1. A stop is noticed between two points, not while one is being
            // read.
            for (int k = 1; k <= scanner.points() && !ticket.stopped(); ++k) {
                const std::optional<LevelPoint> point = scanner.level(k);
                if (!point)
                    return false;
                // The point is copied into the lambda, because the loop's own one may be gone
                // before the window shows it.
                ticket.tell([this, k, point = *point] { showPoint(k, point); });
            }
            return true;
        },
        [this](bool read) {
            if (!read)
                tell(this, kUnreadable);
            scanEnded(read, read ? kReady : kUnreadable);
        });
}

void frmGain::showPoint(int k, const LevelPoint& point)
{
    // The recommendation rests on these counts, so the points must have arrived here before
    // scanEnded runs.
    counts_.add(point);
    lblStatus->setText(QStringLiteral("LoPik: %1  |  HiPik: %2").arg(counts_.LoPik).arg(counts_.HiPik));
    picAnalyse[1]->setLevel(k, point.left);
    picAnalyse[0]->setLevel(k, point.right);
}

void frmGain::scanEnded(bool decodable, const QString& status)
{
    scanning_ = false;
    // Has to come before takePendingPath, or setPath would find the window busy and park the path
    // again.
    setBusy(false);
    // A file that could not be read gets no recommendation.
    const int step = decodable ? recommendedGain(counts_) : 0;
    Slider1->setValue(step);
    // Set directly because the slider may not signal: if the user had already put it on 2 and the
    // step is 2, Slider1_Change does not run.
    Command1->setEnabled(step != 0);
    Timer1->start();
    // Written after the slider is set, since Slider1_Change puts its own text here when the drive
    // is unknown.
    lblStatus->setText(status);
    takePendingPath();
}

void frmGain::Slider1_Change(int value)
{
    Command1->setEnabled(value != 0);
    lblDB->setText(QString::number(value));
    Slider1->setToolTip(QStringLiteral("%1 db").arg(value));
    if (driveKind_.isEmpty())
        lblStatus->setText(kUnknownDrive);
}

void frmGain::Command1_Click()
{
    // One change of the file at a time.
    if (busy_)
        return;
    // Three ways by drive: a CD-ROM is refused, a fixed disk goes straight to the change, and
    // anything else, an unknown drive included, is first checked for use by a player.
    if (driveKind_ == QLatin1String("CD-ROM")) {
        tell(this, QStringLiteral("Die MP3-Datei kann nicht geändert werden, da sie sich auf einem CD-Rom Laufwerk "
                                  "befindet!"));
        return;
    }
    if (driveKind_ == kFixedDisk) {
        changeLoudness();
        return;
    }
    freeStream();
    // Whether another of the program's players holds the file is looked at beside the window, which waits greyed;
    // a close meanwhile drops the answer.
    setBusy(true);
    lookingInUse_ = true;
    // The number ties the answer to this look. closeEvent draws a newer one, after which
    // take(look) fails and the answer is dropped.
    const quint64 look = inUseLook_.ask();
    runBeside<bool>(
        *this, [path = path_] { return DateiInBenutzung(path); },
        [this, look](bool inUse) {
            if (!inUseLook_.take(look))
                return;
            lookingInUse_ = false;
            setBusy(false);
            // After a refusal nothing else would fetch a path parked during the look, so it is
            // taken here. After a yes, gainChanged does it at the end of the change.
            if (inUse && !mayStopPlaying()) {
                takePendingPath();
                return;
            }
            changeLoudness();
        },
        kNoDeadline);
}

bool frmGain::mayStopPlaying()
{
    MessageWindowRequest request;
    request.title = QStringLiteral(" Aktuelle Wiedergabe anhalten!");
    request.text = QStringLiteral("Diese Datei liegt auf keinem lokalen Datenträger. Soll die momentane "
                                  "Wiedergabe für eine fehlerfreie Lautstärkeanpassung angehalten werden?");
    request.captions[0] = QStringLiteral("Ja");
    request.captions[1] = QStringLiteral("Nein");
    request.captions[2] = QStringLiteral("Abbrechen");
    request.visible[2] = false;
    // The answer is the caption's text, so this word must stay equal to captions[0]. Any other
    // answer counts as a refusal.
    if (seams().dialogs->messageWindow(this, request) != QLatin1String("Ja")) {
        lblStatus->setText(QStringLiteral("Lautstärkeanpassung konnte nicht durchgeführt werden!"));
        setEnabled(true);
        seams().clock->letWindowAnswer();
        setFocus();
        Slider1->setValue(0);
        return false;
    }
    emit releaseDecksRequested();
    return true;
}

void frmGain::changeLoudness()
{
    // The file's level is about to change, so a new analysis makes sense again.
    cmdAnalyse->setEnabled(true);
    lblStatus->setText(QStringLiteral("Lautstärke ändern, bitte warten..."));
    lblStatus->repaint();
    seams().clock->letWindowAnswer();
    const int step = Slider1->value();
    // With busy_ set and both scanning_ and lookingInUse_ false, closeEvent refuses to close until
    // gainChanged has run.
    setBusy(true);
    ChildProcess* gain = seams().processes->start(mp3gain_, mp3GainArguments(step, path_), kGainWaitMs);
    connect(gain, &ChildProcess::finished, this, &frmGain::gainChanged);
}

void frmGain::gainChanged(int exitCode, const QString& errorText)
{
    setBusy(false);
    seams().clock->letWindowAnswer();
    setFocus();
    // Back to 0, so that a further click cannot add the same step to the changed file. It precedes
    // the status text, which Slider1_Change might overwrite.
    Slider1->setValue(0);
    if (exitCode == 0) {
        lblStatus->setText(QStringLiteral("Lautstärke angepasst"));
    } else {
        const QString failed = QStringLiteral("Lautstärkeanpassung konnte nicht durchgeführt werden!");
        lblStatus->setText(failed);
        const auto tellWhy = [this, failed](const QString& why) {
            // Keeps the end of a long message: of 1000 characters the last 400 are shown.
            tell(this, why.isEmpty() ? failed : failed + QStringLiteral("\n\n") + why.right(400));
        };
        // A positive exit code is looked into further, while a negative one is told with its own
        // text. Path and text are copied for the look, because takePendingPath below may have
        // moved the window to another file before it answers.
        if (exitCode > 0) {
            // The space check looks at the file and its volume beside the window; the answer goes with the window.
            runBeside<QString>(
                *this, [path = path_, errorText] { return mp3GainFailure(path, errorText); }, tellWhy, kNoDeadline);
        } else {
            tellWhy(errorText);
        }
    }
    takePendingPath();
}

void frmGain::cmdPlay_Click()
{
    // Ticks may come before the stream exists; Timer2_Timer draws nothing as long as it gets no
    // length or position.
    Timer2->start();
    emit releaseDecksRequested();
    // Also cancels an opening still under way, so it must precede the new open. Otherwise a quick
    // second click could bring two sounds.
    freeStream();
    playOpen_.open(path_, [this](std::unique_ptr<audio::Decoder> decoder) { startPlaying(std::move(decoder)); });
}

void frmGain::startPlaying(std::unique_ptr<audio::Decoder> decoder)
{
    stream_ = audio::StreamCreateDecoder(std::move(decoder), 0);
    // Handle 0 means that no stream was made; then no start is tried and the status shows the
    // playing error.
    const bool playing = stream_ && audio::StreamPlay(stream_, false, 0);
    lblStatus->setText(playing ? QStringLiteral("Wiedergabe...") : QStringLiteral("Wiedergabefehler!"));
}

void frmGain::cmdStop_Click()
{
    Timer2->stop();
    for (LevelPicture* picture : picAnalyse)
        picture->setMarker(0);
    emit releaseDecksRequested();
    freeStream();
    lblStatus->setText(QStringLiteral("Wiedergabe beendet."));
}

void frmGain::Timer2_Timer()
{
    const qint64 length = audio::StreamGetLength(stream_);
    const qint64 position = audio::ChannelGetPosition(stream_);
    if (length <= 0 || position < 0)
        return;
    // The position scaled to the picture, plus one: the start gives 1 and the middle half of
    // kScaleWidth plus 1. Marker 0 is thereby left free for the state without playing.
    const int x = int(std::lround(double(position) / double(length) * LevelPicture::kScaleWidth)) + 1;
    for (LevelPicture* picture : picAnalyse)
        picture->setMarker(x);
}

void frmGain::Timer1_Timer()
{
    // A stream that is not playing counts as level -1, which empties both meters just like a
    // failed reading.
    const qint32 level = audio::ChannelIsActive(stream_) == audio::kActivePlaying ? audio::ChannelGetLevel(stream_) : -1;
    if (level < 0) {
        for (LevelMeter* meter : picVUMeter)
            meter->empty();
        return;
    }
    // Both channels come in one number, left in the low 16 bits and right in the high ones:
    // 0x40002000 gives left 8192 and right 16384.
    picVUMeter[0]->showLevel(level & 0xFFFF);
    picVUMeter[1]->showLevel((level >> 16) & 0xFFFF);
}

void frmGain::closeEvent(QCloseEvent* event)
{
    // An unfinished change of the file keeps the window open; a scan ends, even with a read pending.
    if (busy_ && !scanning_ && !lookingInUse_) {
        event->ignore();
        return;
    }
    if (lookingInUse_) {
        // Draws a new number and uses it up at once, so the look still running no longer holds the
        // latest one.
        inUseLook_.take(inUseLook_.ask());
        lookingInUse_ = false;
        setBusy(false);
    }
    if (scanning_) {
        // The scan may still be opening its file or already reading points, so both stages are
        // stopped. Flags and wait cursor are then reset here, as scanEnded does at a normal end.
        scanOpen_.cancel();
        scanRun_->stop();
        scanning_ = false;
        setBusy(false);
    }
    freeStream();
    event->accept();
}

void frmGain::setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline)
{
    scanOpen_.setOpen(open, deadline);
    playOpen_.setOpen(open, deadline);
}

void frmGain::freeStream()
{
    playOpen_.cancel(); // a stop or another file: the sound on its way is not wanted any more
    if (stream_)
        audio::StreamFree(stream_);
    // Cleared so that a second call, such as the destructor's after a close, does not free the
    // same handle again.
    stream_ = 0;
}

LoudnessOpener::LoudnessOpener(QWidget* mainWindow)
    : QObject(mainWindow)
    , mainWindow_(mainWindow)
    , look_(new LatestLook(this))
{
    setObjectName(QStringLiteral("LoudnessOpener"));
}

void LoudnessOpener::WLGain_Click(const QString& path)
{
    const QString mp3gain = findHelperProgram(QStringLiteral("mp3gain"));
    if (mp3gain.isEmpty()) {
        const auto answer = seams().dialogs->messageBox(
            mainWindow_, QMessageBox::Warning, programName(),
            QStringLiteral("Für diese Funktion fehlt eine Komponente, soll diese jetzt aus dem Internet heruntergeladen "
                           "werden?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes)
            emit updateWindowRequested(QStringLiteral("Gain"));
        else
            tell(mainWindow_, QStringLiteral("Lautstärkeanpassung konnte nicht gestartet werden!"));
        return;
    }
    // The answer comes after this method has returned, so path and mp3gain are copied into the
    // lambda.
    look_->look(path, [this, path, mp3gain](PathLook file) {
        if (!file.isFile()) {
            tell(mainWindow_, QStringLiteral("Die Datei ist nicht vorhanden!"));
            return;
        }
        if (!file.writable) {
            tell(mainWindow_, QStringLiteral("Die Datei ist schreibgeschützt und deshalb ist eine "
                                             "Lautstärkeanpassung nicht möglich, heben Sie bitte den Schreibschutz "
                                             "auf."));
            return;
        }
        open(path, mp3gain);
    });
}

frmGain* LoudnessOpener::open(const QString& path, const QString& mp3gain)
{
    // The lambda makes a window when none is open. It holds mp3gain by reference and therefore
    // must run within this call; a window already open keeps the program it was made with.
    frmGain* window = window_.ensure([this, &mp3gain] {
        auto* made = new frmGain(mainWindow_, mp3gain);
        // An accepted close destroys the window, so the next file gets a fresh one.
        made->setAttribute(Qt::WA_DeleteOnClose);
        connect(made, &frmGain::releaseDecksRequested, this, &LoudnessOpener::releaseDecksRequested);
        return made;
    });
    window->setPath(path);
    return window_.open();
}

} // namespace sonavi
