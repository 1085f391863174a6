#pragma once

// A user's sound file opened beside the window (runBeside): the decoder reaches a receiver queued, or nullptr
// when the file cannot be opened in time.
//
//   audio::openDecoderBeside(*this, path, [this](std::unique_ptr<audio::Decoder> decoder) {
//       if (decoder) stream_ = audio::StreamCreateDecoder(std::move(decoder), 0); ... });
//
// The deadline only decides when a file counts as one that will not open; the receiver's thread never waits.

#include "core/besidework.h"
#include "platform/audio/decoder.h"

#include <chrono>
#include <functional>
#include <memory>

class QString;

namespace sonavi::audio {

inline constexpr std::chrono::milliseconds kOpenDeadline{5000};

// How a user's sound file is opened (openDecoder; tests hand in stand-ins).
using DecoderOpen = std::function<std::unique_ptr<Decoder>(const QString& path)>;

void openDecoderBeside(QObject& receiver, const QString& path, std::function<void(std::unique_ptr<Decoder>)> done,
                       DecoderOpen open = openDecoder, std::chrono::milliseconds deadline = kOpenDeadline);

// The opens of one tool: a newer open (or a cancel) supersedes the one still on its way, whose late answer is
// dropped.
class LatestOpen {
public:
    using Done = std::function<void(std::unique_ptr<Decoder>)>;

    // receiver: the object whose thread gets the answers, and which holds this one; nothing arrives once
    // it is gone.
    explicit LatestOpen(QObject& receiver) : receiver_(receiver) {}

    // The open routine and its deadline (tests hand in stand-ins).
    void setOpen(DecoderOpen open, std::chrono::milliseconds deadline);

    // Opens path beside the receiver; done gets the decoder, or nullptr when the file will not open in
    // time, unless a newer open or cancel() came first.
    void open(const QString& path, Done done);
    void cancel()
    {
        ++generation_;
        pending_ = false;
    }
    // An open is on its way.
    bool pending() const { return pending_; }

private:
    QObject& receiver_;
    DecoderOpen open_ = openDecoder;
    std::chrono::milliseconds deadline_ = kOpenDeadline;
    unsigned generation_ = 0;
    bool pending_ = false;
};

} // namespace sonavi::audio
