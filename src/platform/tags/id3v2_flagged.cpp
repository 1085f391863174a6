#include "platform/tags/id3v2_flagged.h"

#include "platform/tags/id3v2_dates.h"
#include "platform/tags/id3v2_frameflags.h"

#include <QtEndian>
#include <algorithm>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <zlib.h>

namespace sonavi::platform::tags {

namespace {

// The format flags of the two versions.
constexpr quint8 kGrouping3 = 0x20, kEncryption3 = 0x40, kCompression3 = 0x80;
constexpr quint8 kGrouping4 = 0x40, kCompression4 = 0x08, kEncryption4 = 0x04, kUnsynchronised4 = 0x02,
                 kDataLength4 = 0x01;

quint32 synchsafe(QByteArrayView bytes, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = at; i < at + 4; ++i)
        value = (value << 7) | (quint8(bytes.at(i)) & 0x7F);
    return value;
}

QByteArray toSynchsafe(quint32 value)
{
    const char bytes[4] = {char((value >> 21) & 0x7F), char((value >> 14) & 0x7F), char((value >> 7) & 0x7F),
                           char(value & 0x7F)};
    return QByteArray(bytes, 4);
}

QByteArray toBigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// FF 00 stands for FF in unsynchronised data.
QByteArray resynchronised(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        out += data.at(i);
        if (quint8(data.at(i)) == 0xFF && i + 1 < data.size() && data.at(i + 1) == '\0')
            ++i;
    }
    return out;
}

// Whether data is a whole zlib stream, as a compressed frame's fields are; size (where given) takes the size of what
// it inflates to, out (where given) the bytes. Inflated a block at a time: its size says nothing of what a crafted one
// holds.
bool inflates(const QByteArray& data, qint64* size = nullptr, QByteArray* out = nullptr)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    Bytef block[16384];
    qint64 made = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = block;
        stream.avail_out = sizeof block;
        result = inflate(&stream, Z_NO_FLUSH);
        made += qint64(sizeof block - stream.avail_out);
        if (out)
            out->append(reinterpret_cast<const char*>(block), qsizetype(sizeof block - stream.avail_out));
        if (result == Z_BUF_ERROR && stream.avail_out == 0)
            result = Z_OK; // the block was full: there is more
    }
    inflateEnd(&stream);
    if (size)
        *size = made;
    return result == Z_STREAM_END;
}

// What the flags and the bytes before the fields say, whichever version wrote them.
struct FlaggedFrame {
    quint8 status4 = 0; // in the layout of version 2.4
    bool compressed = false, encrypted = false, grouped = false;
    quint8 method = 0, group = 0;
    bool hasLength = false;
    quint32 length = 0; // of the fields when decoded
    QByteArray fields;
};

FlaggedFrame readFlags(const RawId3v2Frame& raw, int version)
{
    FlaggedFrame f;
    QByteArray data = raw.payload;
    qsizetype at = 0;
    const auto take = [&](qsizetype n) {
        const QByteArray part = data.mid(at, n);
        at += n;
        return part.leftJustified(n, '\0', true);
    };
    if (version == 3) {
        f.status4 = quint8((raw.status >> 1) & 0x70);
        f.compressed = raw.format & kCompression3;
        f.encrypted = raw.format & kEncryption3;
        f.grouped = raw.format & kGrouping3;
        if (f.compressed) {
            f.hasLength = true;
            f.length = qFromBigEndian<quint32>(take(4).constData());
        }
        if (f.encrypted)
            f.method = quint8(take(1).at(0));
        if (f.grouped)
            f.group = quint8(take(1).at(0));
    } else {
        f.status4 = raw.status & 0x70;
        if (raw.format & kUnsynchronised4)
            data = resynchronised(data);
        f.compressed = raw.format & kCompression4;
        f.encrypted = raw.format & kEncryption4;
        f.grouped = raw.format & kGrouping4;
        if (f.grouped)
            f.group = quint8(take(1).at(0));
        if (f.encrypted)
            f.method = quint8(take(1).at(0));
        if (raw.format & kDataLength4) {
            f.hasLength = true;
            f.length = synchsafe(take(4), 0);
        }
    }
    f.fields = data.mid(at);
    return f;
}

