#include "platform/tags/id3save.h"

#include "platform/tags/id3v1.h"
#include "platform/tags/id3v2_access.h"
#include "platform/tags/tagsession.h"

namespace sonavi::platform::tags {

Id3SaveErrors saveId3Tags(TagSession& s, const QString& path)
{
    // ID3v2 first: its tag opens the file, so the copy takes its new size in one pass.
    const std::vector<TagError> errors = s.save({&id3v2TagKind(), &id3v1TagKind()}, path);
    return {errors[1], errors[0]};
}

} // namespace sonavi::platform::tags
