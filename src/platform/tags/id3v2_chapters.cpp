/*
 * Reads and edits the chapters and tables of contents of an ID3v2 tag, together with the text, URL
 * and picture frames embedded in them. Elements are named by id and looked up afresh on each call,
 * and sub-frames and children are addressed by position from 1. Readers look in the tag that
 * currentId3v2 gives. Writers check their arguments against that tag first, then hand changeId3v2
 * a function that finds the element again in the tag it is given and alters it there. Links
 * between tables are ids, not pointers, so the code guards against duplicates and loops itself.
 */
#include "platform/tags/id3v2_chapters.h"

#include "platform/tags/frameid.h"
#include "platform/tags/id3v2_access.h"
#include "platform/tags/id3v2_kinds.h"
#include "platform/tags/id3v2_textprops.h"
#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"

#include <QMimeDatabase>
#include <set>
#include <taglib/attachedpictureframe.h>
#include <taglib/chapterframe.h>
#include <taglib/tableofcontentsframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/urllinkframe.h>

namespace sonavi::platform::tags {

using namespace TagLib::ID3v2;
using TagLib::ByteVector;

namespace {

// toLatin1 replaces characters outside Latin-1, so two different strings can give the same bytes.
// validElementId therefore refuses such ids before a new element is made.
ByteVector elementId(const QString& id)
{
    const QByteArray bytes = id.toLatin1();
    return ByteVector(bytes.constData(), unsigned(bytes.size()));
}

// The length is passed along because the bytes of a ByteVector need not end in a null.
QString elementText(const ByteVector& id) { return QString::fromLatin1(id.data(), qsizetype(id.size())); }

// A chapter or a table of contents, seen through their common embedded-frame calls.
struct Addendum {
    // Both pointers are set when a chapter and a table of contents share an id; the calls below
    // then go to the chapter.
    ChapterFrame* chapter = nullptr;
    TableOfContentsFrame* toc = nullptr;

