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

// Frames TagLib cannot write back as they came are replaced before the edits: compressed and "discard
// when altered" frames by fresh copies without those flags. Encrypted frames were kept byte for byte when
// the file was read (id3v2_flagged.h); one that could not be is dropped.
// Frames with an unknown text-encoding byte are set to UTF-16, which every version holds.
void prepareId3v2ForSave(TagLib::MPEG::File& file);

// The values of every tag of the file in a fixed order, to compare a file in memory with its saved form.
QStringList tagValues(const TagFile& file);

} // namespace sonavi::platform::tags
