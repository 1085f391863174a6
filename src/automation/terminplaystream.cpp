#include "automation/terminplaystream.h"

#include "core/appinfo.h"
#include "core/seams.h"
#include "platform/audio/audio.h"

#include <algorithm>

namespace sonavi {

namespace {

class AudioTerminPlayStream final : public TerminPlayStream {
public:
    ~AudioTerminPlayStream() override { free(); }

    bool start(const QString& path) override
    {
        free();
        handle_ = audio::StreamCreateFile(false, path, 0, 0, 0);
        return handle_ != 0 && audio::StreamPlay(handle_, false, 0);
    }

    void free() override
    {
        if (handle_ != 0)
            audio::StreamFree(handle_);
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
    audio::Handle handle_ = 0;
};

} // namespace

std::unique_ptr<TerminPlayStream> makeAudioTerminPlayStream() { return std::make_unique<AudioTerminPlayStream>(); }

void showCannotPlay(QWidget* parent)
{
    seams().dialogs->messageBox(parent, QMessageBox::NoIcon, programName(),
                                QStringLiteral("Kann diese Datei nicht wiedergeben!"), QMessageBox::Ok,
                                QMessageBox::Ok);
}

double progressPercent(qint64 position, qint64 length)
{
    if (length <= 0 || position <= 0)
        return 0;
    return std::min(100.0, static_cast<double>(position) * 100.0 / static_cast<double>(length));
}

} // namespace sonavi
