/*
 * Builds and reads ID3v2 frames whose bodies are laid out here field by field. An Add routine
 * checks its values, joins the fields into a body and puts the frame into the session's ID3v2 tag,
 * either beside others of its kind or in place of the one there. A Get routine goes the other way:
 * bodyAt finds the frame and gives its bytes, a FieldReader steps over the fields before the
 * wanted one, and frameField or copyField hands over the value. Both sides rely on the same order
 * and widths of fields, so they must be changed together. The changes reach the disk with the next
 * ID3v2 save.
 */
#include "platform/tags/id3v2_binaryframes.h"

#include "platform/tags/frameid.h"
#include "platform/tags/id3v2_access.h"
#include "platform/tags/id3v2_kinds.h"
#include "platform/tags/id3v2_singleframes.h"
#include "platform/tags/id3v2_textprops.h"
#include "platform/tags/picturedata.h"
#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"

#include <optional>
#include <taglib/eventtimingcodesframe.h>
#include <taglib/relativevolumeframe.h>
#include <taglib/unknownframe.h>

namespace sonavi::platform::tags {

using namespace TagLib::ID3v2;
using TagLib::ByteVector;

namespace {

// Reads the fields of a frame body in order. A field that runs past the end clears ok(); from then on
// every field reads as empty.
class FieldReader {
public:
    explicit FieldReader(ByteVector body) : body_(std::move(body)) {}

    // Once false it stays false, so one check after the last read covers all the fields before it.
    bool ok() const { return ok_; }

    quint32 readNumber(unsigned bytes)
    {
        // pos_ never passes the size, so this unsigned difference can't wrap; comparing pos_ +
        // bytes with the size could overflow.
        if (!ok_ || body_.size() - pos_ < bytes) {
            ok_ = false;
            return 0;
        }
        quint32 value = 0;
        // Most significant byte first: 01 2C gives 1 * 256 + 44 = 300. More than four bytes would
        // push the first ones out of value, so longer stretches are skipped with fixed().
        for (unsigned i = 0; i < bytes; ++i)
            value = (value << 8) | quint8(body_[pos_ + i]);
        pos_ += bytes;
        return value;
    }

    // Takes a field of known length without a terminator. It also serves to step over a whole
    // head, of which the result is then ignored.
    QByteArray fixed(unsigned bytes)
    {
        if (!ok_ || body_.size() - pos_ < bytes) {
            ok_ = false;
            return {};
        }
        const QByteArray field(body_.data() + pos_, bytes);
        pos_ += bytes;
        return field;
    }

    // A Latin-1 text up to its terminator; the last field of a body may lack one.
    QString latin1() { return QString::fromLatin1(terminated(1)); }

    // A text in one of the four ID3v2 encodings, up to its terminator.
    QString text(int encoding)
    {
        // Encodings 1 and 2 are UTF-16, whose terminator is two zero bytes; 0 and 3 are Latin-1
        // and UTF-8 with one.
        const bool wide = encoding == 1 || encoding == 2;
        const QByteArray bytes = terminated(wide ? 2 : 1);
        // An unknown encoding gives an empty text, but only after its bytes were passed over and
        // without clearing ok(), so the fields behind it are still read.
        if (encoding < 0 || encoding > 3)
            return {};
        // TagLib numbers its string types as ID3v2 numbers its encodings, so the number can be
        // cast directly.
        return fromTagString(TagLib::String(ByteVector(bytes.constData(), unsigned(bytes.size())), TagLib::String::Type(encoding)));
    }

    // At the end of the body this gives no bytes and leaves ok() true: a frame without data is not
    // malformed.
    QByteArray rest()
    {
        if (!ok_)
            return {};
        const QByteArray bytes(body_.data() + pos_, body_.size() - pos_);
        pos_ = body_.size();
        return bytes;
    }

private:
    QByteArray terminated(unsigned width)
    {
        if (!ok_)
            return {};
        // The search moves in steps of the terminator's width from pos_. In little-endian UTF-16,
        // "A" and its terminator are 41 00 00 00: a search at every byte would stop at byte 1, in
        // the middle of the letter, while steps of 2 stop at byte 2.
        const int end = body_.find(ByteVector(width, '\0'), pos_, int(width));
        const unsigned stop = end < 0 ? body_.size() : unsigned(end);
        const QByteArray bytes(body_.data() + pos_, stop - pos_);
        // The terminator is passed over but isn't part of the result. Without one the field takes
        // all that is left, and a number read after it then clears ok().
        pos_ = end < 0 ? body_.size() : stop + width;
        return bytes;
    }

