#include "platform/audio/lengthcounter.h"

#include "platform/audio/stream.h"

namespace sonavi::audio {

LengthCounter::~LengthCounter()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        if (runningStop_)
            runningStop_->store(true);
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void LengthCounter::add(const std::shared_ptr<Stream>& stream, Decoder::Counter count)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({stream, stream.get(), std::move(count), std::make_shared<std::atomic<bool>>(false)});
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void LengthCounter::cancel(const Stream* stream)
{
    std::lock_guard lock(mutex_);
    std::erase_if(jobs_, [stream](const Job& j) { return j.key == stream; });
    if (runningKey_ == stream && runningStop_)
        runningStop_->store(true);
}

void LengthCounter::hold(bool held)
{
    {
        std::lock_guard lock(mutex_);
        held_ = held;
    }
    wake_.notify_one();
}

void LengthCounter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || (!held_ && !jobs_.empty()); });
        if (quit_)
            return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        runningKey_ = job.key;
        runningStop_ = job.stop;
        lock.unlock();
        const qint64 frames = job.count(*job.stop);
        if (!job.stop->load()) {
            if (const std::shared_ptr<Stream> stream = job.stream.lock())
                stream->reader.setCountedFrames(frames);
        }
        lock.lock();
        runningKey_ = nullptr;
        runningStop_.reset();
    }
}

} // namespace sonavi::audio
