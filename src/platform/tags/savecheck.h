#pragma once
// What a save does besides writing: it refuses files whose ID3v2 tag TagLib would write back in the wrong
// place, makes every ID3v2 frame one that TagLib renders faithfully, and compares the values it meant to
// write with those the saved file gives back.

#include <QStringList>

namespace TagLib::MPEG { class File; }

namespace sonavi::platform::tags {

class TagFile;

// True when the file holds an ID3v2 tag but does not begin with it (TagLib finds such a tag further on
// and would save over it there).
bool id3v2TagAwayFromStart(const TagFile& file);

// Before the tag is rendered, for the frames that go through TagLib (those an edit touched, or all when the
// save changes the tag's version; id3v2_keep.h keeps the others as they came): compressed and "discard
// when altered" frames are replaced by fresh copies without those flags, an encrypted frame that could not
// be kept byte for byte is dropped, and an unknown text-encoding byte becomes UTF-16, which every version
// holds.
void prepareId3v2ForSave(TagLib::MPEG::File& file);

// The values of every tag of the file in a fixed order, to compare a file in memory with its saved form.
QStringList tagValues(const TagFile& file);

} // namespace sonavi::platform::tags