    ByteVector body_;
    unsigned pos_ = 0;
    bool ok_ = true;
};

// Keeps the low bytes of the four that fromUInt gives, highest first: 300 in 3 bytes is 00 00 01
// 2C without its first byte, so 00 01 2C. Higher bytes are dropped without notice, so callers
// check the range first; bytes must be 1 to 4.
ByteVector bigEndianBytes(quint32 value, unsigned bytes) { return ByteVector::fromUInt(value).mid(4 - bytes); }

// The closing zero is where FieldReader::latin1 stops; without it the next field would read as
// part of the text.
ByteVector latin1Field(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return ByteVector(bytes.constData(), unsigned(bytes.size())) + ByteVector(1, '\0');
}

// TagLib puts a byte order mark before UTF-16 text, as encoding 1 wants it. The terminator is two
// bytes wide to match.
ByteVector utf16Field(const QString& text) { return toTagString(text).data(TagLib::String::UTF16) + ByteVector(2, '\0'); }

bool isByte(qint32 value) { return value >= 0 && value <= 255; }

// refuseId3v2 gives false, which the Add routines return as 0.
bool refuseValue(TagSession& s) { return refuseId3v2(s, TagError::ValueOutOfRange); }

// The body of the Index-th frame with id (from 1); nothing when there is none. ETCO and RVA2 are
// TagLib's own frames and are written back from their fields.
std::optional<ByteVector> bodyAt(TagSession& s, const char* id, qint16 Index, bool single)
{
    const Tag* tag = currentId3v2(s);
    const Frame* frame = tag ? nthFrame(*tag, id, Index) : nullptr;
    if (!frame) {
        // A kind that occurs once may well be absent, so that is no error; for the others Index
        // was wrong. Without an ID3v2 tag no error is set either.
        if (tag && !single)
            s.fail(TagError::IndexOutOfRange);
        return std::nullopt;
    }
    if (const auto* unknown = dynamic_cast<const UnknownFrame*>(frame))
        return unknown->data();
    // TagLib has parsed this frame, so its body is put together again: the format byte, then five
    // bytes an event, one of type and four of time. Two events make 1 + 2 * 5 = 11 bytes.
    if (const auto* events = dynamic_cast<const EventTimingCodesFrame*>(frame)) {
        ByteVector body(1, char(events->timestampFormat()));
        for (const auto& event : events->synchedEvents())
            body.append(ByteVector(1, char(event.type)) + ByteVector::fromUInt(event.time));
        return body;
    }
    // Rebuilt in the same way: the identification with its zero, then for each channel its type,
    // the adjustment in two bytes, the number of peak bits and the peak itself. A 16-bit peak
    // makes 1 + 2 + 1 + 2 = 6 bytes a channel.
    if (const auto* volume = dynamic_cast<const RelativeVolumeFrame*>(frame)) {
        ByteVector body = latin1Field(fromTagString(volume->identification()));
        for (const auto channel : volume->channels()) {
            const auto peak = volume->peakVolume(channel);
            body.append(ByteVector(1, char(channel)) + ByteVector::fromShort(volume->volumeAdjustmentIndex(channel))
                        + ByteVector(1, char(peak.bitsRepresentingPeak)) + peak.peakVolume);
        }
        return body;
    }
    // A frame held in some other TagLib class reads like a missing one, without an error.
    return std::nullopt;
}

// Reads one field with read from the body of the Index-th frame with id; the empty value when there is no
// such frame or its body is too short (then with an error text).
template <class Read>
auto frameField(TagSession& s, const char* id, qint16 Index, bool single, Read read)
{
    using Value = decltype(read(std::declval<FieldReader&>()));
    const std::optional<ByteVector> body = bodyAt(s, id, Index, single);
    if (!body)
        return Value{};
    FieldReader fields(*body);
    const Value value = read(fields);
    // Tested after read, which may take several fields, and a partial result is thrown away. An
    // AENC body with one byte after its URL gives 0 for the preview start and sets MalformedTag.
    if (!fields.ok()) {
        s.fail(TagError::MalformedTag, s.currentPath());
        return Value{};
    }
    return value;
}

// The stored numbers are unsigned: 40000 in a two-byte field gives 32767 here, where a plain cast
// would give -25536.
qint16 cappedShort(quint32 value) { return qint16(qMin<quint32>(value, 0x7FFF)); }
qint32 cappedLong(quint32 value) { return qint32(qMin<quint32>(value, 0x7FFFFFFF)); }

// The bytes of a field read by read into arr, at most maxLen of them.
template <class Read>
qint32 copyField(TagSession& s, QByteArray& arr, qint32 maxLen, const char* id, qint16 Index, bool single, Read read)
{
    // Tested before the frame is looked up, so an unfit length is reported even when there is no
    // such frame.
    if (maxLen < 0 || maxLen > arr.size()) {
        s.fail(TagError::BadByteArray);
        return 0;
    }
    const QByteArray bytes = frameField(s, id, Index, single, read);
    // A missing frame, a malformed one and an empty field all arrive here as no bytes, and the
    // last argument is then false.
    return giveBytes(s, arr, maxLen, bytes.constData(), bytes.size(), !bytes.isEmpty());
}

qint16 appendFrame(TagSession& s, const char* id, const ByteVector& body)
{
    // The frame is created inside the change, so each run of it gives the tag a frame of its own,
    // which the tag then owns. The body is copied into the change but id stays a bare pointer, so
    // it must be a string literal or live as long as the session keeps the change.
    return changeId3v2(s, [id, body](Tag& tag) { tag.addFrame(new UnknownFrame(rawId3v2Frame(id, body))); }) ? 1 : 0;
}

// The bytes of arr a member adds; false (the save refused) when length goes beyond the array.
bool bytesOf(TagSession& s, const QByteArray& arr, qint32 length, ByteVector* out)
{
    QByteArray bytes;
    if (!takeBytes(s, arr, length, &bytes))
        return false;
    *out = toByteVector(bytes);
    return true;
}

} // namespace

// --- AENC: owner, preview start and length, encryption data ---

qint16 ID3V2AddAudioEncryptionW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& URL, qint16 PreviewStart, qint16 PreviewLength)
{
    ByteVector data;
    if (!bytesOf(s, arr, maxLen, &data))
        return 0;
    // A negative number would be stored as a large unsigned one, -1 as 65535.
    if (PreviewStart < 0 || PreviewLength < 0)
        return refuseValue(s);
    // The data goes last because nothing in the frame tells its length: on reading, rest() takes
    // whatever follows the fixed fields.
    return appendFrame(s, "AENC", latin1Field(URL) + bigEndianBytes(quint16(PreviewStart), 2) + bigEndianBytes(quint16(PreviewLength), 2) + data);
}