RawId3v2Frame toRaw(const QByteArray& id, const FlaggedFrame& f, int version)
{
    RawId3v2Frame out;
    out.id = id;
    if (version == 3) {
        out.status = quint8(f.status4 << 1);
        out.format = quint8((f.compressed ? kCompression3 : 0) | (f.encrypted ? kEncryption3 : 0)
                            | (f.grouped ? kGrouping3 : 0));
        if (f.compressed)
            out.payload += toBigEndian(f.length);
        if (f.encrypted)
            out.payload += char(f.method);
        if (f.grouped)
            out.payload += char(f.group);
    } else {
        out.status = f.status4;
        out.format = quint8((f.grouped ? kGrouping4 : 0) | (f.compressed ? kCompression4 : 0)
                            | (f.encrypted ? kEncryption4 : 0) | (f.hasLength ? kDataLength4 : 0));
        if (f.grouped)
            out.payload += char(f.group);
        if (f.encrypted)
            out.payload += char(f.method);
        if (f.hasLength)
            out.payload += toSynchsafe(f.length);
    }
    out.payload += f.fields;
    return out;
}

// The frame as version 2.<version> writes it; the same bytes when that is the version it came from.
RawId3v2Frame writeFlags(const RawId3v2Frame& raw, int from, int version)
{
    if (from == version && !(version == 4 && (raw.format & kUnsynchronised4)))
        return raw;
    return toRaw(raw.id, readFlags(raw, from), version);
}

// An encrypted frame as the file holds it. TagLib writes its header without flags; the flags are put back
// into the written tag afterwards (restoreKeptId3v2Frames).
class KeptFrame : public TagLib::ID3v2::Frame {
public:
    KeptFrame(RawId3v2Frame raw, int version, QByteArray text = {})
        : Frame(TagLib::ByteVector(raw.id.constData(), 4) + TagLib::ByteVector(6, '\0')), raw_(std::move(raw)),
          version_(version), text_(std::move(text))
    {
    }
    TagLib::String toString() const override { return TagLib::String(text_.constData(), TagLib::String::UTF8); }
    const QByteArray& id() const { return raw_.id; }
    // TagLib converts some frames by their id as it renders a tag (TDOR into TORY, TCON's genre numbers):
    // a kept frame goes through under an id it leaves alone, and gets its own back in the file.
    void renderUnder(const QByteArray& id) { header()->setFrameID(TagLib::ByteVector(id.constData(), 4)); }
    // As written into a tag of version 2.<version>.
    RawId3v2Frame as(int version) const { return writeFlags(raw_, version_, version); }
    // Whether that version has a place for all its flags say.
    bool fits(int version) const
    {
        if (version == version_)
            return true;
        const FlaggedFrame f = readFlags(raw_, version_);
        return !f.compressed || (version == 3 ? f.hasLength : f.length <= 0x0FFFFFFFu);
    }
    // The same whichever version holds the frame.
    QByteArray value() const
    {
        const RawId3v2Frame four = as(4);
        return four.id + char(four.status) + char(four.format) + four.payload;
    }

protected:
    void parseFields(const TagLib::ByteVector&) override {}
    TagLib::ByteVector renderFields() const override
    {
        const QByteArray payload = as(int(header()->version())).payload;
        return TagLib::ByteVector(payload.constData(), unsigned(payload.size()));
    }

private:
    RawId3v2Frame raw_;
    int version_;
    QByteArray text_; // UTF-8
};

