#pragma once
// What the header of a frame read from a file says. TagLib keeps a frame's header to itself; a member
// pointer taken through a derived class reads it.

#include <QtGlobal>
#include <taglib/id3v2frame.h>

namespace sonavi::platform::tags {

class FrameFlags : public TagLib::ID3v2::Frame {
public:
    static bool encrypted(const TagLib::ID3v2::Frame& frame) { return headerOf(frame)->encryption(); }
    static bool grouped(const TagLib::ID3v2::Frame& frame) { return headerOf(frame)->groupingIdentity(); }
    static bool compressed(const TagLib::ID3v2::Frame& frame) { return headerOf(frame)->compression(); }
    // Compressed or "discard when the tag is altered".
    static bool rewritten(const TagLib::ID3v2::Frame& frame)
    {
        return headerOf(frame)->compression() || headerOf(frame)->tagAlterPreservation();
    }
    // The text encoding as the frame holds it, the first byte of its fields. TagLib keeps it in an enum that
    // can't hold every byte a file gives: it is taken from the rendered frame, never through the enum.
    static int encodingByte(const TagLib::ID3v2::Frame& frame)
    {
        const TagLib::ByteVector bytes = frame.render(); // sets the frame size to that of the fields
        const unsigned int fields = headerOf(frame)->frameSize();
        return fields > 0 && fields <= bytes.size() ? quint8(bytes[bytes.size() - fields]) : 0;
    }

private:
    static Header* headerOf(const TagLib::ID3v2::Frame& frame)
    {
        const auto header = &FrameFlags::header;
        return (frame.*header)();
    }
};

} // namespace sonavi::platform::tags