QString ID3V2GetAudioEncryptionURLW(TagSession& s, qint16 Index)
{
    return frameField(s, "AENC", Index, false, [](FieldReader& f) { return f.latin1(); });
}

qint16 ID3V2GetAudioEncryptionPreviewStartW(TagSession& s, qint16 Index)
{
    // The URL is read only to get past it, since its length decides where the number begins.
    return frameField(s, "AENC", Index, false, [](FieldReader& f) { f.latin1(); return cappedShort(f.readNumber(2)); });
}

qint16 ID3V2GetAudioEncryptionPreviewLengthW(TagSession& s, qint16 Index)
{
    return frameField(s, "AENC", Index, false, [](FieldReader& f) { f.latin1(); f.readNumber(2); return cappedShort(f.readNumber(2)); });
}

qint32 ID3V2GetAudioEncryptionDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index)
{
    // The four bytes skipped are the preview start and length together, two bytes each.
    return copyField(s, arr, maxLen, "AENC", Index, false, [](FieldReader& f) { f.latin1(); f.readNumber(4); return f.rest(); });
}

// --- ASPI: indexed data start and length, point count, bits per point, points ---

qint16 ID3V2AddAudioSeekPointW(TagSession& s, const QByteArray& arr, qint32 maxLen, qint32 start, qint32 Length, qint16 numbers, qint16 BitsPerPoint)
{
    ByteVector points;
    if (!bytesOf(s, arr, maxLen, &points))
        return 0;
    if (!isByte(BitsPerPoint) || start < 0 || Length < 0 || numbers < 0)
        return refuseValue(s);
    // The head is 4 + 4 + 2 + 1 = 11 bytes, the count that the routine for the data skips. The
    // number of points is stored as given and isn't compared with the array.
    return replaceSingleFrame(s, "ASPI", bigEndianBytes(quint32(start), 4) + bigEndianBytes(quint32(Length), 4) + bigEndianBytes(quint16(numbers), 2)
                                             + bigEndianBytes(quint8(BitsPerPoint), 1) + points);
}

