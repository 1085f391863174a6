#pragma once
// Changes that reach a file at once rather than at the next save (removing a tag).

#include <QString>
#include <functional>

namespace sonavi::platform::tags {

class TagFile;
class TagSession;

// Opens path for writing and runs change on it; 1 when change succeeds, else 0 with the last error set.
// When path is the current file it is read anew afterwards, its pending edits replayed.
qint16 changeFileNow(TagSession& s, const QString& path, const std::function<bool(TagFile&)>& change);

} // namespace sonavi::platform::tags
