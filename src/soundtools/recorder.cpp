/*
 * Records from the sound card through lame into an MP3 file and opens the result for preview.
 * load() prepares the device and the mixer; record() then starts lame, and a timer passes captured
 * samples to its input. Stopping closes that input and leaves the state at Finishing. When lame
 * ends, encoderEnded() judges whether the take is whole, takeFinished() learns what became of the
 * file, and recordingEnded() goes back to Idle with a preview or an error. record() does nothing
 * while Finishing, so a new take waits until the last one is settled.
 */
#include "soundtools/recorder.h"

#include "core/leftovernote.h"
#include "core/program.h"
#include "core/rounding.h"
#include "core/seams.h"
#include "core/workingfiles.h"
#include "core/writeerror.h"
#include "core/writewholefile.h"
#include "soundtools/lamefile.h"
#include "platform/audio/capture.h"
#include "platform/mixer/simplemixer.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtEndian>

namespace sonavi {

namespace recorder {
constexpr int kRate = 44100;
constexpr int kFeedMs = 50;
constexpr qint64 kMaxPendingBytes = 4 << 20; // about 24 s of sound
} // namespace recorder

QString recordTimeText(double seconds)
{
    // 2.5 gives 00:02 and 3.5 gives 00:04. Minutes do not roll over into hours: 6000 seconds read
    // 100:00.
    const qint64 s = roundHalfEven(seconds);
    if (s < 0)
        return QStringLiteral("00:00");
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QByteArray recordWavHeader()
{
    QByteArray header;
    const auto u32 = [&header](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        header.append(b, 4);
    };
    const auto u16 = [&header](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        header.append(b, 2);
    };
    // The length is not known while recording: the largest sizes, read until the input ends.
    header.append("RIFF");
    u32(0xFFFFFFFFu);
    header.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(2);
    u32(recorder::kRate);
    // Bytes per second: a frame is two channels of two bytes, so 44100 × 4 = 176400.
    u32(recorder::kRate * 4);
    u16(4);
    u16(16);
    header.append("data");
    // 36 bytes lie between the RIFF size field and the samples: 4 for WAVE, 24 for the fmt chunk
    // and 8 for this chunk's head. Taking them off keeps the two sizes consistent.
    u32(0xFFFFFFFFu - 36);
    return header;
}

QStringList recordLameArguments(const QString& target)
{
    // lame would take the header's open length for the take's and tag it as 2^32-1 ms; and it writes a UTF-16
    // comment without the byte-order mark of its empty description, which other readers skip. The tags are
    // plain ASCII, so Latin-1 holds them as they are.
    return {QStringLiteral("--alt-preset"), QStringLiteral("standard"), QStringLiteral("--ignorelength"),
            QStringLiteral("--id3v2-latin1"), QStringLiteral("--tt"), QStringLiteral("Titel"),
            QStringLiteral("--ta"), QStringLiteral("Artist"), QStringLiteral("--tc"), QStringLiteral("Mitschnitt"),
            QStringLiteral("-"), target};
}

bool copyRecording(const QString& source, const QString& target)
{
    return !target.isEmpty() && copyWholeFile(source, target);
}

Recorder::Recorder(QString recordingFile, QObject* parent, RecorderDevices devices)
    : QObject(parent),
      file_(std::move(recordingFile)),
      recording_(std::make_unique<audio::Recording>(std::move(devices.capture))),
      givenMixer_(std::move(devices.mixer)), feed_(std::make_unique<QTimer>())
{
    feed_->setInterval(recorder::kFeedMs);
    connect(feed_.get(), &QTimer::timeout, this, &Recorder::feedEncoder);
}

// Closing finishes a recording: lame gets the rest of the samples and writes temp.mp3 on its own.
Recorder::~Recorder()
{
    // This must come before recording_ is freed, since stopping still takes the last samples from
    // it.
    if (recording())
        stopRecording();
    audio::StreamFree(preview_);
    recording_->free();
    if (mixer_)
        mixer_->close();
}

bool Recorder::load()
{
    if (!recording_->init())
        return false;
    mixer_ = givenMixer_ ? givenMixer_ : platform::makeSystemMixer();
    inputs_.clear();
    inputIndex_ = -1;
    // A mixer that does not open leaves the input list empty, yet load() succeeds, as only the
    // recording device is required.
    if (mixer_->open()) {
        for (const std::string& name : mixer_->captureInputs()) {
            inputs_.append(QString::fromStdString(name));
            const int i = int(inputs_.size()) - 1;
            if (mixer_->captureOn(name).value_or(false)) {
                // Choosing it switches the ones listed before it off: the last input that is on wins.
                chooseInput(i);
                // chooseInput() returns at once while no input is chosen, so the first input found
                // on is only noted here and the mixer stays untouched. With inputs 0 and 2 on, the
                // pass for 2 switches 0 off.
                inputIndex_ = i;
            }
        }
    }
    // Without a chosen input the index is -1, which setInput() refuses, so nothing is set.
    setLevel(100);
    return true;
}

std::optional<int> Recorder::inputSetting(int index) const
{
    if (index < 0 || index >= inputs_.size() || !mixer_)
        return std::nullopt;
    const std::string name = inputs_[index].toStdString();
    const std::optional<bool> on = mixer_->captureOn(name);
    if (!on)
        return std::nullopt;
    // The level sits in the low 16 bits and kInputOff is added for an input that is off: level 70,
    // switched off, reads 0x10046. kInputOn is not reported.
    return mixer_->captureLevel(name).value_or(0) | (*on ? 0 : kInputOff);
}

bool Recorder::setInput(int index, int flags)
{
    if (index < 0 || index >= inputs_.size() || !mixer_)
        return false;
    const std::string name = inputs_[index].toStdString();
    // Only the first matching flag acts, in the order level, on, off: a level combined with
    // kInputOn sets the level alone.
    if (flags & kInputLevel)
        return mixer_->setCaptureLevel(name, flags & 0xFFFF);
    if (flags & kInputOn)
        return mixer_->setCaptureOn(name, true);
    if (flags & kInputOff)
        return mixer_->setCaptureOn(name, false);
    return false;
}

void Recorder::allInputsOffThenOn(int chosen)
{
    // This switches the chosen input off too, so switching it on has to come last.
    for (int i = 0; i < inputs_.size(); ++i)
        setInput(i, kInputOff);
    setInput(chosen, kInputOn);
}

void Recorder::chooseInput(int listIndex)
{
    // Has no effect until load() or record() has set a first input.
    if (inputIndex_ < 0)
        return;
    inputIndex_ = listIndex;
    allInputsOffThenOn(listIndex);
}

void Recorder::setLevel(int percent) { setInput(inputIndex_, kInputLevel | std::clamp(percent, 0, 100)); }

std::optional<int> Recorder::inputLevel() const
{
    const std::optional<int> setting = inputSetting(inputIndex_);
    return setting ? std::optional<int>(*setting & 0xFFFF) : std::nullopt;
}

void Recorder::record(int listIndex)
{
    if (state_ == State::Finishing)
        return; // the last recording is still being written
    if (recording()) {
        stopRecording();
        return;
    }
    // The old preview goes before anything is tried, so it is gone even if the start then fails.
    releasePreview();
    const QString lame = findHelperProgram(QStringLiteral("lame"));
    if (!recording_->start(recorder::kRate, true)) {
        emit startFailed(QStringLiteral("Fehler: Das PC-System ist für die Aufnahme nicht geeignet"));
    } else if (lame.isEmpty()) {
        recording_->stop();
        emit startFailed(QStringLiteral("Couldn't start encoding...\r\nMake sure OGGENC.EXE (if encoding to OGG) is "
                                        "in the same\r\ndirecory as this RECTEST, or LAME.EXE (if encoding to MP3)."));
    } else {
        // lame writes a working file beside the recording file, which takes its place only as a whole take: a failed
        // or cut recording leaves the take before it as it was.
        auto note = std::make_shared<LeftoverNote>(workingFilesNoteFolder());
        // Cleared so that an older error is not reported as the reason; EIO stands in when the
        // failure sets none.
        errno = 0;
        const QString working = createWorkingFile(file_, *note);
        if (working.isEmpty()) {
            const QString folder = QFileInfo(file_).absolutePath();
            recording_->stop();
            emit startFailed(QStringLiteral("Die Aufnahme kann nicht beginnen: Im Ordner \"%1\" kann keine Datei "
                                            "angelegt werden: %2.")
                                 .arg(folder, createErrorText(errno ? errno : EIO, folder)));
        } else {
            ChildProcess* encoder = seams().processes->start(lame, recordLameArguments(working));
            encoder_ = encoder;
            const QPointer<Recorder> self(this);
            // The callbacks hold a QPointer because lame can outlive the recorder. With the
            // recorder gone the take counts as whole, since the destructor has already passed on
            // the rest and closed the input.
            finishWhenLameEnds(
                *encoder, working, file_, note, [self] { return !self || self->encoderEnded(); },
                [self](const LameEnd& end) {
                    if (self)
                        self->takeFinished(end);
                },
                // Every end of the program keeps the take, as closing the window does.
                [self] {
                    // Does nothing if the take was stopped before. The yes that follows makes the
                    // program's end wait for lame, at most kLameFinishAtTheEnd.
                    if (self)
                        self->stopRecording();
                    return true;
                });
            // The header must be the first thing lame reads; samples follow only from
            // feedEncoder(), whose timer starts below.
            encoder->writeInput(recordWavHeader());
            recording_->resume();
            state_ = State::Recording;
            feed_->start();
            emit recordingStarted();
        }
    }
    // Reached after a failed start as well, so the list's choice applies either way. It sets
    // inputIndex_ itself because chooseInput() would refuse while no input is chosen.
    if (listIndex >= 0 && listIndex < inputs_.size()) {
        inputIndex_ = listIndex;
        allInputsOffThenOn(listIndex);
    }
}

void Recorder::feedEncoder()
{
    // Holds samples back only while recording; the last call, made when stopping, passes on
    // everything.
    if (encoder_ && encoder_->inputPending() > recorder::kMaxPendingBytes && recording())
        return;
    const QByteArray samples = recording_->take();
    if (encoder_ && !samples.isEmpty())
        encoder_->writeInput(samples);
}

void Recorder::stopRecording()
{
    if (!recording())
        return;
    recording_->stop();
    feed_->stop();
    // Must be set before feedEncoder(), whose limit on pending input would otherwise hold the last
    // samples back.
    state_ = State::Finishing;
    feedEncoder(); // the rest, whatever lame still has to take
    // The end of input lets lame finish, and the rest follows from its end. Without a process no
    // such end would come, so the failure is reported here.
    if (encoder_)
        encoder_->closeInput();
    else
        recordingEnded(0, QString(), -1);
}

bool Recorder::encoderEnded()
{
    encoder_ = nullptr;
    // Read before state_ changes below, as recording() depends on it.
    const bool cut = recording(); // lame went away in the middle of a recording
    if (cut) {
        recording_->stop();
        feed_->stop();
    }
    state_ = State::Finishing; // until lame's file has taken the recording file's place or gone
    // A cut take answers false, so finishWhenLameEnds() drops the working file even when lame's
    // exit code is 0.
    return !cut;
}

void Recorder::takeFinished(const LameEnd& end)
{
    if (end.placed) {
        // The state stays Finishing until this answer arrives. If no stream comes of it,
        // recordingEnded() reports a failure with exit code 0, although the file is in place.
        previewOpen_.open(file_, [this, errorText = end.errorText](std::unique_ptr<audio::Decoder> decoder) {
            recordingEnded(audio::StreamCreateDecoder(std::move(decoder), 0), errorText, 0);
        });
        return;
    }
    const QString lamesWords = end.errorText.isEmpty() ? QString() : QStringLiteral("\n") + end.errorText;
    QString said = end.errorText;
    // A known reason comes first. Without one, exit code 0 can only mean a cut take, and any other
    // code leaves lame's own words to explain it.
    if (!end.why.isEmpty())
        said = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2.").arg(file_, end.why) + lamesWords;
    else if (end.exitCode == 0) // lame ended well, but in the middle of the recording
        said = QStringLiteral("lame hat vor dem Ende der Aufnahme aufgehört.") + lamesWords;
    recordingEnded(0, said, end.exitCode);
}

void Recorder::recordingEnded(audio::Handle preview, const QString& errorText, int exitCode)
{
    // Idle before the signals go out, so a directly connected slot already sees the recorder ready
    // for a new take.
    state_ = State::Idle;
    preview_ = preview;
    if (preview_) {
        emit recordingFinished(true);
        return;
    }
    QString text = QStringLiteral("Die Aufnahme konnte nicht als MP3-Datei geschrieben werden.");
    if (!errorText.isEmpty())
        text += QStringLiteral("\n") + errorText;
    emit encoderFailed(text, exitCode);
    emit recordingFinished(false);
}

void Recorder::setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline)
{
    previewOpen_.setOpen(open, deadline);
}

double Recorder::seconds() const { return recording_->bytesToSeconds(recording_->position()); }

qint32 Recorder::level() const { return recording() ? recording_->level() : -1; }

void Recorder::releasePreview()
{
    if (!preview_)
        return;
    audio::StreamFree(preview_);
    preview_ = 0;
    emit previewReleased();
}

bool Recorder::playPreview() { return audio::StreamPlay(preview_, true, 0); }

void Recorder::stopPreview() { audio::ChannelStop(preview_); }

std::optional<int> Recorder::previewProgress() const
{
    if (!preview_ || audio::ChannelIsActive(preview_) == audio::kActiveStopped)
        return std::nullopt;
    const qint64 length = audio::StreamGetLength(preview_);
    const qint64 position = audio::ChannelGetPosition(preview_);
    // An unknown length or position reads as 0, which also avoids dividing by zero.
    if (length <= 0 || position < 0)
        return 0;
    // Cut down, not rounded: byte 999 of 1000 gives 99, so 100 appears only at the very end.
    return int(double(position) / double(length) * 100.0);
}

} // namespace sonavi
