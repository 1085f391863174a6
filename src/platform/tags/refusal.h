#pragma once
// A write that the tag can't take (a key it can't hold, a number that is none) is not dropped in silence:
// it is kept as an edit that makes the next save of its tag kind fail, with the reason as the last error.

#include "platform/tags/errors.h"

#include <QString>

namespace sonavi::platform::tags {

class TagFile;
class TagSession;
struct TagKind;

void refuseEdit(TagSession& s, const TagKind& kind, TagError error, const QString& path = {});
// Marks the file in memory as holding a refused edit.
void markRefused(TagFile& file, TagError error);
// True when an edit replayed on the file was refused; the save then writes nothing.
bool saveRefused(const TagFile& file);
// Why it was refused; None when it was not.
TagError refusalOf(const TagFile& file);

} // namespace sonavi::platform::tags
