#pragma once

// The way into libvorbisfile. Where an Ogg page is broken it searches for the next one byte by byte and
// checks every page header it finds there over the whole length the header claims: a file of fake headers
// keeps it at that for hours. So it sees only the pages walked here first, each whole and with its
// checksum right, and of a chain of streams only the links that hold Vorbis (a chain may go on with Opus,
// which libvorbisfile refuses as a whole).

#include "platform/audio/readat.h"

namespace sonavi::audio {

// How much of an Ogg file of `size` bytes libvorbisfile may read: the pages from its start up to the first
// broken one, or up to the first link without a Vorbis stream; 0 when the first link has none.
qint64 oggVorbisDoor(const ReadAt& read, qint64 size);

} // namespace sonavi::audio