qint32 ID3V2GetAudioSeekPointStartW(TagSession& s)
{
    return frameField(s, "ASPI", 1, true, [](FieldReader& f) { return cappedLong(f.readNumber(4)); });
}

qint32 ID3V2GetAudioSeekPointLengthW(TagSession& s)
{
    return frameField(s, "ASPI", 1, true, [](FieldReader& f) { f.readNumber(4); return cappedLong(f.readNumber(4)); });
}

qint32 ID3V2GetAudioSeekPointNumberW(TagSession& s)
{
    // Steps over the start and the length, four bytes each.
    return frameField(s, "ASPI", 1, true, [](FieldReader& f) { f.fixed(8); return cappedLong(f.readNumber(2)); });
}

qint32 ID3V2GetAudioSeekPointBitsPerIndexpointW(TagSession& s)
{
    return frameField(s, "ASPI", 1, true, [](FieldReader& f) { f.readNumber(4); f.readNumber(4); f.readNumber(2); return cappedLong(f.readNumber(1)); });
}

qint32 ID3V2GetAudioSeekPointDataW(TagSession& s, QByteArray& arr, qint32 maxLen)
{
    return copyField(s, arr, maxLen, "ASPI", 1, true, [](FieldReader& f) { f.fixed(11); return f.rest(); });
}

// --- COMR: price, valid until, contact, received as, seller, description, logo ---

namespace {

// The fields of a COMR body in the order they are stored, apart from the encoding, which is needed
// only while reading.
struct Commercial {
    QString price, validUntil, contact;
    qint16 receivedAs = 0;
    QString seller, description, mime;
    QByteArray logo;
};

// The place of a field depends on the lengths of all those before it, so each getter reads the
// whole body and picks one member. The order of these statements is the frame's layout and can't
// be changed.
Commercial commercialOf(FieldReader& f)
{
    Commercial c;
    // Applies to the seller and the description only; price, contact and MIME type are Latin-1
    // whatever it says.
    const int encoding = int(f.readNumber(1));
    c.price = f.latin1();
    // The date has no terminator: it is always eight characters.
    c.validUntil = QString::fromLatin1(f.fixed(8));
    c.contact = f.latin1();
    c.receivedAs = qint16(f.readNumber(1));
    c.seller = f.text(encoding);
    c.description = f.text(encoding);
    // A frame without a logo ends before this field. Both reads then give nothing and leave ok()
    // true.
    c.mime = f.latin1();
    c.logo = f.rest();
    return c;
}

// One malformed field empties them all: if the body ends before the receivedAs byte, even the
// price, though it could be read, comes back as "".
template <class Member>
auto commercialField(TagSession& s, qint16 Index, Member member)
{
    return frameField(s, "COMR", Index, false, [member](FieldReader& f) { return commercialOf(f).*member; });
}

} // namespace

qint16 ID3V2AddCommercialFrameW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& Price, const QString& validUntil,
                                const QString& contactUrl, qint16 receivedAs, const QString& Seller, const QString& Description)
{
    ByteVector logo;
    if (!bytesOf(s, arr, maxLen, &logo))
        return 0;
    // The frame allows a PNG or JPEG logo only.
    const QString mime = logo.isEmpty() ? QString() : pictureMime(QByteArray(logo.data(), logo.size()));
    const bool logoFits = logo.isEmpty() || mime == "image/png" || mime == "image/jpeg";
    // The date must have eight characters because the reader takes exactly that many; another
    // length would shift every field after it.
    if (!isEightDigitDate(validUntil) || !isByte(receivedAs) || !logoFits)
        return refuseValue(s);
    ByteVector body = ByteVector(1, char(TagLib::String::UTF16)) + latin1Field(Price) + toByteVector(validUntil.toLatin1())
                      + latin1Field(contactUrl) + ByteVector(1, char(receivedAs)) + utf16Field(Seller) + utf16Field(Description);
    // Without a logo the MIME type is left out as well, terminator included, which commercialOf
    // reads as two empty fields.
    if (!logo.isEmpty())
        body.append(latin1Field(mime) + logo);
    return appendFrame(s, "COMR", body);
}

