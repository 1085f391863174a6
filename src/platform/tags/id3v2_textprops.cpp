/*
 * Handles URL frames and the play counter, and turns text frames into QString even where TagLib
 * kept them as raw bytes. To create a frame, the setters build its bytes with rawId3v2Frame and
 * pass them to a TagLib constructor. Each setter checks its arguments before changeId3v2, so a
 * refused value leaves the old frame in place, and then removes the frames with that id before
 * adding the new one.
 */
#include "platform/tags/id3v2_textprops.h"

#include "platform/tags/frameid.h"
#include "platform/tags/id3v2_access.h"
#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"

#include <taglib/id3v2synchdata.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unknownframe.h>
#include <taglib/urllinkframe.h>
#include <vector>

namespace sonavi::platform::tags {

using TagLib::ByteVector;
using TagLib::ID3v2::Frame;
using TagLib::ID3v2::TextIdentificationFrame;
using TagLib::ID3v2::UnknownFrame;
using TagLib::ID3v2::UrlLinkFrame;

namespace {

bool isUrlFrame(const ByteVector& id) { return id.size() == 4 && id[0] == 'W' && id != "WXXX"; }

} // namespace

// The text may end in zeros.
QString decodeId3v2TextBody(const ByteVector& body)
{
    if (body.isEmpty())
        return {};
    // Where char is signed, a byte above 127 arrives as a negative number, hence the lower bound.
    const int encoding = body[0];
    if (encoding < 0 || encoding > 3)
        return {};
    ByteVector text = body.mid(1);
    const bool wide = encoding == 1 || encoding == 2;
    // UTF-16 loses zeros in whole pairs only. The bytes 41 00 00 00 shrink to 41 00 and stop
    // there, as the last zero belongs to the letter A.
    while (text.size() >= (wide ? 2u : 1u) && text[text.size() - 1] == 0 && (!wide || text[text.size() - 2] == 0))
        text.resize(text.size() - (wide ? 2 : 1));
    return fromTagString(TagLib::String(text, TagLib::String::Type(encoding)));
}

ByteVector rawId3v2Frame(const char* id, const ByteVector& body)
{
    // The size is synchsafe, seven bits to a byte: a body of 200 bytes gives 00 00 01 48, that is
    // 128 + 72. The two zero bytes are the flags.
    return ByteVector(id, 4) + TagLib::ID3v2::SynchData::fromUInt(body.size()) + ByteVector(2, '\0') + body;
}

QString id3v2FrameText(const Frame& frame)
{
    // Raw bytes are decoded only under an id starting with T; other unknown frames have no text
    // here and read as empty.
    if (const auto* unknown = dynamic_cast<const UnknownFrame*>(&frame))
        return frame.frameID().startsWith("T") ? decodeId3v2TextBody(unknown->data()) : QString();
    // Several values of a 2.4 frame are told apart (TagLib would join them with a blank).
    if (const auto* text = dynamic_cast<const TextIdentificationFrame*>(&frame);
        text && !dynamic_cast<const TagLib::ID3v2::UserTextIdentificationFrame*>(&frame))
        return joinedTagValues(text->fieldList());
    // TXXX comes here too, because its field list starts with the description, which is no value.
    return fromTagString(frame.toString());
}

QString ID3V2GetURLFrameW(TagSession& s, qint32 frameID)
{
    const TagLib::ID3v2::Tag* tag = currentId3v2(s);
    const ByteVector id = storedFrameId(frameID);
    if (!tag || !isUrlFrame(id) || tag->frameList(id).isEmpty())
        return {};
    const auto* frame = dynamic_cast<const UrlLinkFrame*>(tag->frameList(id).front());
    return frame ? fromTagString(frame->url()) : QString();
}

void ID3V2SetURLFrameW(TagSession& s, qint32 frameID, const QString& textString)
{
    const ByteVector id = storedFrameId(frameID);
    if (!isUrlFrame(id)) {
        refuseId3v2(s, TagError::IndexOutOfRange);
        return;
    }
    changeId3v2(s, [id, textString](TagLib::ID3v2::Tag& tag) {
        tag.removeFrames(id);
        if (textString.isEmpty())
            return;
        // The single blank is only a placeholder body that setUrl replaces. The tag owns the frame
        // after addFrame.
        auto* frame = new UrlLinkFrame(rawId3v2Frame(id.data(), ByteVector(1, ' ')));
        // URLs are Latin-1 by the standard.
        frame->setUrl(TagLib::String(textString.toLatin1().constData(), TagLib::String::Latin1));
        tag.addFrame(frame);
    });
}

qint32 ID3V2GetPlayCounterW(TagSession& s)
{
    const TagLib::ID3v2::Tag* tag = currentId3v2(s);
    if (!tag || tag->frameList("PCNT").isEmpty())
        return 0;
    const auto* frame = dynamic_cast<const UnknownFrame*>(tag->frameList("PCNT").front());
    const ByteVector body = frame ? frame->data() : ByteVector();
    // A first frame that is no UnknownFrame leaves body empty, and so also ends as a malformed
    // tag.
    if (body.size() < 4) {
        s.fail(TagError::MalformedTag, s.currentPath());
        return 0;
    }
    // At least 32 bits, more when the count outgrows them; the long shows the largest it holds.
    quint64 value = 0;
    // Bytes come highest first: 00 00 01 02 is 258. The limit is tested before each shift, so
    // value stays below 40 bits however long the body is; the final qMin covers what the last byte
    // added.
    for (unsigned i = 0; i < body.size(); ++i) {
        if (value > 0x7FFFFFFF)
            return 0x7FFFFFFF;
        value = (value << 8) | quint8(body[i]);
    }
    return qint32(qMin<quint64>(value, 0x7FFFFFFF));
}

void ID3V2SetPlayCounterW(TagSession& s, qint32 Counter)
{
    if (Counter < 0) {
        refuseId3v2(s, TagError::ValueOutOfRange);
        return;
    }
    changeId3v2(s, [Counter](TagLib::ID3v2::Tag& tag) {
        tag.removeFrames("PCNT");
        // fromUInt writes four bytes, highest first, which is the order the getter reads.
        tag.addFrame(new UnknownFrame(rawId3v2Frame("PCNT", ByteVector::fromUInt(quint32(Counter)))));
    });
}

} // namespace sonavi::platform::tags