// A frame read again as plain as TagLib reads it: a grouped frame without its group byte, and a 2.4 frame compressed
// without its data length inflated (TagLib takes the zlib stream's first bytes for the length and reads nothing);
// nullptr when TagLib makes no frame of it.
TagLib::ID3v2::Frame* readAgain(const RawId3v2Frame& raw, int version)
{
    FlaggedFrame f = readFlags(raw, version);
    f.grouped = false;
    if (f.compressed && !f.hasLength) {
        QByteArray fields;
        inflates(f.fields, nullptr, &fields);
        f.fields = fields;
        f.compressed = false;
    }
    const RawId3v2Frame plain = toRaw(raw.id, f, version);
    const auto size = quint32(plain.payload.size());
    const QByteArray bytes = plain.id + (version == 3 ? toBigEndian(size) : toSynchsafe(size)) + char(plain.status)
                             + char(plain.format) + plain.payload;
    TagLib::ID3v2::Header header;
    header.setMajorVersion(uint(version));
    const TagLib::ID3v2::Header* tagHeader = &header;
    return Id3v2FrameFactory::instance()->createFrame(TagLib::ByteVector(bytes.constData(), unsigned(bytes.size())),
                                                      tagHeader);
}

} // namespace

QByteArray leadingId3v2Tag(TagLib::MPEG::File& file)
{
    file.seek(0);
    const TagLib::ByteVector head = file.readBlock(10);
    if (head.size() < 10 || !head.startsWith("ID3"))
        return {};
    // Read in blocks into one buffer, no larger than what the file holds: a tag with a large picture is
    // held once.
    const qint64 end = 10 + qint64(synchsafe(QByteArrayView(head.data(), 10), 6));
    QByteArray tag(head.data(), 10);
    tag.reserve(qsizetype(std::clamp<qint64>(qint64(file.length()), 10, end)));
    constexpr qint64 kBlock = 1 << 20;
    while (tag.size() < end) {
        const TagLib::ByteVector block = file.readBlock(static_cast<unsigned long>(std::min(kBlock, end - tag.size())));
        if (block.isEmpty())
            break;
        tag.append(block.data(), qsizetype(block.size()));
    }
    return tag;
}

WrittenId3v2Tag writtenId3v2Tag(TagLib::MPEG::File& file)
{
    WrittenId3v2Tag written;
    file.seek(0);
    const TagLib::ByteVector head = file.readBlock(10);
    if (head.size() < 10 || !head.startsWith("ID3"))
        return written;
    written.version = head[3];
    const qint64 end = 10 + qint64(synchsafe(QByteArrayView(head.data(), 10), 6));
    for (qint64 at = 10; at + 10 <= end;) {
        file.seek(long(at));
        const TagLib::ByteVector header = file.readBlock(10);
        if (header.size() < 10 || header[0] == '\0')
            break;
        const QByteArrayView bytes(header.data(), 10);
        const qint64 size = written.version == 3 ? qint64(qFromBigEndian<quint32>(bytes.data() + 4)) : synchsafe(bytes, 4);
        if (size > end - at - 10)
            break;
        written.frames.push_back({bytes.first(4).toByteArray(), quint8(header[8]), quint8(header[9]), at + 10, size});
        at += 10 + size;
    }
    return written;
}

RawId3v2Frame plainId3v2Frame(const RawId3v2Frame& raw, int version) { return writeFlags(raw, version, version); }

TagLib::ID3v2::Frame* keptId3v2Frame(const RawId3v2Frame& raw, int version, const QByteArray& text)
{
    return new KeptFrame(raw, version, text);
}

bool dataLengthHolds(const RawId3v2Frame& raw, int version)
{
    if (version < 3 || version > 4)
        return true;
    const FlaggedFrame f = readFlags(raw, version);
    if (!f.hasLength)
        return true;
    // The bytes the flags say stand before the fields are there.
    const qsizetype before = (f.grouped ? 1 : 0) + (f.encrypted ? 1 : 0) + 4;
    const qsizetype payload = (version == 4 && (raw.format & kUnsynchronised4)) ? resynchronised(raw.payload).size()
                                                                                : raw.payload.size();
    if (payload < before)
        return false;
    if (f.encrypted)
        return true; // nothing here can tell what it decrypts to
    if (!f.compressed)
        return f.fields.size() == qsizetype(f.length);
    qint64 size = 0;
    // A compressed frame that does not inflate is kept as it came.
    return !inflates(f.fields, &size) || size == qint64(f.length);
}

bool isKeptFrame(const TagLib::ID3v2::Frame& frame) { return dynamic_cast<const KeptFrame*>(&frame) != nullptr; }

