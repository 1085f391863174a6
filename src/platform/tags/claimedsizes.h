#pragma once
// Walks of the headers in which a file claims sizes, made before TagLib reads by them. TagLib reads what
// a header claims, up to the file's length, in steps as small as the header allows; a crafted header makes it
// read a large file whole or walk it four bytes at a time. Each walk reads only the heads of what it walks,
// and lets the file through when what it claims lies within the file and within what real files hold.
// Each leaves the stream's position at the start.

#include <QtGlobal>

namespace TagLib { class IOStream; }

namespace sonavi::platform::tags {

// A FLAC file holds a handful of metadata blocks (stream information, seek table, comment, pictures,
// padding); a block is at most 16 MiB by its 24-bit size, and a few large pictures fit in the total.
constexpr int kMaxFlacBlocks = 1024;
constexpr qint64 kMaxFlacMetadata = qint64(64) << 20;
// An APE tag is a few kilobytes; a cover picture in it keeps far below this.
constexpr qint64 kMaxApeTag = qint64(16) << 20;
// Text values of one APE tag: TagLib makes a text of each.
constexpr int kMaxApeTextValues = 4096;
// The Vorbis comment packet of an Ogg file may hold a cover picture (base64 text): as large as the
// largest FLAC picture block, once encoded.
constexpr qint64 kMaxOggCommentPacket = qint64(16) << 20;
constexpr int kMaxOggHeaderPages = 8192;

// The ASF header's objects lie within it, and the header within the file, with the two objects TagLib
// can't do without among them.
bool asfHeaderHolds(TagLib::IOStream& stream);
// The metadata blocks behind the "fLaC" mark at marker end within the file, with audio behind them, and
// TagLib's walk of the Vorbis comment's fields never turning back.
bool flacBlocksHold(TagLib::IOStream& stream, qint64 marker);
// The APE tag where TagLib looks for one (at the end, or before an ID3v1 tag), if any, within the limit, and
// TagLib's walk of its items ends. A footer TagLib would not read by (a size past the file) is no tag.
bool apeTagHolds(TagLib::IOStream& stream);
// An Ogg file starts with a Vorbis stream's first page, and its comment packet ends within the limits, the
// walk of its fields never turning back.
bool oggVorbisHeadersHold(TagLib::IOStream& stream);

} // namespace sonavi::platform::tags
