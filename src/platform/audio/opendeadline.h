#pragma once

// A user's sound file opened for a caller that may wait: the library's open runs on a worker, and its
// caller waits for it at most a deadline. A window never waits: it opens through openDecoderBeside.

#include "platform/audio/openbeside.h"

#include <chrono>
#include <memory>

class QString;

namespace sonavi::audio {

// open(path) on a worker; nullptr when the file cannot be opened or its open has not answered within the
// deadline. A worker left behind ends on its own: it frees what it opened, and nobody waits for it, the
// program's end included.
std::unique_ptr<Decoder> openDecoderInTime(const QString& path, const DecoderOpen& open = openDecoder,
                                           std::chrono::milliseconds deadline = kOpenDeadline);

} // namespace sonavi::audio