bool keptId3v2FramesFit(TagLib::MPEG::File& file, int version)
{
    TagLib::ID3v2::Tag* tag = file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr;
    if (tag)
        for (const TagLib::ID3v2::Frame* frame : tag->frameList())
            if (const auto* kept = dynamic_cast<const KeptFrame*>(frame); kept && !kept->fits(version))
                return false;
    return true;
}

std::vector<RawId3v2Frame> rawId3v2Frames(const QByteArray& tag, bool* whole)
{
    std::vector<RawId3v2Frame> frames;
    if (whole)
        *whole = false;
    if (tag.size() < 10 || tag.at(3) < 2 || tag.at(3) > 4)
        return frames;
    const int version = tag.at(3);
    const quint8 flags = quint8(tag.at(5));
    // A 2.2 frame's header is a three-letter id and a three-byte size, without flags.
    const qsizetype idSize = version == 2 ? 3 : 4;
    const qsizetype head = version == 2 ? 6 : 10;
    // The payloads point into the tag, or into its resynchronised copy.
    const bool unsynchronised = version <= 3 && (flags & 0x80);
    // In 2.4 the flag says that every frame is unsynchronised, as a frame's own flag says it of that frame: each
    // frame gets that flag, and is read and written back as such a frame is.
    const quint8 allFrames = version == 4 && (flags & 0x80) ? kUnsynchronised4 : 0;
    const QByteArray source = unsynchronised ? resynchronised(tag.mid(10)) : tag;
    const QByteArrayView body = unsynchronised ? QByteArrayView(source) : QByteArrayView(source).sliced(10);
    qsizetype at = 0;
    if (flags & 0x40) {
        // In 2.2 the flag means a compression no scheme was ever given for: nothing after the header is readable.
        if (version == 2 || body.size() < 4)
            return frames;
        at = version == 3 ? 4 + qsizetype(qFromBigEndian<quint32>(body.data())) : qsizetype(synchsafe(body, 0));
    }
    const auto sizeAt = [&](qsizetype frame) {
        if (version == 2)
            return qsizetype(quint8(body.at(frame + 3))) << 16 | qsizetype(quint8(body.at(frame + 4))) << 8
                   | qsizetype(quint8(body.at(frame + 5)));
        return version == 3 ? qsizetype(qFromBigEndian<quint32>(body.data() + frame + 4))
                            : qsizetype(synchsafe(body, frame + 4));
    };
    while (at >= 0 && at + head <= body.size() && body.at(at) != '\0') {
        const qsizetype size = sizeAt(at);
        if (size > body.size() - at - head)
            break;
        const bool flagged = version != 2;
        frames.push_back({body.sliced(at, idSize).toByteArray(), flagged ? quint8(body.at(at + 8)) : quint8(0),
                          flagged ? quint8(quint8(body.at(at + 9)) | allFrames) : quint8(0),
                          QByteArray::fromRawData(body.data() + at + head, size), 10 + at, source});
        at += head + size;
    }
    if (whole)
        *whole = at >= 0 && (at >= body.size() || std::all_of(body.begin() + at, body.end(), [](char c) { return c == '\0'; }));
    return frames;
}

