/*
 * Reads and replaces the ID3v2 frames that are kept once per tag here: ownership, seek offset,
 * position synchronisation and recommended buffer size. Writers check their ranges first, then
 * remove the old frame and add the new one within a single changeId3v2 call. OWNE goes through
 * TagLib's own class; the other three are raw bodies of big-endian numbers, written by
 * replaceSingleFrame and read back through singleBody and bigEndian. The byte positions in each
 * reader must therefore match the order in which its writer joins the fields.
 */
#include "platform/tags/id3v2_singleframes.h"

#include "platform/tags/id3v2_access.h"
#include "platform/tags/id3v2_textprops.h"
#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"

#include <taglib/ownershipframe.h>
#include <taglib/unknownframe.h>

namespace sonavi::platform::tags {

using namespace TagLib::ID3v2;
using TagLib::ByteVector;

namespace {

// Null when there is no tag, no OWNE frame, or one that TagLib did not parse into its ownership
// class. No error is set here for the last two, and the getters answer an empty string.
const OwnershipFrame* ownership(TagSession& s)
{
    const Tag* tag = currentId3v2(s);
    return tag && !tag->frameList("OWNE").isEmpty() ? dynamic_cast<const OwnershipFrame*>(tag->frameList("OWNE").front())
                                                     : nullptr;
}

// The body of the single frame id, checked to hold at least size bytes; empty (and the error set) when not.
ByteVector singleBody(TagSession& s, const char* id, unsigned size)
{
    // A missing frame is no error here: the body comes back empty and the readers answer 0.
    const Tag* tag = currentId3v2(s);
    if (!tag || tag->frameList(id).isEmpty())
        return {};
    const auto* frame = dynamic_cast<const UnknownFrame*>(tag->frameList(id).front());
    const ByteVector body = frame ? frame->data() : ByteVector();
    // A frame that is not an UnknownFrame has an empty body at this point, so it is reported as
    // malformed too.
    if (body.size() < size) {
        s.fail(TagError::MalformedTag, s.currentPath());
        return {};
    }
    return body;
}

// The caller must make sure that at + bytes lies within the body, and bytes may be 4 at most. 00
// 01 02 gives 258; values above 0x7FFFFFFF are capped so that the answer never turns negative.
qint32 bigEndian(const ByteVector& body, unsigned at, unsigned bytes)
{
    quint32 value = 0;
    for (unsigned i = 0; i < bytes; ++i)
        value = (value << 8) | quint8(body[at + i]);
    return qint32(qMin<quint32>(value, 0x7FFFFFFF));
}

bool refuse(TagSession& s) { return refuseId3v2(s, TagError::ValueOutOfRange); }

} // namespace

// Checks the form only, not month or day. isDigit also accepts digits of other scripts, hence the
// limit to ASCII, without which the conversion to Latin-1 would lose them.
bool isEightDigitDate(const QString& date)
{
    bool digits = date.size() == 8;
    for (QChar c : date)
        digits = digits && c.isDigit() && c.unicode() < 128;
    return digits;
}

// Removing first keeps the tag at one frame of this id. The lambda copies the body but only the
// pointer id, so id should be a string literal, as in the calls below.
qint16 replaceSingleFrame(TagSession& s, const char* id, const ByteVector& body)
{
    return changeId3v2(s, [id, body](Tag& tag) {
               tag.removeFrames(id);
               tag.addFrame(new UnknownFrame(rawId3v2Frame(id, body)));
           })
               ? 1
               : 0;
}

qint16 ID3V2AddOwnershipW(TagSession& s, const QString& Price, const QString& dateString, const QString& Seller)
{
    if (!isEightDigitDate(dateString))
        return refuse(s);
    return changeId3v2(s, [=](Tag& tag) {
               tag.removeFrames("OWNE");
               auto* frame = new OwnershipFrame(TagLib::String::UTF16);
               // Price and date are Latin-1 in this frame; the encoding given to the constructor
               // applies to the seller alone.
               frame->setPricePaid(TagLib::String(Price.toLatin1().constData(), TagLib::String::Latin1));
               frame->setDatePurchased(TagLib::String(dateString.toLatin1().constData(), TagLib::String::Latin1));
               frame->setSeller(toTagString(Seller));
               tag.addFrame(frame);
           })
               ? 1
               : 0;
}

QString ID3V2GetOwnershipPriceW(TagSession& s)
{
    const OwnershipFrame* f = ownership(s);
    return f ? fromTagString(f->pricePaid()) : QString();
}

QString ID3V2GetOwnershipDateW(TagSession& s)
{
    const OwnershipFrame* f = ownership(s);
    return f ? fromTagString(f->datePurchased()) : QString();
}

QString ID3V2GetOwnershipSellerW(TagSession& s)
{
    const OwnershipFrame* f = ownership(s);
    return f ? fromTagString(f->seller()) : QString();
}

qint16 ID3V2AddSeekOffsetW(TagSession& s, qint32 Counter)
{
    if (Counter < 0)
        return refuse(s);
    // fromUInt writes four bytes, highest first: 258 becomes 00 00 01 02.
    return replaceSingleFrame(s, "SEEK", ByteVector::fromUInt(quint32(Counter)));
}

qint32 ID3V2GetSeekOffsetW(TagSession& s)
{
    const ByteVector body = singleBody(s, "SEEK", 4);
    return body.isEmpty() ? 0 : bigEndian(body, 0, 4);
}

qint16 ID3V2AddPositionSynchronisationW(TagSession& s, qint16 TimestampFormat, qint32 Position)
{
    if (TimestampFormat < 0 || TimestampFormat > 255 || Position < 0)
        return refuse(s);
    // One format byte and four position bytes, the 5 the readers ask for: format 2 and position
    // 1000 give 02 00 00 03 E8.
    return replaceSingleFrame(s, "POSS", ByteVector(1, char(TimestampFormat)) + ByteVector::fromUInt(quint32(Position)));
}

qint16 ID3V2GetPositionSynchronisationTimestampFormatW(TagSession& s)
{
    const ByteVector body = singleBody(s, "POSS", 5);
    return body.isEmpty() ? 0 : qint16(quint8(body[0]));
}

qint32 ID3V2GetPositionSynchronisationValueW(TagSession& s)
{
    const ByteVector body = singleBody(s, "POSS", 5);
    // singleBody has already ensured four bytes behind the format byte, so four are read, and
    // bytes behind those are ignored.
    return body.isEmpty() ? 0 : bigEndian(body, 1, qMin(4u, body.size() - 1));
}

qint16 ID3V2AddRecommendedBufferSizeW(TagSession& s, qint32 BufferSize, qint16 EmbeddedInfoFlag, qint32 offset)
{
    if (BufferSize < 0 || BufferSize > 0xFFFFFF || EmbeddedInfoFlag < 0 || EmbeddedInfoFlag > 255 || offset < 0)
        return refuse(s);
    // The size field has three bytes, so the top byte, 0 thanks to the check above, is dropped:
    // 4096 goes from 00 00 10 00 to 00 10 00.
    const ByteVector size = ByteVector::fromUInt(quint32(BufferSize)).mid(1);
    return replaceSingleFrame(s, "RBUF", size + ByteVector(1, char(EmbeddedInfoFlag)) + ByteVector::fromUInt(quint32(offset)));
}

qint32 ID3V2GetRecommendedBufferSizeValueW(TagSession& s)
{
    const ByteVector body = singleBody(s, "RBUF", 4);
    return body.isEmpty() ? 0 : bigEndian(body, 0, 3);
}

qint16 ID3V2GetRecommendedBufferSizeFlagW(TagSession& s)
{
    const ByteVector body = singleBody(s, "RBUF", 4);
    // Through quint8 a flag byte of 0x80 reads as 128 and not as a negative number.
    return body.isEmpty() ? 0 : qint16(quint8(body[3]));
}

qint32 ID3V2GetRecommendedBufferSizeOffsetW(TagSession& s)
{
    // The offset is optional.
    const ByteVector body = singleBody(s, "RBUF", 4);
    // The offset starts behind three size bytes and one flag byte and needs four more. A body of 4
    // to 7 bytes is accepted and answers 0.
    return body.size() >= 8 ? bigEndian(body, 4, 4) : 0;
}

} // namespace sonavi::platform::tags