QString ID3V2GetCommercialFramePriceW(TagSession& s, qint16 Index) { return commercialField(s, Index, &Commercial::price); }
QString ID3V2GetCommercialFrameValidUntilW(TagSession& s, qint16 Index) { return commercialField(s, Index, &Commercial::validUntil); }
QString ID3V2GetCommercialFrameContactURLW(TagSession& s, qint16 Index) { return commercialField(s, Index, &Commercial::contact); }
qint16 ID3V2GetCommercialFrameReceivedAsW(TagSession& s, qint16 Index) { return commercialField(s, Index, &Commercial::receivedAs); }
QString ID3V2GetCommercialFrameSellerNameW(TagSession& s, qint16 Index) { return commercialField(s, Index, &Commercial::seller); }
QString ID3V2GetCommercialFrameDescriptionW(TagSession& s, qint16 Index) { return commercialField(s, Index, &Commercial::description); }
QString ID3V2GetCommercialFramePictureMimeW(TagSession& s, qint16 Index) { return commercialField(s, Index, &Commercial::mime); }

qint32 ID3V2GetCommercialFramePictureW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index)
{
    return copyField(s, arr, maxLen, "COMR", Index, false, [](FieldReader& f) { return commercialOf(f).logo; });
}

// --- ENCR and GRID: owner, symbol, data; SIGN: symbol, data ---

namespace {

// ENCR and GRID have the same layout, so this writer and the three readers below serve both, told
// apart by id.
qint16 addOwnerSymbolData(TagSession& s, const char* id, const QByteArray& arr, qint32 length, const QString& URL, qint16 symbol)
{
    ByteVector data;
    if (!bytesOf(s, arr, length, &data))
        return 0;
    // The symbol has one byte: 256 would be stored as 0.
    if (!isByte(symbol))
        return refuseValue(s);
    return appendFrame(s, id, latin1Field(URL) + ByteVector(1, char(symbol)) + data);
}

QString ownerOf(TagSession& s, const char* id, qint16 Index)
{
    return frameField(s, id, Index, false, [](FieldReader& f) { return f.latin1(); });
}

qint16 ownerSymbolOf(TagSession& s, const char* id, qint16 Index)
{
    return frameField(s, id, Index, false, [](FieldReader& f) { f.latin1(); return qint16(f.readNumber(1)); });
}

qint32 ownerDataOf(TagSession& s, QByteArray& arr, qint32 maxLen, const char* id, qint16 Index)
{
    // The owner's text and the symbol are passed over, and what is left is the data, possibly
    // none.
    return copyField(s, arr, maxLen, id, Index, false, [](FieldReader& f) { f.latin1(); f.readNumber(1); return f.rest(); });
}

} // namespace

qint16 ID3V2AddEncryptionW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& URL, qint16 symbol)
{
    return addOwnerSymbolData(s, "ENCR", arr, maxLen, URL, symbol);
}
QString ID3V2GetEncryptionURLW(TagSession& s, qint16 Index) { return ownerOf(s, "ENCR", Index); }
qint16 ID3V2GetEncryptionSymbolW(TagSession& s, qint16 Index) { return ownerSymbolOf(s, "ENCR", Index); }
qint32 ID3V2GetEncryptionDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index) { return ownerDataOf(s, arr, maxLen, "ENCR", Index); }

qint16 ID3V2AddGroupIdentificationW(TagSession& s, const QByteArray& arr, qint32 Length, const QString& URL, qint16 symbol)
{
    return addOwnerSymbolData(s, "GRID", arr, Length, URL, symbol);
}
QString ID3V2GetGroupIdentificationURLW(TagSession& s, qint16 Index) { return ownerOf(s, "GRID", Index); }
qint16 ID3V2GetGroupIdentificationSymbolW(TagSession& s, qint16 Index) { return ownerSymbolOf(s, "GRID", Index); }
qint32 ID3V2GetGroupIdentificationDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index) { return ownerDataOf(s, arr, maxLen, "GRID", Index); }

// A SIGN body begins with the symbol, so the owner helpers, which step over a text first, can't
// read it.
qint16 ID3V2AddSignatureFrameW(TagSession& s, const QByteArray& arr, qint32 Length, qint16 GroupSymbol)
{
    ByteVector data;
    if (!bytesOf(s, arr, Length, &data))
        return 0;
    if (!isByte(GroupSymbol))
        return refuseValue(s);
    return appendFrame(s, "SIGN", ByteVector(1, char(GroupSymbol)) + data);
}

