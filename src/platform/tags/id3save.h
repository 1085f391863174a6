#pragma once
// The ID3v1 and ID3v2 edits made for a file, saved together: one copy of the file and one rename, so that
// the file holds both old tags or both new ones whatever stops the save.

#include "platform/tags/errors.h"

#include <QString>

namespace sonavi::platform::tags {

class TagSession;

struct Id3SaveErrors {
    TagError id3v1 = TagError::None;
    TagError id3v2 = TagError::None;
};

Id3SaveErrors saveId3Tags(TagSession& s, const QString& path);

} // namespace sonavi::platform::tags
