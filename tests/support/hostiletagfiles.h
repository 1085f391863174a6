#pragma once
// Files whose headers claim more than a real file holds, made at test time (sparse where they are large):
// the shapes that made the tag reading read or walk a file without bound.

#include <QByteArray>
#include <QString>

namespace sonavi::test {

// A valid FLAC file of a 3-second tone whose stream information is followed by `blocks` empty PADDING
// blocks of 4 bytes each: 10 million make 40 MB, 2 million 8 MB.
bool writeFlacWithEmptyPadding(const QString& path, qint64 blocks);

// A valid FLAC file whose Vorbis comment holds a 1 MB picture field and, behind it, a field whose length
// carries a 32-bit position past 4 GiB back onto the picture, as often as the field count allows.
bool writeFlacWithWrappingCommentField(const QString& path);

// A 3-second MP3 whose APE tag footer, at the end of a sparse file of `size` bytes, claims all behind the
// sound as its tag (100 MiB in the reported file).
bool writeMp3WithApeClaimingTheRest(const QString& path, qint64 size);

// A 3-second MP3 at 128 kbit/s without a Xing or Info frame, its ID3v2 title "Nullen", followed by zeros to
// `size` bytes (sparse), as a preallocated or half-downloaded file holds them.
bool writeMp3WithZeroTail(const QString& path, qint64 size);
// `head`, then zeros (sparse) and `tail` at the end of a file of `size` bytes: the bytes of a damaged stream before
// a preallocated or half-downloaded file's zeros and its tags.
bool writeWithZeroTail(const QString& path, const QByteArray& head, qint64 size, const QByteArray& tail);
// Whether a file made longer in folder takes no room for its new bytes: only then may a file of 64 GiB be made.
bool sparseFilesWork(const QString& folder);

// An Ogg file whose comment packet (the second one) continues over `bytes` bytes of pages, zeros between
// the page heads left sparse: an Opus file with a long OpusTags packet (50 MB in the reported file), or
// an Ogg Vorbis file with a long Vorbis comment.
enum class OggCodec { Opus, Vorbis };
bool writeOggWithLongCommentPacket(const QString& path, OggCodec codec, qint64 bytes);

} // namespace sonavi::test