qint16 ID3V2GetSignatureFrameGroupSymbolW(TagSession& s, qint16 Index)
{
    return frameField(s, "SIGN", Index, false, [](FieldReader& f) { return qint16(f.readNumber(1)); });
}

qint32 ID3V2GetSignatureFrameDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index)
{
    return copyField(s, arr, maxLen, "SIGN", Index, false, [](FieldReader& f) { f.readNumber(1); return f.rest(); });
}

// --- EQU2: interpolation, identification, adjustment points (EQUA: adjustment bits, points) ---

qint16 ID3V2AddEqualisationW(TagSession& s, const QByteArray& arr, qint32 maxLen, qint16 Interpolationmethod, const QString& Identification)
{
    ByteVector points;
    if (!bytesOf(s, arr, maxLen, &points))
        return 0;
    if (!isByte(Interpolationmethod))
        return refuseValue(s);
    // The points are stored just as given; their form isn't checked.
    return appendFrame(s, "EQU2", ByteVector(1, char(Interpolationmethod)) + latin1Field(Identification) + points);
}

qint16 ID3V2GetEqualisationInterpolationW(TagSession& s, qint16 Index)
{
    return frameField(s, "EQU2", Index, false, [](FieldReader& f) { return qint16(f.readNumber(1)); });
}

QString ID3V2GetEqualisationIdentificationW(TagSession& s, qint16 Index)
{
    return frameField(s, "EQU2", Index, false, [](FieldReader& f) { f.readNumber(1); return f.latin1(); });
}

qint16 ID3V2GetEqualisationAdjustmentBitsW(TagSession& s, qint16 Index)
{
    // Read from EQUA, while the routines around it read EQU2. A tag that has only EQU2 frames
    // gives 0, without an error.
    return frameField(s, "EQUA", Index, true, [](FieldReader& f) { return qint16(f.readNumber(1)); });
}

qint32 ID3V2GetEqualisationDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index)
{
    return copyField(s, arr, maxLen, "EQU2", Index, false, [](FieldReader& f) { f.readNumber(1); f.latin1(); return f.rest(); });
}

// --- LINK: linked frame id, URL, additional data ---

qint16 ID3V2AddLinkedInformationW(TagSession& s, qint32 FrameIdentifier, const QString& URL, const QString& additionalData)
{
    const QByteArray id = frameIdText(FrameIdentifier);
    bool valid = id.size() == 4;
    // Only capital letters and digits make a frame id: "TALB" passes, while a FrameIdentifier of 0
    // gives four zero bytes and is refused.
    for (char c : id)
        valid = valid && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    if (!valid)
        return refuseValue(s);
    // The id always has four bytes and needs no terminator, and the additional data has none
    // because it runs to the end of the frame.
    return appendFrame(s, "LINK", toByteVector(id) + latin1Field(URL) + toByteVector(additionalData.toLatin1()));
}

qint32 ID3V2GetLinkedInformationFrameIdentifierW(TagSession& s, qint16 Index)
{
    // Four bytes read highest first give the number in the form it was passed in: 54 41 4C 42 is
    // 0x54414C42, "TALB".
    return frameField(s, "LINK", Index, false, [](FieldReader& f) { return qint32(f.readNumber(4)); });
}

QString ID3V2GetLinkedInformationURLW(TagSession& s, qint16 Index)
{
    return frameField(s, "LINK", Index, false, [](FieldReader& f) { f.readNumber(4); return f.latin1(); });
}

QString ID3V2GetLinkedInformationAdditionalDataW(TagSession& s, qint16 Index)
{
    return frameField(s, "LINK", Index, false, [](FieldReader& f) { f.readNumber(4); f.latin1(); return QString::fromLatin1(f.rest()); });
}

// --- MLLT: frames, bytes and milliseconds between references, deviation bits, references ---

qint16 ID3V2AddMpegLocationLookupTableW(TagSession& s, const QByteArray& arr, qint32 Length, qint32 Frames, qint32 Bytes, qint32 Milliseconds,
                                        qint16 BytesDeviation, qint16 MillisecondsDeviation)
{
    ByteVector references;
    if (!bytesOf(s, arr, Length, &references))
        return 0;
    // The upper limits are what two and three bytes can hold. Without them bigEndianBytes would
    // cut a larger number, storing 65536 frames as 0.
    if (!isByte(BytesDeviation) || !isByte(MillisecondsDeviation) || Frames < 0 || Frames > 0xFFFF || Bytes < 0 || Bytes > 0xFFFFFF
        || Milliseconds < 0 || Milliseconds > 0xFFFFFF)
        return refuseValue(s);
    // The head is 2 + 3 + 3 + 1 + 1 = 10 bytes. These widths stand again in lookupTableField, and
    // their sum in the routine for the data.
    return replaceSingleFrame(s, "MLLT", bigEndianBytes(quint32(Frames), 2) + bigEndianBytes(quint32(Bytes), 3) + bigEndianBytes(quint32(Milliseconds), 3)
                                             + bigEndianBytes(quint8(BytesDeviation), 1) + bigEndianBytes(quint8(MillisecondsDeviation), 1) + references);
}

