#pragma once

// MPEG audio (layers I to III) through libmpg123, which decodes to the stream's real end: a file without a
// frame count in its first frame (VBR without a Xing header) is longer than its first frame suggests.

#include "platform/audio/decoder.h"

class QByteArray;

namespace sonavi::audio {

// The MPEG audio of the file from byte `base` on; nullptr when libmpg123 finds no frames there. The length
// is counted over the frames' headers at once, or, for a large file (for a deck, `toPlay`, one of more than a
// megabyte), the open reads the start only: the length is the one a Xing, Info or VBRI header states, else an
// estimate from the first frames; counter() settles it and makes the seeks exact.
std::unique_ptr<Decoder> openMpeg(const QByteArray& path, qint64 base, bool toPlay);

} // namespace sonavi::audio
