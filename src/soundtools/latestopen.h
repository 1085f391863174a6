#pragma once
// A sound tool's open of a user's file beside the window: the decoder reaches the tool queued, and a newer
// open (or a cancel) supersedes the one still on its way, whose late answer is dropped. The tool's thread
// never waits for the file; the deadline only decides when the file counts as one that will not open.

#include "platform/audio/openbeside.h"

#include <chrono>
#include <functional>
#include <memory>

class QObject;
class QString;

namespace sonavi {

class LatestOpen {
public:
    using Done = std::function<void(std::unique_ptr<audio::Decoder>)>;

    // receiver: the object whose thread gets the answers, and which holds this one; nothing arrives once
    // it is gone.
    explicit LatestOpen(QObject& receiver) : receiver_(receiver) {}

    // The open routine and its deadline (tests hand in stand-ins).
    void setOpen(audio::DecoderOpen open, std::chrono::milliseconds deadline);

    // Opens path beside the receiver; done gets the decoder, or nullptr when the file will not open in
    // time, unless a newer open or cancel() came first.
    void open(const QString& path, Done done);
    void cancel() { ++generation_; pending_ = false; }
    // An open is on its way.
    bool pending() const { return pending_; }

private:
    QObject& receiver_;
    audio::DecoderOpen open_ = audio::openDecoder;
    std::chrono::milliseconds deadline_ = audio::kOpenDeadline;
    unsigned generation_ = 0;
    bool pending_ = false;
};

} // namespace sonavi
