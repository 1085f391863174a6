#include "platform/audio/openbeside.h"

#include <QString>

namespace sonavi::audio {

void openDecoderBeside(QObject& receiver, const QString& path, std::function<void(std::unique_ptr<Decoder>)> done,
                       DecoderOpen open, std::chrono::milliseconds deadline)
{
    runBeside<std::unique_ptr<Decoder>>(
        receiver, [open = std::move(open), path] { return open(path); }, std::move(done), deadline);
}

void LatestOpen::setOpen(DecoderOpen open, std::chrono::milliseconds deadline)
{
    open_ = std::move(open);
    deadline_ = deadline;
}

void LatestOpen::open(const QString& path, Done done)
{
    const unsigned mine = ++generation_;
    pending_ = true;
    // The receiver holds this object, so an answer that reaches the receiver finds it.
    openDecoderBeside(
        receiver_, path,
        [this, mine, done = std::move(done)](std::unique_ptr<Decoder> decoder) {
            if (mine != generation_)
                return; // superseded: the late decoder goes here
            pending_ = false;
            done(std::move(decoder));
        },
        open_, deadline_);
}

} // namespace sonavi::audio
