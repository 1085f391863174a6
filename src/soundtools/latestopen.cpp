#include "soundtools/latestopen.h"

#include <QObject>
#include <QString>

namespace sonavi {

void LatestOpen::setOpen(audio::DecoderOpen open, std::chrono::milliseconds deadline)
{
    open_ = std::move(open);
    deadline_ = deadline;
}

void LatestOpen::open(const QString& path, Done done)
{
    const unsigned mine = ++generation_;
    pending_ = true;
    // The receiver holds this object, so an answer that reaches the receiver finds it.
    audio::openDecoderBeside(
        receiver_, path,
        [this, mine, done = std::move(done)](std::unique_ptr<audio::Decoder> decoder) {
            if (mine != generation_)
                return; // superseded: the late decoder goes here
            pending_ = false;
            done(std::move(decoder));
        },
        open_, deadline_);
}

} // namespace sonavi
