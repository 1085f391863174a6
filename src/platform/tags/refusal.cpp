#include "platform/tags/refusal.h"

#include "platform/tags/tagsession.h"

namespace sonavi::platform::tags {

namespace {
const QByteArray refusedMark = QByteArrayLiteral("edit refused");
}

void refuseEdit(TagSession& s, const TagKind& kind, TagError error, const QString& path)
{
    if (s.change(kind, [](TagFile& f) { f.ownFields[refusedMark] = "1"; }))
        s.fail(error, path.isEmpty() ? s.currentPath() : path);
}

bool saveRefused(const TagFile& file) { return file.ownFields.count(refusedMark) != 0; }

} // namespace sonavi::platform::tags
