/*
 * Opens a file apart from the session, applies one change, replaces the original and then brings
 * the session in line with the disk.
 */
#include "platform/tags/filenow.h"

#include "platform/tags/tagsession.h"

#include <QFileInfo>

namespace sonavi::platform::tags {

qint16 changeFileNow(TagSession& s, const QString& path, const std::function<bool(TagFile&)>& change)
{
    TagError error = TagError::None;
    std::unique_ptr<TagFile> file = TagFile::open(path, TagFile::Mode::Write, &error);
    if (!file) {
        s.fail(error, path);
        return 0;
    }
    TagError failure = TagError::WriteFailed;
    const bool done = change(*file) && file->replaceOriginal(&failure);
    // Closed before the session reads the same path again.
    file.reset();
    // Compares files rather than spellings, so a relative and an absolute path can match.
    const bool isCurrent = !s.currentPath().isEmpty() && QFileInfo(s.currentPath()) == QFileInfo(path);
    if (isCurrent)
        s.analyze(s.currentPath());
    if (!done) {
        s.fail(failure, path);
        return 0;
    }
    return 1;
}

} // namespace sonavi::platform::tags
