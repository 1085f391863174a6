#pragma once

// The one way in for a user's sound file: the library's open runs on a worker, and its caller (the window,
// most of the time) waits for it at most a deadline. A malformed file on which a library spins then costs
// a worker, never the window.

#include "platform/audio/decoder.h"

#include <chrono>
#include <functional>
#include <memory>

class QString;

namespace sonavi::audio {

inline constexpr std::chrono::milliseconds kOpenDeadline{5000};

// openDecoder on a worker; nullptr when the file cannot be opened or its open has not answered within the
// deadline. A worker left behind ends on its own: it frees what it opened, and nobody waits for it, the
// program's end included.
std::unique_ptr<Decoder> openDecoderInTime(const QString& path);

// What runs on the worker, and how long it is waited for: tests put in a reader that stands still and a
// short deadline. An empty open puts openDecoder back.
using DecoderOpen = std::function<std::unique_ptr<Decoder>(const QString& path)>;
void setDecoderOpen(DecoderOpen open, std::chrono::milliseconds deadline = kOpenDeadline);

} // namespace sonavi::audio