namespace {
// Field 0 .. 4 of the lookup table's head: frames (2 bytes), bytes (3), milliseconds (3), two deviations (1 each).
qint32 lookupTableField(TagSession& s, int field)
{
    static constexpr unsigned widths[] = {2, 3, 3, 1, 1};
    return frameField(s, "MLLT", 1, true, [field](FieldReader& f) {
        // Field 2, the milliseconds, skips 2 + 3 = 5 bytes and then reads three.
        for (int i = 0; i < field; ++i)
            f.readNumber(widths[i]);
        return cappedLong(f.readNumber(widths[field]));
    });
}
} // namespace

qint32 ID3V2GetMpegLocationLookupTableFramesW(TagSession& s) { return lookupTableField(s, 0); }
qint32 ID3V2GetMpegLocationLookupTableBytesW(TagSession& s) { return lookupTableField(s, 1); }
qint32 ID3V2GetMpegLocationLookupTableMillisecondsW(TagSession& s) { return lookupTableField(s, 2); }
qint32 ID3V2GetMpegLocationLookupTableBytesDeviationW(TagSession& s) { return lookupTableField(s, 3); }
qint32 ID3V2GetMpegLocationLookupTableMillisecondsDeviationW(TagSession& s) { return lookupTableField(s, 4); }

qint32 ID3V2GetMpegLocationLookupTableDataW(TagSession& s, QByteArray& arr, qint32 maxLen)
{
    return copyField(s, arr, maxLen, "MLLT", 1, true, [](FieldReader& f) { f.fixed(10); return f.rest(); });
}

// --- MCDI: the CD's table of contents ---

qint16 ID3V2AddMusicCdIdentifierW(TagSession& s, const QByteArray& arr, qint32 Length)
{
    ByteVector toc;
    if (!bytesOf(s, arr, Length, &toc))
        return 0;
    // The table of contents is the whole body, with no head before it, so the getter takes
    // everything from the start.
    return replaceSingleFrame(s, "MCDI", toc);
}

qint32 ID3V2GetMusicCdIdentifierDataW(TagSession& s, QByteArray& arr, qint32 maxLen)
{
    return copyField(s, arr, maxLen, "MCDI", 1, true, [](FieldReader& f) { return f.rest(); });
}

// --- RVA2: identification, channel adjustments (TagLib's frame) ---

qint16 ID3V2AddRelativeVolumeAdjustmentW(TagSession& s, const QByteArray& arr, qint32 Length, const QString& Identifier)
{
    ByteVector channels;
    if (!bytesOf(s, arr, Length, &channels))
        return 0;
    const ByteVector body = latin1Field(Identifier) + channels;
    // Added beside the frames already there, since a tag may hold several with different
    // identifiers. The bytes are parsed by TagLib's own class, so the getters return what it made
    // of them, rebuilt by bodyAt.
    return changeId3v2(s, [body](Tag& tag) { tag.addFrame(new RelativeVolumeFrame(rawId3v2Frame("RVA2", body))); }) ? 1 : 0;
}

QString ID3V2GetRelativeVolumeAdjustmentIdentifierW(TagSession& s, qint16 Index)
{
    return frameField(s, "RVA2", Index, false, [](FieldReader& f) { return f.latin1(); });
}

qint32 ID3V2GetRelativeVolumeAdjustmentDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index)
{
    return copyField(s, arr, maxLen, "RVA2", Index, false, [](FieldReader& f) { f.latin1(); return f.rest(); });
}

// --- RVRB: reverb left and right (16 bit), bounces, feedback and premix (8 bit each) ---