void keepFlaggedId3v2Frames(TagLib::MPEG::File& file)
{
    TagLib::ID3v2::Tag* tag = file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr;
    if (!tag)
        return;
    const std::vector<TagLib::ID3v2::Frame*> frames(tag->frameList().begin(), tag->frameList().end());
    const auto flagged = [](const TagLib::ID3v2::Frame* f) {
        return FrameFlags::grouped(*f) || FrameFlags::encrypted(*f) || FrameFlags::compressed(*f);
    };
    const auto first = std::find_if(frames.begin(), frames.end(), flagged);
    if (first == frames.end())
        return;
    const QByteArray bytes = leadingId3v2Tag(file);
    const int version = bytes.size() >= 10 ? bytes.at(3) : 0;
    const std::vector<RawId3v2Frame> raw = rawId3v2Frames(bytes);
    const quint8 groupFlag = version == 3 ? kGrouping3 : kGrouping4;
    const quint8 encryptionFlag = version == 3 ? kEncryption3 : kEncryption4;
    const quint8 compressionFlag = version == 3 ? kCompression3 : kCompression4;

    // Frames are only appended: those from the first flagged one on go and come back in their order.
    std::vector<TagLib::ID3v2::Frame*> order;
    auto next = raw.begin();
    for (auto it = first; it != frames.end(); ++it) {
        TagLib::ID3v2::Frame* frame = *it;
        TagLib::ID3v2::Frame* replacement = nullptr;
        if (flagged(frame)) {
            const bool encrypted = FrameFlags::encrypted(*frame);
            const bool grouped = FrameFlags::grouped(*frame);
            const bool compressed = FrameFlags::compressed(*frame);
            const QByteArray id(frame->frameID().data(), 4);
            const auto match = std::find_if(next, raw.end(), [&](const RawId3v2Frame& r) {
                return r.id == id && bool(r.format & encryptionFlag) == encrypted && bool(r.format & groupFlag) == grouped
                       && bool(r.format & compressionFlag) == compressed;
            });
            if (match != raw.end()) {
                next = match + 1;
                // An encrypted frame and one that cannot be inflated keep their bytes; the text TagLib made of the
                // latter is read as it was.
                const FlaggedFrame f = readFlags(*match, version);
                if (encrypted)
                    replacement = new KeptFrame(*match, version);
                else if (compressed && !inflates(f.fields))
                    replacement = new KeptFrame(*match, version, QByteArray(frame->toString().toCString(true)));
                else if (grouped || (compressed && !f.hasLength))
                    replacement = readAgain(*match, version);
            }
        }
        tag->removeFrame(frame, replacement != nullptr);
        order.push_back(replacement ? replacement : frame);
    }
    for (TagLib::ID3v2::Frame* frame : order)
        tag->addFrame(frame);
}

namespace {

// No version of ID3v2 knows it, so TagLib converts nothing under it.
const QByteArray kRenderedId("XKPT");

std::vector<KeptFrame*> keptFrames(TagLib::MPEG::File& file)
{
    std::vector<KeptFrame*> kept;
    if (TagLib::ID3v2::Tag* tag = file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr)
        for (TagLib::ID3v2::Frame* frame : tag->frameList())
            if (auto* k = dynamic_cast<KeptFrame*>(frame))
                kept.push_back(k);
    return kept;
}

} // namespace

void hideKeptId3v2Frames(TagLib::MPEG::File& file)
{
    for (KeptFrame* k : keptFrames(file))
        k->renderUnder(kRenderedId);
}

void restoreKeptId3v2Frames(TagLib::MPEG::File& file)
{
    const std::vector<KeptFrame*> kept = keptFrames(file);
    for (KeptFrame* k : kept)
        k->renderUnder(k->id());
    if (kept.empty())
        return;
    // The frames under that id stand in the order of the kept ones; whether their bytes are those kept is
    // checked after the save (untouchedId3v2FramesWritten).
    const WrittenId3v2Tag written = writtenId3v2Tag(file);
    auto next = written.frames.begin();
    for (const KeptFrame* k : kept) {
        const RawId3v2Frame wanted = k->as(written.version);
        const auto match = std::find_if(next, written.frames.end(), [&](const WrittenId3v2Frame& w) {
            return w.id == kRenderedId && w.status == 0 && w.format == 0 && w.size == wanted.payload.size();
        });
        if (match == written.frames.end())
            continue;
        next = match + 1;
        file.seek(long(match->payloadAt - 10));
        file.writeBlock(TagLib::ByteVector(wanted.id.constData(), 4));
        file.seek(long(match->payloadAt - 2));
        const char flags[2] = {char(wanted.status), char(wanted.format)};
        file.writeBlock(TagLib::ByteVector(flags, 2));
    }
}

QByteArray keptFrameValue(const TagLib::ID3v2::Frame& frame)
{
    const auto* kept = dynamic_cast<const KeptFrame*>(&frame);
    return kept ? kept->value() : QByteArray();
}

} // namespace sonavi::platform::tags