    // Must be tested before the other calls: with both pointers null they would dereference toc.
    explicit operator bool() const { return chapter || toc; }
    const FrameList& frames() const { return chapter ? chapter->embeddedFrameList() : toc->embeddedFrameList(); }
    const FrameList& frames(const ByteVector& id) const
    {
        return chapter ? chapter->embeddedFrameList(id) : toc->embeddedFrameList(id);
    }
    // The chapter or table owns the frame from here on, so the caller must neither delete it nor
    // add it to a second parent.
    void add(Frame* f) { chapter ? chapter->addEmbeddedFrame(f) : toc->addEmbeddedFrame(f); }
    // TagLib deletes the removed frame, so f is dangling afterwards.
    void remove(Frame* f) { chapter ? chapter->removeEmbeddedFrame(f) : toc->removeEmbeddedFrame(f); }
    void removeAll(const ByteVector& id) { chapter ? chapter->removeEmbeddedFrames(id) : toc->removeEmbeddedFrames(id); }
};

Addendum addendumOf(const Tag* tag, const ByteVector& id)
{
    // A missing tag or an empty id gives the empty Addendum, which tests false.
    if (!tag || id.isEmpty())
        return {};
    return {ChapterFrame::findByElementID(tag, id), TableOfContentsFrame::findByElementID(tag, id)};
}

Addendum currentAddendum(TagSession& s, const QString& id)
{
    const Addendum a = addendumOf(currentId3v2(s), elementId(id));
    // The index error is raised only when there is a tag to search; without a tag this function
    // adds no error of its own.
    if (!a && currentId3v2(s))
        s.fail(TagError::IndexOutOfRange);
    return a;
}

// True when the table of contents from reaches target through its children, by any path.
bool reaches(const Tag* tag, const ByteVector& from, const ByteVector& target, std::set<ByteVector>& seen)
{
    const TableOfContentsFrame* toc = TableOfContentsFrame::findByElementID(tag, from);
    // A chapter or an unknown id has no children, which ends this branch. An id already in seen
    // ends it too; without that, a tag whose tables form a loop would recurse forever.
    if (!toc || !seen.insert(from).second)
        return false;
    // The target is compared before descending, so it may be a chapter or an id with no frame at
    // all. With toc1 holding toc2 and toc2 holding chp1, the search from toc1 for chp1 fails on
    // toc2, descends into it and succeeds there.
    for (const ByteVector& child : toc->childElements())
        if (child == target || reaches(tag, child, target, seen))
            return true;
    return false;
}

// A table of contents whose children hold one id twice or lead back to itself.
bool brokenToc(const Tag* tag, const TableOfContentsFrame* toc)
{
    const TagLib::ByteVectorList children = toc->childElements();
    // The set drops repeats: the children chp1, chp2, chp1 give 2 unique ids against 3 entries, so
    // the table counts as broken.
    std::set<ByteVector> unique(children.begin(), children.end());
    std::set<ByteVector> seen;
    // Starting and ending at the table's own id finds a loop of any length through it, including a
    // table that lists itself.
    return unique.size() != children.size() || reaches(tag, toc->elementID(), toc->elementID(), seen);
}

const TableOfContentsFrame* readableToc(TagSession& s, const QString& id)
{
    const Addendum a = currentAddendum(s, id);
    if (!a.toc)
        return nullptr;
    // Child lists come from the file, so they are checked on each read and not only when a child
    // is added here.
    if (brokenToc(currentId3v2(s), a.toc)) {
        s.fail(TagError::MalformedTag, s.currentPath());
        return nullptr;
    }
    // The pointer belongs to the tag and is only for reading; changes go through changeAddendum.
    return a.toc;
}

Frame* textFrame(const char* id, const QString& text)
{
    // The id must have at least four characters, since exactly four are read. The caller owns the
    // frame until it is added to a parent.
    auto* f = new TextIdentificationFrame(ByteVector(id, 4), TagLib::String::UTF16);
    f->setText(toTagString(text));
    return f;
}

void setEmbeddedText(Addendum a, const char* id, const QString& text)
{
    // Removing first keeps one frame per id, and makes an empty text the way to delete a title or
    // description.
    a.removeAll(ByteVector(id, 4));
    if (!text.isEmpty())
        a.add(textFrame(id, text));
}

// Changes the addendum id in the tag held for the next save; 0 when there is none.
qint16 changeAddendum(TagSession& s, const QString& id, std::function<void(Addendum)> change)
{
    // Checked up front so that an unknown id reports its error and no change is started.
    if (!currentAddendum(s, id))
        return 0;
    const ByteVector element = elementId(id);
    // The element id is captured instead of the pointer found above, because the change must act
    // on the frame inside the tag passed in. Both captures are copies and do not depend on the
    // caller's variables.
    return changeId3v2(s, [element, change](Tag& tag) {
               if (Addendum a = addendumOf(&tag, element))
                   change(a);
           })
               ? 1
               : 0;
}

QString embeddedText(TagSession& s, const QString& id, const char* frameId)
{
    const Addendum a = currentAddendum(s, id);
    if (!a || a.frames(ByteVector(frameId, 4)).isEmpty())
        return {};
    // Where a file holds several frames with this id, the first one is read.
    return id3v2FrameText(*a.frames(ByteVector(frameId, 4)).front());
}

const Frame* subFrame(TagSession& s, const QString& id, qint32 Index)
{
    const Addendum a = currentAddendum(s, id);
    if (!a)
        return nullptr;
    // Positions run from 1 to the number of embedded frames: with three frames, 3 gives element 2
    // of the list, while 0 and 4 are refused.
    if (Index < 1 || unsigned(Index) > a.frames().size()) {
        s.fail(TagError::IndexOutOfRange);
        return nullptr;
    }
    return a.frames()[Index - 1];
}

QString freeId(TagSession& s, const char* stem)
{
    const Tag* tag = currentId3v2(s);
    // The first gap is taken: with chp1 and chp3 present the result is chp2. Both kinds are
    // searched, so the id is free for a chapter and a table alike, and with no tag the first try
    // succeeds. Nothing is reserved, so a second call before an add gives the same id.
    for (int n = 1;; ++n) {
        const QString id = QString::fromLatin1(stem) + QString::number(n);
        if (!addendumOf(tag, elementId(id)))
            return id;
    }
}

bool validElementId(TagSession& s, const QString& id)
{
    const QByteArray bytes = id.toLatin1();
    // The id must be 1 to 255 bytes and survive the trip to Latin-1 and back. A null byte is
    // refused because the frame stores the id null-terminated, and the rest would be cut off.
    if (id.isEmpty() || bytes.size() > 255 || bytes.contains('\0') || QString::fromLatin1(bytes) != id) {
        refuseId3v2(s, TagError::ValueOutOfRange);
        return false;
    }
    // Chapters and tables share one set of ids, since children and all lookups here name an
    // element by id alone.
    if (addendumOf(currentId3v2(s), elementId(id))) {
        refuseId3v2(s, TagError::TocRefused);
        return false;
    }
    return true;
}

} // namespace

qint16 ID3V2AddChapterW(TagSession& s, const QString& id, const QString& Title, const QString& Description,
                        qint32 startTime, qint32 endTime)
{
    if (!validElementId(s, id))
        return 0;
    // Equal times are allowed, giving a chapter of no length. The negative check also keeps the
    // casts to unsigned below from turning -1 into 4294967295.
    if (startTime < 0 || endTime < startTime) {
        refuseId3v2(s, TagError::ValueOutOfRange);
        return 0;
    }
    return changeId3v2(s, [=](Tag& tag) {
               auto* chapter = new ChapterFrame(elementId(id), unsigned(startTime), unsigned(endTime), 0xFFFFFFFF, 0xFFFFFFFF);
               // The tag takes ownership here; the pointer stays valid for adding the title and
               // description.
               tag.addFrame(chapter);
               setEmbeddedText({chapter, nullptr}, "TIT2", Title);
               setEmbeddedText({chapter, nullptr}, "TIT3", Description);
           })
               ? 1
               : 0;
}

qint16 ID3V2AddTableOfContentW(TagSession& s, const QString& id, const QString& Title, const QString& Description,
                               qint16 isOrdered)
{
    if (!validElementId(s, id))
        return 0;
    const Tag* tag = currentId3v2(s);
    // Decided before the new table is in the tag: it becomes the top-level table only if none
    // exists yet, so later tables do not compete with the first root.
    const bool first = !tag || !TableOfContentsFrame::findTopLevel(tag);
    return changeId3v2(s, [=](Tag& t) {
               auto* toc = new TableOfContentsFrame(elementId(id));
               toc->setIsOrdered(isOrdered != 0);
               toc->setIsTopLevel(first);
               t.addFrame(toc);
               setEmbeddedText({nullptr, toc}, "TIT2", Title);
               setEmbeddedText({nullptr, toc}, "TIT3", Description);
           })
               ? 1
               : 0;
}

qint16 ID3V2AddChildElementW(TagSession& s, const QString& TocID, const QString& ChildID)
{
    const TableOfContentsFrame* toc = readableToc(s, TocID);
    if (!toc)
        return 0;
    const ByteVector child = elementId(ChildID);
    std::set<ByteVector> seen;
    // The walk starts at the child and looks for this table, which finds the loop before it is
    // made. If toc1 already holds toc2, adding toc1 to toc2 is refused because toc1 reaches toc2.
    // A chapter as child has nothing to walk.
    if (ChildID.isEmpty() || ChildID == TocID || toc->childElements().contains(child)
        || reaches(currentId3v2(s), child, toc->elementID(), seen)) {
        refuseId3v2(s, TagError::TocRefused);
        return 0;
    }
    return changeAddendum(s, TocID, [child](Addendum a) { a.toc->addChildElement(child); });
}

qint16 ID3V2DeleteChildElementW(TagSession& s, const QString& TocID, const QString& ChildID)
{
    const TableOfContentsFrame* toc = readableToc(s, TocID);
    if (!toc || !toc->childElements().contains(elementId(ChildID))) {
        s.fail(TagError::IndexOutOfRange);
        return 0;
    }
    const ByteVector child = elementId(ChildID);
    // Only the link is removed; the child's own frame stays in the tag.
    return changeAddendum(s, TocID, [child](Addendum a) { a.toc->removeChildElement(child); });
}

qint16 ID3V2GetChildElementsW(TagSession& s, const QString& id)
{
    const TableOfContentsFrame* toc = readableToc(s, id);
    // Capped because a count of 40000 would turn negative in a qint16.
    return toc ? qint16(qMin<unsigned>(toc->entryCount(), 32767)) : 0;
}

QString ID3V2GetChildElementIDW(TagSession& s, const QString& id, qint16 Index)
{
    const TableOfContentsFrame* toc = readableToc(s, id);
    if (!toc)
        return {};
    const TagLib::ByteVectorList children = toc->childElements();
    if (Index < 1 || unsigned(Index) > children.size()) {
        s.fail(TagError::IndexOutOfRange);
        return {};
    }
    return elementText(children[Index - 1]);
}

QString ID3V2GetTOCRootIDW(TagSession& s)
{
    const Tag* tag = currentId3v2(s);
    const TableOfContentsFrame* root = tag ? TableOfContentsFrame::findTopLevel(tag) : nullptr;
    return root ? elementText(root->elementID()) : QString();
}

qint16 ID3V2GetTOCIsOrderedW(TagSession& s, const QString& id)
{
    const Addendum a = currentAddendum(s, id);
    // 0 is also the answer for a chapter or an unknown id, not only for an unordered table.
    return a.toc && a.toc->isOrdered() ? 1 : 0;
}

qint16 ID3V2SetTOCIsOrderedW(TagSession& s, const QString& id, qint16 status)
{
    // changeAddendum accepts chapters as well, so the kind is checked here before the function
    // below dereferences toc.
    if (!currentAddendum(s, id).toc)
        return 0;
    return changeAddendum(s, id, [status](Addendum a) { a.toc->setIsOrdered(status != 0); });
}

qint32 ID3V2GetChapterStartTimeW(TagSession& s, const QString& id)
{
    const Addendum a = currentAddendum(s, id);
    // The frame stores unsigned 32-bit times; without the cap a stored 4294967295 would read as
    // -1.
    return a.chapter ? qint32(qMin<unsigned>(a.chapter->startTime(), 0x7FFFFFFF)) : 0;
}

qint32 ID3V2GetChapterEndTimeW(TagSession& s, const QString& id)
{
    const Addendum a = currentAddendum(s, id);
    return a.chapter ? qint32(qMin<unsigned>(a.chapter->endTime(), 0x7FFFFFFF)) : 0;
}

qint16 ID3V2SetChapterTimesW(TagSession& s, const QString& id, qint32 startTime, qint32 endTime)
{
    // Tables of contents have no times; this check is what lets the function below use chapter
    // without testing it.
    if (!currentAddendum(s, id).chapter)
        return 0;
    if (startTime < 0 || endTime < startTime) {
        refuseId3v2(s, TagError::ValueOutOfRange);
        return 0;
    }
    return changeAddendum(s, id, [startTime, endTime](Addendum a) {
        a.chapter->setStartTime(unsigned(startTime));
        a.chapter->setEndTime(unsigned(endTime));
    });
}

QString ID3V2GetPossibleCHAPIDW(TagSession& s) { return freeId(s, "chp"); }
QString ID3V2GetPossibleTOCIDW(TagSession& s) { return freeId(s, "toc"); }

qint16 ID3V2GetAddendumTypeW(TagSession& s, const QString& id)
{
    const Addendum a = currentAddendum(s, id);
    return a.chapter ? 1 : a.toc ? 2 : 0;
}

QString ID3V2GetAddendumTitleW(TagSession& s, const QString& id) { return embeddedText(s, id, "TIT2"); }
QString ID3V2GetAddendumDescriptionW(TagSession& s, const QString& id) { return embeddedText(s, id, "TIT3"); }

qint16 ID3V2SetAddendumTitleW(TagSession& s, const QString& id, const QString& newTitle)
{
    return changeAddendum(s, id, [newTitle](Addendum a) { setEmbeddedText(a, "TIT2", newTitle); });
}

qint16 ID3V2SetAddendumDescriptionW(TagSession& s, const QString& id, const QString& newDescription)
{
    return changeAddendum(s, id, [newDescription](Addendum a) { setEmbeddedText(a, "TIT3", newDescription); });
}

qint16 ID3V2DeleteAddendumW(TagSession& s, const QString& id)
{
    if (!currentAddendum(s, id))
        return 0;
    // Removing the frame deletes it, so the id is kept as a copy for clearing the links
    // afterwards.
    const ByteVector element = elementId(id);
    return changeId3v2(s, [element](Tag& tag) {
               const Addendum a = addendumOf(&tag, element);
               if (a.chapter)
                   tag.removeFrame(a.chapter);
               else if (a.toc)
                   tag.removeFrame(a.toc);
               // No table of contents keeps pointing at it.
               for (Frame* frame : tag.frameList("CTOC"))
                   if (auto* toc = dynamic_cast<TableOfContentsFrame*>(frame))
                       toc->removeChildElement(element);
           })
               ? 1
               : 0;
}

qint16 ID3V2GetSubFramesW(TagSession& s, const QString& id)
{
    const Addendum a = currentAddendum(s, id);
    return a ? qint16(qMin<unsigned>(a.frames().size(), 32767)) : 0;
}

qint32 ID3V2GetSubFrameIDW(TagSession& s, const QString& id, qint16 Index)
{
    const Frame* f = subFrame(s, id, Index);
    if (!f || f->frameID().size() != 4)
        return 0;
    const ByteVector fid = f->frameID();
    // The first character goes to the highest byte, so TIT2 becomes 0x54495432. The casts to
    // quint8 stop a char above 127 from spreading its sign over the other bytes.
    return qint32((quint32(quint8(fid[0])) << 24) | (quint32(quint8(fid[1])) << 16) | (quint32(quint8(fid[2])) << 8)
                  | quint32(quint8(fid[3])));
}

qint16 ID3V2GetSubFrameTypeW(TagSession& s, const QString& id, qint16 Index)
{
    const Frame* f = subFrame(s, id, Index);
    if (!f)
        return 0;
    // 3 is a picture, 2 a URL, 1 a text and 0 anything else. The user-defined forms derive from
    // the plain URL and text classes and so count as 2 and 1.
    if (dynamic_cast<const AttachedPictureFrame*>(f))
        return 3;
    if (dynamic_cast<const UrlLinkFrame*>(f))
        return 2;
    return dynamic_cast<const TextIdentificationFrame*>(f) ? 1 : 0;
}

QString ID3V2GetSubFrameTextW(TagSession& s, const QString& id, qint16 Index)
{
    const Frame* f = subFrame(s, id, Index);
    if (!f)
        return {};
    if (const auto* url = dynamic_cast<const UrlLinkFrame*>(f))
        return fromTagString(url->url());
    // The field list of a user text frame starts with its description, so the value is the second
    // field. This must come before the general text call, which does not make that distinction
    // here.
    if (const auto* user = dynamic_cast<const UserTextIdentificationFrame*>(f)) {
        const TagLib::StringList fields = user->fieldList();
        return fields.size() > 1 ? fromTagString(fields[1]) : QString();
    }
    return id3v2FrameText(*f);
}

QString ID3V2GetSubFrameDescriptionW(TagSession& s, const QString& id, qint16 Index)
{
    const Frame* f = subFrame(s, id, Index);
    // A null frame fails each cast and falls through to the empty result, as does a kind without a
    // description.
    if (const auto* user = dynamic_cast<const UserTextIdentificationFrame*>(f))
        return fromTagString(user->description());
    if (const auto* url = dynamic_cast<const UserUrlLinkFrame*>(f))
        return fromTagString(url->description());
    if (const auto* picture = dynamic_cast<const AttachedPictureFrame*>(f))
        return fromTagString(picture->description());
    return {};
}

qint16 ID3V2GetSubFrameImageTypeW(TagSession& s, const QString& id, qint16 Index)
{
    const auto* picture = dynamic_cast<const AttachedPictureFrame*>(subFrame(s, id, Index));
    // 0 is also a valid picture type, so it does not by itself show that the frame is no picture.
    return picture ? qint16(picture->type()) : 0;
}

qint32 ID3V2GetSubFrameImageW(TagSession& s, QByteArray& arr, qint32 maxLen, const QString& id, qint16 Index)
{
    const auto* picture = dynamic_cast<const AttachedPictureFrame*>(subFrame(s, id, Index));
    // The local vector keeps the bytes alive while giveBytes reads them through the raw pointer.
    const ByteVector data = picture ? picture->picture() : ByteVector();
    return giveBytes(s, arr, maxLen, data.data(), qsizetype(data.size()), picture != nullptr);
}

namespace {

// Replaces the sub-frames with frameID (of the kind whose ids begin with letter) by the one make gives;
// the empty text only removes them.
qint16 setSubFrame(TagSession& s, const QString& ParentID, qint32 frameID, char letter, const QString& text,
                   std::function<Frame*(const QByteArray& fid)> make)
{
    const QByteArray fid = frameIdText(frameID);
    // The first letter ties the id to the frame class that make builds, so the text setter cannot
    // replace a URL or picture frame.
    if (!fid.startsWith(letter)) {
        refuseId3v2(s, TagError::ValueOutOfRange);
        return 0;
    }
    return changeAddendum(s, ParentID, [fid, text, make](Addendum a) {
        // Removal goes by id alone: setting a TXXX or WXXX drops every other one in this parent,
        // whatever its description.
        a.removeAll(ByteVector(fid.constData(), 4));
        // make runs only when its frame is added at once, so no frame is left without an owner.
        if (!text.isEmpty())
            a.add(make(fid));
    });
}

} // namespace

qint16 ID3V2SetTextSubFrameW(TagSession& s, const QString& ParentID, qint32 frameID, const QString& text,
                             const QString& Description)
{
    return setSubFrame(s, ParentID, frameID, 'T', text, [text, Description](const QByteArray& fid) -> Frame* {
        // Only TXXX carries a description; for other text ids Description is ignored.
        if (fid != "TXXX")
            return textFrame(fid.constData(), text);
        auto* f = new UserTextIdentificationFrame(TagLib::String::UTF16);
        f->setDescription(toTagString(Description));
        f->setText(toTagString(text));
        return f;
    });
}

qint16 ID3V2SetURLSubFrameW(TagSession& s, const QString& ParentID, qint32 frameID, const QString& text,
                            const QString& Description)
{
    return setSubFrame(s, ParentID, frameID, 'W', text, [text, Description](const QByteArray& fid) -> Frame* {
        const TagLib::String url(text.toLatin1().constData(), TagLib::String::Latin1);
        if (fid != "WXXX") {
            // The frame is built from raw bytes so that it gets the id asked for; the single space
            // is a placeholder body that setUrl replaces.
            auto* f = new UrlLinkFrame(rawId3v2Frame(fid.constData(), ByteVector(1, ' ')));
            f->setUrl(url);
            return f;
        }
        auto* f = new UserUrlLinkFrame(TagLib::String::UTF16);
        f->setDescription(toTagString(Description));
        f->setUrl(url);
        return f;
    });
}

qint16 ID3V2SetImageSubFrameW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& ParentID,
                              const QString& Description, qint16 PictureType)
{
    QByteArray data;
    if (!takeBytes(s, arr, maxLen, &data))
        return 0;
    if (PictureType < 0 || PictureType > 20) {
        refuseId3v2(s, TagError::ValueOutOfRange);
        return 0;
    }
    // The type is detected from the picture's bytes, as there is no file name to go by.
    const QString mime = QMimeDatabase().mimeTypeForData(data).name();
    return changeAddendum(s, ParentID, [data, mime, Description, PictureType](Addendum a) {
        // A parent keeps one picture: earlier ones go even if their picture type differs.
        a.removeAll("APIC");
        auto* f = new AttachedPictureFrame;
        f->setTextEncoding(TagLib::String::UTF16);
        f->setMimeType(toTagString(mime));
        f->setDescription(toTagString(Description));
        f->setType(AttachedPictureFrame::Type(PictureType));
        f->setPicture(ByteVector(data.constData(), unsigned(data.size())));
        a.add(f);
    });
}

qint16 ID3V2DeleteSubFrameW(TagSession& s, const QString& id, qint32 Index)
{
    if (!subFrame(s, id, Index))
        return 0;
    return changeAddendum(s, id, [Index](Addendum a) {
        // The position is tested again because the list belongs to the tag being changed, not the
        // one checked above. Later frames move up: after deleting 2 of 3, the old third frame is
        // number 2.
        if (Index >= 1 && unsigned(Index) <= a.frames().size())
            a.remove(a.frames()[Index - 1]);
    });
}

} // namespace sonavi::platform::tags