qint16 ID3V2AddReverbW(TagSession& s, qint16 reverbLeft, qint16 reverbRight, qint16 bouncesLeft, qint16 bouncesRight,
                       qint16 feedbackLeftToLeft, qint16 feedbackLeftToRight, qint16 feedbackRightToRight,
                       qint16 feedbackRightToLeft, qint16 premixLeftToRight, qint16 premixRightToLeft)
{
    // Listed in the order of the body, where feedback right to right comes before right to left.
    const qint16 bytes[] = {bouncesLeft, bouncesRight, feedbackLeftToLeft, feedbackLeftToRight, feedbackRightToRight,
                            feedbackRightToLeft, premixLeftToRight, premixRightToLeft};
    if (reverbLeft < 0 || reverbRight < 0 || !std::all_of(std::begin(bytes), std::end(bytes), [](qint16 b) { return isByte(b); }))
        return refuseValue(s);
    // Two numbers of two bytes and eight single bytes make a body of 12.
    ByteVector body = bigEndianBytes(quint16(reverbLeft), 2) + bigEndianBytes(quint16(reverbRight), 2);
    for (qint16 b : bytes)
        body.append(char(b));
    return replaceSingleFrame(s, "RVRB", body);
}

// Fields are numbered by their place in the body: 0 and 1 are the reverb times, 2 to 9 the single
// bytes in the order ID3V2AddReverbW lists them. Another number gives 0 without an error.
qint16 ID3V2GetReverbValueW(TagSession& s, int field)
{
    if (field < 0 || field > 9)
        return 0;
    return frameField(s, "RVRB", 1, true, [field](FieldReader& f) {
        // Field 4 skips 2 + 2 + 1 + 1 = 6 bytes and reads the seventh, the feedback left to left.
        for (int i = 0; i < field; ++i)
            f.readNumber(i < 2 ? 2 : 1);
        return cappedShort(f.readNumber(field < 2 ? 2 : 1));
    });
}

// --- SYTC: time stamp format, tempo data ---

qint16 ID3V2AddSynchronizedTempoW(TagSession& s, const QByteArray& arr, qint32 Length, qint16 format)
{
    ByteVector tempo;
    if (!bytesOf(s, arr, Length, &tempo))
        return 0;
    if (!isByte(format))
        return refuseValue(s);
    // Only the format is checked; the tempo data is stored as given.
    return replaceSingleFrame(s, "SYTC", ByteVector(1, char(format)) + tempo);
}

qint16 ID3V2GetSynchronizedTempoFormatW(TagSession& s)
{
    return frameField(s, "SYTC", 1, true, [](FieldReader& f) { return qint16(f.readNumber(1)); });
}

qint32 ID3V2GetSynchronizedTempoDataW(TagSession& s, QByteArray& arr, qint32 maxLen)
{
    return copyField(s, arr, maxLen, "SYTC", 1, true, [](FieldReader& f) { f.readNumber(1); return f.rest(); });
}

// --- ETCO: time stamp format, events (TagLib's frame) ---

qint16 ID3V2AddEventTimingCodesW(TagSession& s, const QByteArray& arr, qint32 maxLen, qint16 TimestampFormat)
{
    ByteVector events;
    if (!bytesOf(s, arr, maxLen, &events))
        return 0;
    // An event is five bytes, so 12 bytes are refused while 10 make two events. An empty array
    // passes and leaves a frame with the format alone.
    if (!isByte(TimestampFormat) || events.size() % 5 != 0)
        return refuseValue(s);
    const ByteVector body = ByteVector(1, char(TimestampFormat)) + events;
    return changeId3v2(s, [body](Tag& tag) {
               // addFrame only appends, so the old frame has to go first; otherwise the getters,
               // which read frame 1, would go on giving the old events. Both steps are in one
               // change, so neither is kept without the other.
               tag.removeFrames("ETCO");
               tag.addFrame(new EventTimingCodesFrame(rawId3v2Frame("ETCO", body)));
           })
               ? 1
               : 0;
}

qint16 ID3V2GetEventTimingCodesTimestampFormatW(TagSession& s)
{
    return frameField(s, "ETCO", 1, true, [](FieldReader& f) { return qint16(f.readNumber(1)); });
}

qint32 ID3V2GetEventTimingCodesDataW(TagSession& s, QByteArray& arr, qint32 maxLen)
{
    // These are the events as bodyAt rebuilt them, so their size is a multiple of five.
    return copyField(s, arr, maxLen, "ETCO", 1, true, [](FieldReader& f) { f.readNumber(1); return f.rest(); });
}

} // namespace sonavi::platform::tags
