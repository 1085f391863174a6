/*
 * Reads, edits and saves the ID3v2 tag of the session's current MPEG file, and gives the other
 * ID3v2 routines their way in. Reads go through currentId3v2, which may answer null; edits go
 * through changeId3v2, which hands TagSession a function to run on the tag. Both edits and saves
 * name the same id3v2Kind, and its writer is writeId3v2. The version and encoding asked for wait
 * in the file's ownFields until that writer uses them, so they must be set before the save.
 */
#include "platform/tags/id3v2_tag.h"

#include "platform/tags/frameid.h"
#include "platform/tags/id3v2_access.h"
#include "platform/tags/refusal.h"
#include "platform/tags/tagsession.h"

#include <algorithm>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/generalencapsulatedobjectframe.h>
#include <taglib/id3v2header.h>
#include <taglib/ownershipframe.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>
#include <taglib/mpegfile.h>

namespace sonavi::platform::tags {

namespace {

// Keys into ownFields. Both values are kept as decimal text, written by ID3V2SetFormatAndEncodingW
// and read back with toInt at the save.
const QByteArray versionField = QByteArrayLiteral("id3v2 version");
const QByteArray encodingField = QByteArrayLiteral("id3v2 encoding");

// Answers whether the frame was of FrameType, so the chain of || in applyEncoding stops at the
// first type that fits. TXXX frames are caught by TextIdentificationFrame, their base class.
template <class FrameType>
bool setEncoding(TagLib::ID3v2::Frame* frame, TagLib::String::Type encoding)
{
    auto* typed = dynamic_cast<FrameType*>(frame);
    if (typed)
        typed->setTextEncoding(encoding);
    return typed != nullptr;
}

// The text encoding asked for by ID3V2SetFormatAndEncoding goes to every frame that has one, at the save,
// so that frames added after the call get it too.
void applyEncoding(TagFile& f)
{
    const auto it = f.ownFields.find(encodingField);
    TagLib::ID3v2::Tag* tag = f.mpeg()->ID3v2Tag();
    if (it == f.ownFields.end() || !tag)
        return;
    // The numbers 0 to 3 accepted by ID3V2SetFormatAndEncodingW are also TagLib's values for
    // Latin1, UTF16, UTF16BE and UTF8, so the cast needs no table.
    const auto encoding = TagLib::String::Type(it->second.toInt());
    for (TagLib::ID3v2::Frame* frame : tag->frameList())
        setEncoding<TagLib::ID3v2::TextIdentificationFrame>(frame, encoding)
            || setEncoding<TagLib::ID3v2::CommentsFrame>(frame, encoding)
            || setEncoding<TagLib::ID3v2::UnsynchronizedLyricsFrame>(frame, encoding)
            || setEncoding<TagLib::ID3v2::SynchronizedLyricsFrame>(frame, encoding)
            || setEncoding<TagLib::ID3v2::AttachedPictureFrame>(frame, encoding)
            || setEncoding<TagLib::ID3v2::GeneralEncapsulatedObjectFrame>(frame, encoding)
            || setEncoding<TagLib::ID3v2::UserUrlLinkFrame>(frame, encoding)
            || setEncoding<TagLib::ID3v2::OwnershipFrame>(frame, encoding);
}

bool writeId3v2(TagFile& f)
{
    // Asked before applyEncoding, so that a refused save leaves the frames in memory as they were.
    if (saveRefused(f))
        return false;
    applyEncoding(f);
    const auto version = f.ownFields.find(versionField);
    return saveMpegTags(f, TagLib::MPEG::File::ID3v2, version == f.ownFields.end() ? 0 : version->second.toInt());
}

// Only the ID3v2 tag is written; ID3v1 and APE stay as they are on disk.
const TagKind id3v2Kind{
    [](const TagFile& f) { return f.mpeg() != nullptr; },
    writeId3v2,
};

} // namespace

const TagKind& id3v2TagKind() { return id3v2Kind; }

const TagLib::ID3v2::Tag* currentId3v2(TagSession& s)
{
    const TagFile* f = s.current();
    return f && f->mpeg() ? f->mpeg()->ID3v2Tag() : nullptr;
}

bool changeId3v2(TagSession& s, std::function<void(TagLib::ID3v2::Tag&)> change)
{
    // ID3v2Tag(true) creates the tag when the file has none, so change can take a reference.
    return s.change(id3v2Kind, [change = std::move(change)](TagFile& f) {
        change(*f.mpeg()->ID3v2Tag(true));
    });
}

// The answer is false in every case, so that a caller can return it directly; in a qint16 routine
// it becomes 0.
bool refuseId3v2(TagSession& s, TagError error, const QString& path)
{
    refuseEdit(s, id3v2Kind, error, path);
    return false;
}

qint16 saveId3v2(TagSession& s, const QString& path) { return s.save(id3v2Kind, path); }

qint16 saveCurrentId3v2(TagSession& s) { return s.saveCurrent(id3v2Kind); }

TagLib::ByteVector storedFrameId(qint32 frameID)
{
    // Four bytes are taken whatever the length of the text, so frameIdText has to yield at least
    // four.
    const QByteArray text = frameIdText(frameID);
    return TagLib::ByteVector(text.constData(), 4);
}

TagLib::ID3v2::Frame* nthFrame(const TagLib::ID3v2::Tag& tag, const TagLib::ByteVector& id, qint16 Index)
{
    // Index counts from 1: of three frames, 3 gives frames[2], while 0 and 4 give null. Values
    // below 1 are ruled out first, as a negative one would turn into a huge unsigned number.
    const TagLib::ID3v2::FrameList& frames = tag.frameList(id);
    if (Index < 1 || unsigned(Index) > frames.size())
        return nullptr;
    return frames[Index - 1];
}

qint16 ID3V2GetFrameCountW(TagSession& s, qint32 id)
{
    const TagLib::ID3v2::Tag* tag = currentId3v2(s);
    // The count is a 16-bit number: a file with more frames answers the largest one, never a negative.
    return tag ? qint16(std::min<std::size_t>(tag->frameList(storedFrameId(id)).size(), 32767)) : 0;
}

qint16 ID3V2DeleteAllFramesW(TagSession& s, qint32 id)
{
    // The result tells whether the change was taken, not whether the tag held such a frame.
    return changeId3v2(s, [stored = storedFrameId(id)](TagLib::ID3v2::Tag& tag) { tag.removeFrames(stored); }) ? 1 : 0;
}

qint16 ID3V2DeleteSelectedFrameW(TagSession& s, qint32 id, qint16 Index)
{
    const TagLib::ID3v2::Tag* tag = currentId3v2(s);
    const TagLib::ByteVector stored = storedFrameId(id);
    // Checked before the change, so that a wrong Index neither creates a tag nor counts as an
    // edit. The change then looks the frame up again in the tag it is given.
    if (!tag || !nthFrame(*tag, stored, Index))
        return 0;
    return changeId3v2(s, [stored, Index](TagLib::ID3v2::Tag& t) {
               if (TagLib::ID3v2::Frame* frame = nthFrame(t, stored, Index))
                   t.removeFrame(frame);
           })
               ? 1
               : 0;
}

QString ID3V2GetVersionW(TagSession& s)
{
    const TagFile* f = s.current();
    const TagLib::ID3v2::Tag* tag = currentId3v2(s);
    if (!tag)
        return {};
    // f needs no check here, since currentId3v2 found a tag in the same current file. A tag on
    // disk with major version 4 reads as "2.4".
    if (f->mpeg()->hasID3v2Tag())
        return QStringLiteral("2.%1").arg(tag->header()->majorVersion());
    // A tag that exists only as pending edits will be written as 2.3.
    return tag->isEmpty() ? QString() : QStringLiteral("2.3");
}

qint16 ID3V2SetFormatAndEncodingW(TagSession& s, qint16 format, qint16 encoding)
{
    // 2.3 knows Latin-1 and UTF-16 with byte order mark only.
    const bool valid = (format == 3 && (encoding == 0 || encoding == 1)) || (format == 4 && encoding >= 0 && encoding <= 3);
    if (!valid)
        return refuseId3v2(s, TagError::ValueOutOfRange);
    // Calls s.change directly because changeId3v2 would create a tag; here only the two ownFields
    // entries change.
    return s.change(id3v2Kind,
                    [format, encoding](TagFile& f) {
                        f.ownFields[versionField] = QByteArray::number(format);
                        f.ownFields[encodingField] = QByteArray::number(encoding);
                    })
               ? 1
               : 0;
}

qint16 ID3V2SaveChangesToFileW(TagSession& s, const QString& Filename) { return saveId3v2(s, Filename); }

qint16 ID3V2SaveChangesW(TagSession& s) { return saveCurrentId3v2(s); }

} // namespace sonavi::platform::tags
