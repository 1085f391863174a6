#pragma once
// ID3v2 frames with the grouping or the encryption flag, and compressed ones whose data is no zlib stream. TagLib
// reads the group byte as the start of the fields (a text comes out as garbage) and writes every frame without its
// flags (an encrypted one would turn into garbage, one it cannot inflate into an empty frame). Such frames are set
// right when the file is read: a grouped frame is read without its group byte and written back without it, its
// contents intact; an encrypted frame or one that cannot be inflated, which nothing here can read, is kept byte for
// byte.

#include <QByteArray>
#include <vector>

namespace TagLib::MPEG { class File; }
namespace TagLib::ID3v2 { class Frame; }

namespace sonavi::platform::tags {

// One frame of a tag as it stands in the file: its header fields and the bytes after the header.
struct RawId3v2Frame {
    QByteArray id;
    quint8 status = 0;
    quint8 format = 0;
    QByteArray payload;
    qsizetype offset = 0; // of the frame header in the tag, where the tag is not unsynchronised as a whole
    // The bytes payload points into when it is a part of the tag that was read: a picture of many MB is
    // not copied for each frame, and the bytes live as long as the frame does.
    QByteArray source;
};

// The frames of a version 2.2, 2.3 or 2.4 tag (its 10-byte header first); what does not hold ends the list, and
// whole (where given) tells whether only padding followed. Their payloads share the bytes of tag. A 2.4 tag
// unsynchronised as a whole gives its frames their own unsynchronisation flag.
std::vector<RawId3v2Frame> rawId3v2Frames(const QByteArray& tag, bool* whole = nullptr);

// The ID3v2 tag at the start of the file, header included; empty without one.
QByteArray leadingId3v2Tag(TagLib::MPEG::File& file);

// A frame of the tag TagLib wrote at the start of a file, its payload left in the file.
struct WrittenId3v2Frame {
    QByteArray id;
    quint8 status = 0;
    quint8 format = 0;
    qint64 payloadAt = 0; // in the file
    qint64 size = 0;
};
struct WrittenId3v2Tag {
    int version = 0; // 0: no tag
    std::vector<WrittenId3v2Frame> frames;
};
// Its frame headers, read one by one: TagLib writes neither an extended header nor unsynchronised data.
WrittenId3v2Tag writtenId3v2Tag(TagLib::MPEG::File& file);

// A frame of a version 2.<version> tag as that version writes it (a 2.4 frame's unsynchronisation undone), to
// compare frames byte for byte.
RawId3v2Frame plainId3v2Frame(const RawId3v2Frame& raw, int version);

// Whether the data length a frame gives for its fields is theirs: shorter than its data, or reaching past its frame,
// it is damaged (TagLib would cut the frame or read its neighbour into it). True for a frame without one.
bool dataLengthHolds(const RawId3v2Frame& raw, int version);

// A frame that TagLib writes back as raw came, in a tag of the same version; text is what it reads as.
TagLib::ID3v2::Frame* keptId3v2Frame(const RawId3v2Frame& raw, int version, const QByteArray& text = {});
// True for such a frame and for a frame kept when the file was read because nothing here can read it.
bool isKeptFrame(const TagLib::ID3v2::Frame& frame);
// Whether a tag of version 2.<version> holds the frames of the tag that were kept as they came: 2.3 needs the
// plain size of a compressed frame, which 2.4 may leave out, and 2.4 writes it in 28 bits.
bool keptId3v2FramesFit(TagLib::MPEG::File& file, int version);

// Replaces the frames TagLib cannot read or write back as they came (see above); the order of the frames
// stays.
void keepFlaggedId3v2Frames(TagLib::MPEG::File& file);

// Before TagLib writes the ID3v2 tag of file: the kept frames go under an id of their own.
void hideKeptId3v2Frames(TagLib::MPEG::File& file);
// After TagLib wrote it (or failed to): gives the kept frames their ids and flags back.
void restoreKeptId3v2Frames(TagLib::MPEG::File& file);

// The value a save check compares for a kept frame; empty for any other frame.
QByteArray keptFrameValue(const TagLib::ID3v2::Frame& frame);

} // namespace sonavi::platform::tags
