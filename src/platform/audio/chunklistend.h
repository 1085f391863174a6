#pragma once

// libsndfile walks a WAV's or an AIFF's chunk list with 32-bit sums: a size that runs backwards, or past
// 4 GiB, sends it round the same chunks for ever. Every file is walked here first, the way libsndfile reads
// it, and only what holds together is handed on.

#include <QtGlobal>
#include <functional>

namespace sonavi::audio {

// Reads up to `count` bytes at `offset` into `out`; the number read.
using ReadAt = std::function<qint64(qint64 offset, char* out, qint64 count)>;

// How much of a file of `size` bytes libsndfile may read. RIFF, RIFX and RF64 (with every LIST's sub-chunks)
// and AIFF/AIFC files (after any ID3v2 tags in front, as libsndfile skips them) are walked: each chunk and
// sub-chunk must move forward and end inside the file (a sound chunk may run past the end: the file was cut
// short). When one does not, the file is read up to the end of the last sound chunk before it, and not at all
// (-1) when there is none. Any other file, and one that holds together, is read whole (`size`).
qint64 chunkListEnd(const ReadAt& read, qint64 size);

} // namespace sonavi::audio
