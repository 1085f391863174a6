#include "platform/tags/id3v2_tag.h"

#include "platform/tags/frameid.h"
#include "platform/tags/id3v2_access.h"
#include "platform/tags/savecheck.h"
#include "platform/tags/tagsession.h"

#include <algorithm>
#include <taglib/id3v2header.h>
#include <taglib/mpegfile.h>

namespace sonavi::platform::tags {

namespace {

// Only the ID3v2 tag is written; ID3v1 and APE stay as they are on disk.
const TagKind id3v2Kind{
    [](const TagFile& f) { return f.mpeg() != nullptr; },
    [](TagFile& f) { return saveMpegTags(*f.mpeg(), TagLib::MPEG::File::ID3v2); },
};

} // namespace

const TagLib::ID3v2::Tag* currentId3v2(TagSession& s)
{
    const TagFile* f = s.current();
    return f && f->mpeg() ? f->mpeg()->ID3v2Tag() : nullptr;
}

bool changeId3v2(TagSession& s, std::function<void(TagLib::ID3v2::Tag&)> change)
{
    return s.change(id3v2Kind, [change = std::move(change)](TagFile& f) {
        prepareId3v2ForSave(*f.mpeg());
        change(*f.mpeg()->ID3v2Tag(true));
    });
}

qint16 saveId3v2(TagSession& s, const QString& path) { return s.save(id3v2Kind, path); }

qint16 saveCurrentId3v2(TagSession& s) { return s.saveCurrent(id3v2Kind); }

TagLib::ByteVector storedFrameId(qint32 frameID)
{
    if (frameID == frameId("TYER"))
        return "TDRC";
    if (frameID == frameId("TORY"))
        return "TDOR";
    const QByteArray text = frameIdText(frameID);
    return TagLib::ByteVector(text.constData(), 4);
}

TagLib::ID3v2::Frame* nthFrame(const TagLib::ID3v2::Tag& tag, const TagLib::ByteVector& id, qint16 Index)
{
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
    return changeId3v2(s, [stored = storedFrameId(id)](TagLib::ID3v2::Tag& tag) { tag.removeFrames(stored); }) ? 1 : 0;
}

qint16 ID3V2DeleteSelectedFrameW(TagSession& s, qint32 id, qint16 Index)
{
    const TagLib::ID3v2::Tag* tag = currentId3v2(s);
    const TagLib::ByteVector stored = storedFrameId(id);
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
    if (f->mpeg()->hasID3v2Tag())
        return QStringLiteral("2.%1").arg(tag->header()->majorVersion());
    // A tag that exists only as pending edits will be written as 2.3.
    return tag->isEmpty() ? QString() : QStringLiteral("2.3");
}

qint16 ID3V2SaveChangesToFileW(TagSession& s, const QString& Filename) { return saveId3v2(s, Filename); }

qint16 ID3V2SaveChangesW(TagSession& s) { return saveCurrentId3v2(s); }

} // namespace sonavi::platform::tags
