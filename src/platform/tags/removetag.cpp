/*
 * Removes a tag by one of two ways: through the session's edits when path is the current file,
 * else on a TagFile opened here just for this.
 */
#include "platform/tags/removetag.h"

#include "platform/tags/tagsession.h"

#include <QFileInfo>

namespace sonavi::platform::tags {

qint16 removeTagFromFile(TagSession& s, const TagKind& kind, const QString& path, void (*remove)(TagFile& file))
{
    const QString target = QFileInfo(path).canonicalFilePath();
    // Canonical paths make two spellings or a link to one file compare equal. They are empty for a
    // missing file, so without the isEmpty test two missing files would match.
    if (s.current() && !target.isEmpty() && target == QFileInfo(s.currentPath()).canonicalFilePath()) {
        // Through the pending edits, so that the copy in memory and the edits still to come agree.
        if (!s.change(kind, remove))
            return 0;
        return s.save(kind, path);
    }
    TagError error = TagError::None;
    const std::unique_ptr<TagFile> file = TagFile::open(path, TagFile::Mode::Write, &error);
    if (!file) {
        s.fail(error, path);
        return 0;
    }
    if (!kind.holds(*file)) {
        s.fail(TagError::TagKindUnsupported, path);
        return 0;
    }
    remove(*file);
    if (!kind.write(*file)) {
        // The file's own reason, where it has one, tells more than the general WriteFailed.
        s.fail(file->writeFailure() != TagError::None ? file->writeFailure() : TagError::WriteFailed, path);
        return 0;
    }
    // Comes last, so that a failed write returns before the original is replaced.
    if (!file->replaceOriginal(&error)) {
        s.fail(error, path);
        return 0;
    }
    return 1;
}

} // namespace sonavi::platform::tags
