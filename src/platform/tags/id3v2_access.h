#pragma once
// What the ID3v2 routines share: the ID3v2 tag kind, the current file's tag and frame ids in TagLib's form.

#include "platform/tags/errors.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <taglib/id3v2tag.h>

namespace sonavi::platform::tags {

class TagSession;
struct TagKind;

// The ID3v2 tag as a kind that a save writes.
const TagKind& id3v2TagKind();

// The current file's ID3v2 tag as held in memory; nullptr when the file can't hold one.
const TagLib::ID3v2::Tag* currentId3v2(TagSession& s);

// Applies change to the current file's ID3v2 tag (created when missing) and keeps it for the next
// ID3v2 save; false when there is no current file or it can't hold ID3v2.
bool changeId3v2(TagSession& s, std::function<void(TagLib::ID3v2::Tag&)> change);

// A change the ID3v2 tag can't take: error becomes the last error, and the next ID3v2 save of the current
// file fails instead of writing the other changes as if all had been taken. Always false.
bool refuseId3v2(TagSession& s, TagError error, const QString& path = {});

qint16 saveId3v2(TagSession& s, const QString& path);
qint16 saveCurrentId3v2(TagSession& s);

// A frame id in TagLib's form.
TagLib::ByteVector storedFrameId(qint32 frameID);

// Frame number Index (from 1) among the frames with id, or nullptr.
TagLib::ID3v2::Frame* nthFrame(const TagLib::ID3v2::Tag& tag, const TagLib::ByteVector& id, qint16 Index);

// Bytes and language codes as the frames hold them.
inline TagLib::ByteVector toByteVector(const QByteArray& bytes)
{
    return TagLib::ByteVector(bytes.constData(), unsigned(bytes.size()));
}
inline QString languageText(const TagLib::ByteVector& code)
{
    return QString::fromLatin1(code.data(), qsizetype(code.size()));
}

template <class FrameType>
const FrameType* nthFrameOf(TagSession& s, const char* id, qint16 Index)
{
    const TagLib::ID3v2::Tag* tag = currentId3v2(s);
    return tag ? dynamic_cast<const FrameType*>(nthFrame(*tag, id, Index)) : nullptr;
}

} // namespace sonavi::platform::tags
