#pragma once

// The one way into libsndfile. It loops for ever on some chunk lists (a size that runs backwards, or past
// 4 GiB, sends it round the same chunks), so it sees only the containers whose whole chunk list is walked
// here first, the way libsndfile reads it, and the streams it hands on to decoders that walk their own:
//  - walked: RIFF, RIFX and RF64 WAVE (with every LIST's sub-chunks), IFF FORM AIFF, AIFC, 8SVX and 16SV;
//  - handed on whole: FLAC ("fLaC", through libFLAC), Ogg ("OggS", through libogg and its codecs) and MPEG
//    audio (a frame header, through libmpg123); here only their start is checked, as libsndfile knows them;
//  - refused: an Ogg file whose first stream is Vorbis (libvorbisfile reads those), and every other start of a
//    file (Wave64, CAF, AU, VOC and the rest of libsndfile's formats).
// Any of them may follow ID3v2 tags, which libsndfile skips.

#include "platform/audio/readat.h"

namespace sonavi::audio {

// How much of a file of `size` bytes libsndfile may read; -1: none of it. In a walked container each chunk
// must move forward and end inside the file (a sound chunk may run past the end: the file was cut short).
// When one does not, the file is read up to the end of the last sound chunk before it, and not at all when
// there is none. A walked file that holds together, and a handed-on one, is read whole (`size`).
qint64 sndfileDoor(const ReadAt& read, qint64 size);

} // namespace sonavi::audio
