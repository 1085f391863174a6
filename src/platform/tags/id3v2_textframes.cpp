#include "platform/tags/id3v2_textframes.h"

#include "platform/tags/fields.h"
#include "platform/tags/frameid.h"
#include "platform/tags/id3v2_access.h"
#include "platform/tags/id3v2_textprops.h"
#include "platform/tags/tagtext.h"

#include <taglib/textidentificationframe.h>

namespace sonavi::platform::tags {

namespace {

// Years of version 2.3 (TYER, TORY) are the first four characters of TagLib's 2.4 time stamp.
bool isYearFrame(qint32 frameID) { return frameID == frameId("TYER") || frameID == frameId("TORY"); }

bool isTextFrame(const TagLib::ByteVector& id) { return id.size() == 4 && id[0] == 'T' && id != "TXXX"; }

} // namespace

QString readId3v2TextFrame(const TagLib::ID3v2::Tag& tag, qint32 frameID)
{
    const TagLib::ID3v2::FrameList& frames = tag.frameList(storedFrameId(frameID));
    if (frames.isEmpty())
        return {};
    const QString text = id3v2FrameText(*frames.front());
    return isYearFrame(frameID) ? text.left(4) : text;
}

void writeId3v2TextFrame(TagLib::ID3v2::Tag& tag, qint32 frameID, const QString& text)
{
    const TagLib::ByteVector id = storedFrameId(frameID);
    if (!isTextFrame(id))
        return;
    if (text.isEmpty()) {
        tag.removeFrames(id);
        return;
    }
    const TagLib::ID3v2::FrameList frames = tag.frameList(id);
    auto* existing = frames.isEmpty() ? nullptr : dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frames.front());
    QString value = text;
    if (existing && isYearFrame(frameID) && value.size() == 4) {
        // Keep the day and time that a 2.4 time stamp holds after the year.
        const QString old = fromTagString(existing->toString());
        if (old.size() > 4 && old.at(4) == QLatin1Char('-'))
            value += old.mid(4);
    }
    if (!existing) {
        tag.removeFrames(id);
        existing = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::Latin1);
        tag.addFrame(existing);
    } else {
        for (auto it = std::next(frames.begin()); it != frames.end(); ++it)
            tag.removeFrame(*it);
    }
    // TagLib widens the encoding when the text needs more than Latin-1.
    existing->setText(toTagString(value));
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
    return tag ? fromTagString(tag->genre()) : QString();
}

void ID3V2SetGenreW(TagSession& s, const QString& textString)
{
    changeId3v2(s, [textString](TagLib::ID3v2::Tag& tag) { tag.setGenre(toTagString(textString)); });
}

} // namespace sonavi::platform::tags
