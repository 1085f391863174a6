#include "cd/AudioCdPlayer.h"

#include "cd/CdTrackStream.h"
#include "cd/cdarchiv.h"
#include "cd/cdtime.h"
#include "core/besidework.h"
#include "core/seams.h"
#include "core/statefiles.h"
#include "core/waitcursor.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <cmath>
#include <utility>

namespace sonavi {

namespace {

// The CD symbol of Player 2's display: a disc with its hole, drawn here.
QPixmap cdSymbol(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shine(size / 2.0, size / 2.0, size / 2.0);
    shine.setColorAt(0.0, QColor(0xE0, 0xE0, 0xF0));
    shine.setColorAt(0.6, QColor(0xA0, 0xC0, 0xE0));
    shine.setColorAt(1.0, QColor(0x70, 0x80, 0xA0));
    p.setBrush(shine);
    p.setPen(QPen(QColor(0x40, 0x40, 0x50), 1));
    p.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
    p.setBrush(Qt::black);
    const double hole = size / 5.0;
    p.drawEllipse(QRectF((size - hole) / 2, (size - hole) / 2, hole, hole));
    return pixmap;
}

bool streamAtEnd(audio::Handle h)
{
    const qint64 len = audio::StreamGetLength(h);
    return len > 0 && audio::ChannelGetPosition(h) >= len;
}

MessageWindowRequest insertDiscQuestion(const QString& drive)
{
    MessageWindowRequest r;
    r.title = QStringLiteral(" Achtung!");
    r.text = QStringLiteral("Legen Sie bitte eine Audio-CD ins CD-Laufwerk:") + QStringLiteral("\n\n") + drive +
             QStringLiteral("\n\n") + QStringLiteral("Soll diese Audio-CD in den Player2 geladen werden?");
    r.captions[0] = QStringLiteral("Ja");
    r.captions[1] = QStringLiteral("Nein");
    r.captions[2] = QStringLiteral("Abbrechen");
    r.visible[2] = false;
    return r;
}

} // namespace

AudioCdPlayer::AudioCdPlayer(CdState& cdState, const Config& settings, QWidget* frame, QWidget* display,
                             QObject* parent)
    : QObject(parent), state(cdState), settings(settings)
{
    Timer8 = new QTimer(this);
    Timer8->setObjectName(QStringLiteral("Timer8"));
    Timer8->setInterval(40);
    connect(Timer8, &QTimer::timeout, this, &AudioCdPlayer::Timer8_Timer);
    cmbCDs = new QComboBox(frame);
    cmbCDs->setObjectName(QStringLiteral("cmbCDs"));
    cmbCDs->hide();
    imgCD = new QLabel(display);
    imgCD->setObjectName(QStringLiteral("imgCD"));
    imgCD->setPixmap(cdSymbol(24));
    imgCD->setGeometry(display ? display->width() - 30 : 0, 4, 26, 26);
    imgCD->hide();
    CdBase1 = new CdBase(state, this);
    CdBase1->setObjectName(QStringLiteral("CdBase1"));
}

AudioCdPlayer::~AudioCdPlayer() { unlockDoor(); }

int AudioCdPlayer::crossfaderVolume() const { return crossfader_ > 0 ? 100 : std::abs(crossfader_ + 100); }

void AudioCdPlayer::AudioCdStarten_Click()
{
    // The window answers while the drives and the disc are read: a click meanwhile enters no second time.
    if (entering_)
        return;
    const QPointer<AudioCdPlayer> self(this);
    entering_ = true;
    enter();
    if (self)
        entering_ = false;
}

void AudioCdPlayer::enter()
{
    // There is no driver to install here: the steps about a missing setup program are left out.
    emit stopArchivePlayTiming();
    state.setAudioCdDiscId(QStringLiteral("0"));
    std::optional<WaitCursor> wait(std::in_place);
    emit captions(QStringLiteral("CD-Rom Laufwerk initialisieren ..."), QString());

    cmbCDs->clear();
    // Listing the drives looks at the device nodes and reads the images' sheets: on a worker, while the window
    // answers.
    const QPointer<AudioCdPlayer> self(this);
    auto listed = std::make_shared<audio::CdDriveList>();
    if (!waitBeside([source = state.driveSource(), listed] { *listed = source(); }) || !self)
        return;
    drives_ = *listed;
    for (size_t i = 0; i < drives_.size(); ++i)
        cmbCDs->addItem(drives_[i]->source() + QStringLiteral(": ") + drives_[i]->description(), int(i));
    if (drives_.empty()) {
        wait.reset();
        seams().dialogs->messageBox(QApplication::activeWindow(), QMessageBox::Information, QStringLiteral("Sonavi"),
                                    QStringLiteral("Kein CD-Laufwerk gefunden"), QMessageBox::Ok, QMessageBox::Ok);
        commonEnd();
        return;
    }
    cmbCDs->setCurrentIndex(0);
    drive_ = drives_.front();
    wait.reset();
    // Closing the question without an answer counts as "Nein".
    if (seams().dialogs->messageWindow(QApplication::activeWindow(), insertDiscQuestion(cmbCDs->currentText())) !=
        QLatin1String("Ja")) {
        commonEnd();
        return;
    }

    CdBase1->configure(cddbServerSetting(settings), 10000);
    CdBase1->Source = drive_->source(); // the default source: the first drive's
    if (!CdBase1->Command(QStringLiteral("Open"))) {
        if (self)
            errorEnd();
        return;
    }
    if (!CdBase1->DiscPresent()) {
        MessageWindowRequest r;
        r.title = QStringLiteral(" Achtung!");
        r.text = QStringLiteral("Keine CD im Laufwerk");
        r.captions[0] = QStringLiteral("OK");
        r.visible[1] = r.visible[2] = false;
        seams().dialogs->messageWindow(QApplication::activeWindow(), r);
        commonEnd();
        return;
    }
    state.setAudioCdDiscId(CdBase1->DiscId());
    // Drive 0's disc as "Open" read it: a drive that is not ready has no tracks (not those of an earlier disc).
    const std::optional<audio::CdToc> toc = CdBase1->discToc();
    CdBase1->Command(QStringLiteral("Close"));
    doorLocked_ = drive_->setDoorLocked(true);
    emit enteringDisplay();
    Timer8->start();
    emit captions(QStringLiteral("CD-Rom Laufwerk initialisieren"), QString());
    emit savePlaylists();
    emit startMenuEnabled(false);
    state.setAudioCdMode(true);

    state.setAudioCdTrackCount(toc ? toc->trackCount() : 0);
    QList<CdTrackRow> rows;
    for (int n = 1; n <= state.AudioCdTrackCount(); ++n)
        rows.append({unnamedTrackTitle(n), {}});
    state.setTracks(rows);
    emit captions(QStringLiteral("CD-Rom Laufwerk bereit"), QStringLiteral("ID: ") + state.AudioCdDiscId());
    CdAuslesen();
}

void AudioCdPlayer::commonEnd()
{
    CdBase1->Command(QStringLiteral("Close"));
    emit startMenuEnabled(true);
}

void AudioCdPlayer::errorEnd()
{
    // A failed start never leaves the disc locked or the display running.
    commonEnd();
    if (!state.AudioCdMode()) {
        unlockDoor();
        Timer8->stop();
    }
}

void AudioCdPlayer::CdAuslesen()
{
    if (const auto rows = readCdArchiv(settings.DataFolder, state.AudioCdDiscId(), state.AudioCdTrackCount()))
        state.setTracks(*rows);
}

CddbDisc AudioCdPlayer::cddbDisc() const
{
    return {state.AudioCdDiscId(), drive_ ? drive_->source() : QString()};
}

void AudioCdPlayer::dropStream()
{
    stream_.reset();
    state.setCdStream(0);
}

void AudioCdPlayer::PlayCdTrack(int track)
{
    if (stream_)
        audio::ChannelStop(stream_->handle());
    dropStream(); // a replaced stream is freed at once, and one still opening is let go
    if (!drive_)
        return;
    stream_ = std::make_unique<CdTrackStream>(drive_, track, audio::kCdPlay);
    connect(stream_.get(), &CdTrackStream::readError, this, [this] {
        if (state.AudioCdMode())
            CDError();
    });
    // The stream's own end signal also covers a device whose rate differs from the disc's, where the
    // heard position may stop short of the length.
    connect(stream_.get(), &CdTrackStream::ended, this, &AudioCdPlayer::trackEnd);
    trackEnded_ = false;
    pauseHeld_ = false;
    // The track plays once its open has come back; Player 2 answers meanwhile.
    connect(stream_.get(), &CdTrackStream::opened, this, [this](audio::Handle h) {
        state.setCdStream(h);
        // Paused while it opened: it stands paused at its start, started without a sound and paused at once.
        const bool paused = std::exchange(pauseHeld_, false);
        audio::ChannelSetAttributes(h, audio::kLeaveRate, paused ? 0 : crossfaderVolume(), audio::kLeavePan);
        audio::StreamPlay(h, true, 0);
        if (paused) {
            audio::ChannelPause(h);
            audio::ChannelSetAttributes(h, audio::kLeaveRate, crossfaderVolume(), audio::kLeavePan);
        }
    });
}

void AudioCdPlayer::CDError()
{
    if (stream_)
        audio::ChannelStop(stream_->handle());
    dropStream();
    emit captions(QStringLiteral("Keine CD im Laufwerk"), QString());
    state.setTracks({});
    emit positionChanged(0);
    unlockDoor();
    emit focusMainWindow();
}

void AudioCdPlayer::Timer8_Timer()
{
    // A track ends when its stream reaches its length. The rounded clock of position and length agrees
    // for less than a tick at the end of some tracks, so it cannot tell the end.
    if (streamAtEnd(state.CdStream()))
        trackEnd();
    const audio::Handle h = state.CdStream();
    if (audio::ChannelIsActive(h) == audio::kActiveStopped) {
        emit positionChanged(0);
        emit clockChanged(QStringLiteral("00:00/00:00"));
        return;
    }
    QVector<float> values(256);
    if (audio::ChannelGetData(h, values.data(), audio::kDataFft512) > 0)
        emit spectrum(values);
    const qint64 len = audio::StreamGetLength(h);
    const qint64 pos = audio::ChannelGetPosition(h);
    if (len <= 0 || pos < 0)
        return;
    emit positionChanged(int(std::nearbyint(double(pos) / double(len) * 100)));
    const QString position = Seconds2HMS(audio::ChannelBytes2Seconds(h, quint64(pos)));
    const QString length = Seconds2HMS(audio::ChannelBytes2Seconds(h, quint64(len)));
    emit clockChanged(position + QLatin1Char('/') + length);
    emit remainingChanged(Seconds2HMS(audio::ChannelBytes2Seconds(h, quint64(len - pos))));
}

void AudioCdPlayer::trackEnd()
{
    if (trackEnded_)
        return;
    trackEnded_ = true;
    if (isContinuousPlayOn(settings.windowState))
        emit nextTitleRequested();
}

void AudioCdPlayer::AudioCdBeenden_Click()
{
    unlockDoor();
    stopStream();
    WaitCursor wait;
    Timer8->stop();
    emit leavingDisplay();
    emit captions(QStringLiteral("Audio CD wird beendet ..."), QString());
    emit startMenuEnabled(true);
    state.setAudioCdMode(false);
    state.setTracks({});
    emit captions(QStringLiteral("Bereit ..."), QString());
    emit restorePlaylist();
    emit captions(QStringLiteral("Artist:"), QStringLiteral("Song:"));
}

void AudioCdPlayer::unlockDoor()
{
    if (doorLocked_ && drive_)
        drive_->setDoorLocked(false);
    doorLocked_ = false;
}

void AudioCdPlayer::stopStream()
{
    // A track still opening would start playing when its open comes back.
    if (stream_ && stream_->opening())
        dropStream();
    if (stream_)
        audio::ChannelStop(stream_->handle());
}

void AudioCdPlayer::pauseStream()
{
    if (stream_ && stream_->opening())
        pauseHeld_ = true;
    else if (stream_)
        audio::ChannelPause(stream_->handle());
}

void AudioCdPlayer::showAudioCdMode(bool on) { imgCD->setVisible(on); }

void AudioCdPlayer::switchDisplayTimer(bool on)
{
    if (!state.AudioCdMode())
        return;
    if (on)
        Timer8->start();
    else
        Timer8->stop();
}

} // namespace sonavi
