#pragma once
// A save changes the ID3v2 frames that edits touched and no other: every frame the file held that no edit
// touched is written back byte for byte, in its place, or the save is refused. TagLib would render such a
// frame anew (an unknown text encoding as UTF-16, a compressed frame plain, a frame of the other version
// converted) or drop it.

#include "platform/tags/errors.h"
#include "platform/tags/id3v2_flagged.h"

#include <memory>
#include <taglib/tbytevector.h>
#include <taglib/tstring.h>
#include <vector>

namespace TagLib::MPEG { class File; }

namespace sonavi::platform::tags {

// What tells an edited frame from one as it was read. The rendered bytes alone do not: TagLib renders no
// text under an encoding byte it does not know, whatever the text. A picture is held apart, shared with the
// frame: its bytes are compared, never copied.
struct Id3v2Fingerprint {
    TagLib::ByteVector rendered;
    TagLib::ByteVector picture;
    TagLib::String text;
};

// The ID3v2 tag as the file held it when it was opened for a save, and TagLib's frames of it.
struct Id3v2Original {
    int version = 0; // 0: no tag at the start of the file
    bool whole = true;
    // TagLib read every frame the walk found: it stops at a frame it cannot read (a size of 0, an id that is
    // none) and reads none behind it. A save into another version keeps only what TagLib read.
    bool allRead = true;
    std::vector<RawId3v2Frame> raw;
    struct Seen {
        TagLib::ID3v2::Frame* frame;
        Id3v2Fingerprint fingerprint; // as read
        qsizetype raw; // index into raw, -1 when the file's frames hold none for it
    };
    std::vector<Seen> frames; // of a 2.2 tag: its TIPL frames
    std::vector<qsizetype> untouched; // the raw frames to come back, set before the tag is rendered
    bool done = false;                // they are in the tag (a version 2.2 tag is converted whole)
};

// Taken before any edit.
std::unique_ptr<Id3v2Original> recordId3v2Original(TagLib::MPEG::File& file);

// Before the tag is rendered: the untouched frames go back into the tag as the file held them. A tag of a
// version we don't know, or whose frames don't hold to its end, can't be written back: the reason, None when
// the save may go on. version asks for 2.3 or 2.4 (0: the tag's own); a save into another version converts
// every frame, nothing is kept, and is refused where TagLib did not read them all or where the other version has no
// place for what a frame kept as it came says of itself.
TagError keepUntouchedId3v2Frames(TagLib::MPEG::File& file, Id3v2Original& original, int version);

// A 2.2 tag's involved people (IPL), which TagLib reads as 2.4's TIPL, as read: such a frame makes no 2.4 tag,
// it is saved as 2.3's IPLS.
bool version22PeopleAsRead(const Id3v2Original& original, TagLib::ID3v2::Frame& frame);

// After the tag is written: whether every untouched frame is there byte for byte, in its order.
bool untouchedId3v2FramesWritten(TagLib::MPEG::File& file, const Id3v2Original& original);

} // namespace sonavi::platform::tags
