/*
 * Stores the reason for a refused edit as a decimal number in the file's ownFields, under one key
 * that the three functions on TagFile share. A later refusal replaces the reason of an earlier
 * one.
 */
#include "platform/tags/refusal.h"

#include "platform/tags/tagsession.h"

namespace sonavi::platform::tags {

namespace {
const QByteArray refusedMark = QByteArrayLiteral("edit refused");
}

void refuseEdit(TagSession& s, const TagKind& kind, TagError error, const QString& path) { s.refuse(kind, error, path); }

void markRefused(TagFile& file, TagError error) { file.ownFields[refusedMark] = QByteArray::number(qint32(error)); }

// The presence of the key decides, not the number stored under it.
bool saveRefused(const TagFile& file) { return file.ownFields.count(refusedMark) != 0; }

TagError refusalOf(const TagFile& file)
{
    const auto it = file.ownFields.find(refusedMark);
    return it == file.ownFields.end() ? TagError::None : TagError(it->second.toInt());
}

} // namespace sonavi::platform::tags
