#include "platform/tags/refusal.h"

#include "platform/tags/tagsession.h"

namespace sonavi::platform::tags {

namespace {
const QByteArray refusedMark = QByteArrayLiteral("edit refused");
}

void refuseEdit(TagSession& s, const TagKind& kind, TagError error, const QString& path)
{
    if (s.change(kind, [error](TagFile& f) { f.ownFields[refusedMark] = QByteArray::number(qint32(error)); }))
        s.fail(error, path.isEmpty() ? s.currentPath() : path);
}

bool saveRefused(const TagFile& file) { return file.ownFields.count(refusedMark) != 0; }

TagError refusalOf(const TagFile& file)
{
    const auto it = file.ownFields.find(refusedMark);
    return it == file.ownFields.end() ? TagError::None : TagError(it->second.toInt());
}

} // namespace sonavi::platform::tags
