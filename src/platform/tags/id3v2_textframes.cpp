/*
 * Reads and writes ID3v2 text frames by numeric frame id, with the genre handled apart. The public
 * routines fetch or change the current tag and leave the work to functions that take the tag
 * itself. Year frames take a path of their own through the date helpers, because a year can also
 * be part of a time stamp.
 */
#include "platform/tags/id3v2_textframes.h"

#include "platform/tags/fields.h"
#include "platform/tags/frameid.h"
#include "platform/tags/id3v2_access.h"
#include "platform/tags/id3v2_dates.h"
#include "platform/tags/id3v2_textprops.h"
#include "platform/tags/tagtext.h"

#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>

namespace sonavi::platform::tags {

namespace {

// TXXX is left out because it carries a description besides its value.
bool isTextFrame(const TagLib::ByteVector& id) { return id.size() == 4 && id[0] == 'T' && id != "TXXX"; }

} // namespace

QString readId3v2TextFrame(const TagLib::ID3v2::Tag& tag, qint32 frameID)
{
    if (frameID == frameId("TYER") || frameID == frameId("TORY"))
        return id3v2Year(tag, frameID == frameId("TORY"));
    const TagLib::ID3v2::FrameList& frames = tag.frameList(storedFrameId(frameID));
    if (frames.isEmpty()) {
        // A time stamp that a 2.3 tag lacks reads as its year.
        if (frameID == frameId("TDRC") || frameID == frameId("TDOR"))
            return readId3v2TextFrame(tag, frameID == frameId("TDRC") ? frameId("TYER") : frameId("TORY"));
        return {};
    }
    return id3v2FrameText(*frames.front());
}

void writeId3v2TextFrame(TagLib::ID3v2::Tag& tag, qint32 frameID, const QString& text)
{
    const TagLib::ByteVector id = storedFrameId(frameID);
    if (!isTextFrame(id))
        return;
    // Done before the test for empty text, so that clearing a year reaches the dates too.
    if (frameID == frameId("TYER") || frameID == frameId("TORY"))
        putYearIntoDates(tag, frameID == frameId("TORY"), text);
    if (text.isEmpty()) {
        tag.removeFrames(id);
        return;
    }
    // A copy of the list, not a reference: the loop below removes frames from the tag while
    // walking it.
    const TagLib::ID3v2::FrameList frames = tag.frameList(id);
    auto* existing = frames.isEmpty() ? nullptr : dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frames.front());
    // Without a frame, or with a first one that TagLib did not parse as text, a new frame is made.
    // The tag owns it once added.
    if (!existing) {
        tag.removeFrames(id);
        existing = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::Latin1);
        tag.addFrame(existing);
    } else {
        // The first frame is kept and rewritten; later ones with the same id go, so one remains.
        for (auto it = std::next(frames.begin()); it != frames.end(); ++it)
            tag.removeFrame(*it);
    }
    // TagLib widens the encoding when the text needs more than Latin-1.
    existing->setText(toTagString(text));
}

QString readId3v2Genre(const TagLib::ID3v2::Tag& tag)
{
    const TagLib::ID3v2::FrameList& frames = tag.frameList("TCON");
    const auto* frame = frames.isEmpty() ? nullptr : dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frames.front());
    // Genre numbers read as names.
    return frame ? joinedTagValues(frame->asProperties()["GENRE"]) : QString();
}

QString ID3V2GetTextFrameW(TagSession& s, qint32 frameID)
{
    const TagLib::ID3v2::Tag* tag = currentId3v2(s);
    return tag ? readId3v2TextFrame(*tag, frameID) : QString();
}

void ID3V2SetTextFrameW(TagSession& s, qint32 frameID, const QString& textString)
{
    changeId3v2(s, [frameID, textString](TagLib::ID3v2::Tag& tag) { writeId3v2TextFrame(tag, frameID, textString); });
}

QString ID3V2GetGenreW(TagSession& s)
{
    const TagLib::ID3v2::Tag* tag = currentId3v2(s);
    return tag ? readId3v2Genre(*tag) : QString();
}

void ID3V2SetGenreW(TagSession& s, const QString& textString)
{
    changeId3v2(s, [textString](TagLib::ID3v2::Tag& tag) { tag.setGenre(toTagString(textString)); });
}

} // namespace sonavi::platform::tags
