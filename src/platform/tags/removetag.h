#pragma once
// Removing a whole tag from a named file at once, whether or not it is the current file.

#include <QString>

namespace sonavi::platform::tags {

class TagFile;
class TagSession;
struct TagKind;

// 1, or 0 (and the last error set) when the file can't be read, holds no tag of kind or can't be written.
// The current file is read anew afterwards, its other pending edits kept.
qint16 removeTagFromFile(TagSession& s, const TagKind& kind, const QString& path, void (*remove)(TagFile& file));

} // namespace sonavi::platform::tags
