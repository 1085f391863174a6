/*
 * Plays one file at a time through the audio engine. start discards the previous stream, has the
 * decoder opened through openDecoderBeside, and builds and plays a new stream in the callback.
 * Until that callback runs handle_ is 0, and playing and progress ask the engine through it. free
 * clears both the pending open and the handle.
 */
#include "automation/terminplaystream.h"

#include "core/appinfo.h"
#include "core/seams.h"
#include "platform/audio/audio.h"
#include "platform/audio/decoder.h"

#include <algorithm>

namespace sonavi {

namespace {

class AudioTerminPlayStream final : public TerminPlayStream {
public:
    AudioTerminPlayStream(audio::DecoderOpen open, std::chrono::milliseconds deadline)
        : open_(std::move(open))
        , deadline_(deadline)
    {
    }
    ~AudioTerminPlayStream() override { free(); }

    void start(const QString& path, std::function<void(bool played)> done) override
    {
        free();
        // Each start gets a fresh receiver, so destroying it in free withdraws that one open and
        // the done kept in its callback.
        opening_ = std::make_unique<QObject>();
        audio::openDecoderBeside(
            *opening_, path,
            [this, done = std::move(done)](std::unique_ptr<audio::Decoder> decoder) {
                handle_ = audio::StreamCreateDecoder(std::move(decoder), 0);
                // When no stream was made, StreamPlay is skipped and done gets false, just as for
                // a stream that will not play.
                done(handle_ != 0 && audio::StreamPlay(handle_, false, 0));
            },
            open_, deadline_);
    }

    void free() override
    {
        opening_.reset(); // an open still on its way is dropped
        if (handle_ != 0)
            audio::StreamFree(handle_);
        // Back to 0, so that the destructor's free after an earlier one does not release the same
        // handle twice.
        handle_ = 0;
    }

    bool playing() const override
    {
        // A stalled stream still plays; only the decoder lags behind.
        const int state = audio::ChannelIsActive(handle_);
        return state == audio::kActivePlaying || state == audio::kActiveStalled;
    }

    double progress() const override
    {
        return progressPercent(audio::ChannelGetPosition(handle_), audio::StreamGetLength(handle_));
    }

private:
    audio::DecoderOpen open_;
    std::chrono::milliseconds deadline_;
    std::unique_ptr<QObject> opening_; // receives the open of the file being started
    audio::Handle handle_ = 0;
};

} // namespace

std::unique_ptr<TerminPlayStream> makeAudioTerminPlayStream(audio::DecoderOpen open, std::chrono::milliseconds deadline)
{
    return std::make_unique<AudioTerminPlayStream>(std::move(open), deadline);
}

void showCannotPlay(QWidget* parent)
{
    seams().dialogs->messageBox(parent, QMessageBox::NoIcon, programName(),
                                QStringLiteral("Kann diese Datei nicht wiedergeben!"), QMessageBox::Ok,
                                QMessageBox::Ok);
}

double progressPercent(qint64 position, qint64 length)
{
    // Keeps a zero length out of the division; a position of 30 in 120 gives 25, and 130 in 120 is
    // cut to 100.
    if (length <= 0 || position <= 0)
        return 0;
    return std::min(100.0, static_cast<double>(position) * 100.0 / static_cast<double>(length));
}

} // namespace sonavi
