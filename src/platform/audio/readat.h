#pragma once

#include <QtGlobal>
#include <functional>

namespace sonavi::audio {

// Reads up to `count` bytes at `offset` into `out`; the number read.
using ReadAt = std::function<qint64(qint64 offset, char* out, qint64 count)>;

} // namespace sonavi::audio
