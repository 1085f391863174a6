#include "platform/tags/id3v2_keep.h"

#include "platform/tags/id3v2_dates.h"
#include "platform/tags/tagtext.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace sonavi::platform::tags {

namespace {

Id3v2Fingerprint fingerprint(TagLib::ID3v2::Frame& frame)
{
    Id3v2Fingerprint f;
    auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(&frame);
    if (picture) {
        f.picture = picture->picture();
        picture->setPicture(TagLib::ByteVector());
    }
    f.rendered = frame.render();
    if (picture)
        picture->setPicture(f.picture);
    f.text = frame.toString();
    return f;
}

// The id a frame TagLib read under id had in a tag of the version: TagLib reads a 2.3 tag's TYER as TDRC, its
// TORY as TDOR and its IPLS as TIPL, and a 2.4 tag's TRDC as TDRC.
QByteArray idReadAs(const QByteArray& id, int version)
{
    static const struct {
        int version;
        const char* read;
        const char* held;
    } renamed[] {{3, "TDRC", "TYER"}, {3, "TDOR", "TORY"}, {3, "TIPL", "IPLS"}, {4, "TDRC", "TRDC"}};
    for (const auto& r : renamed)
        if (r.version == version && id == r.read)
            return r.held;
    return id;
}

bool operator==(const Id3v2Fingerprint& a, const Id3v2Fingerprint& b)
{
    // A picture the frame still shares with the one read is the same without a look at its bytes.
    const bool samePicture = a.picture.size() == b.picture.size()
                             && (a.picture.isEmpty() || a.picture.data() == b.picture.data() || a.picture == b.picture);
    return samePicture && a.rendered == b.rendered && a.text == b.text;
}

// Whether the file holds bytes at `at`, read in blocks.
bool fileHolds(TagLib::File& file, qint64 at, const QByteArray& bytes)
{
    constexpr qsizetype kBlock = 1 << 20;
    for (qsizetype done = 0; done < bytes.size(); done += kBlock) {
        const qsizetype n = std::min(kBlock, bytes.size() - done);
        file.seek(long(at + done));
        const TagLib::ByteVector block = file.readBlock(static_cast<unsigned long>(n));
        if (qsizetype(block.size()) != n || std::memcmp(block.data(), bytes.constData() + done, size_t(n)) != 0)
            return false;
    }
    return true;
}

} // namespace

std::unique_ptr<Id3v2Original> recordId3v2Original(TagLib::MPEG::File& file)
{
    auto original = std::make_unique<Id3v2Original>();
    const QByteArray bytes = leadingId3v2Tag(file);
    if (bytes.size() < 10)
        return original;
    original->version = quint8(bytes.at(3));
    original->raw = rawId3v2Frames(bytes, &original->whole);
    for (const RawId3v2Frame& raw : original->raw)
        original->whole = original->whole && dataLengthHolds(raw, original->version);
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    original->allRead = tag && tag->frameList().size() >= original->raw.size();
    if (!tag)
        return original;
    if (original->version == 2) { // a 2.2 tag is saved converted: none of its frames stays as it was
        for (TagLib::ID3v2::Frame* frame : tag->frameList("TIPL"))
            original->frames.push_back({frame, fingerprint(*frame), -1});
        return original;
    }
    // TagLib's frames stand in the file's order, less those it could not read.
    qsizetype next = 0;
    for (TagLib::ID3v2::Frame* frame : tag->frameList()) {
        const QByteArray id(frame->frameID().data(), qsizetype(frame->frameID().size()));
        const QByteArray asRead = idReadAs(id, original->version);
        qsizetype match = next;
        while (match < qsizetype(original->raw.size()) && original->raw[size_t(match)].id != id
               && original->raw[size_t(match)].id != asRead)
            ++match;
        const bool found = match < qsizetype(original->raw.size());
        if (found)
            next = match + 1;
        else
            original->whole = false; // a frame the walk did not find would be written besides those it found
        original->frames.push_back({frame, fingerprint(*frame), found ? match : -1});
    }
    return original;
}

TagError keepUntouchedId3v2Frames(TagLib::MPEG::File& file, Id3v2Original& original, int version)
{
    if (original.version == 0 || original.done)
        return TagError::None;
    if (original.version < 2 || original.version > 4)
        return TagError::TagVersionUnknown;
    // A frame TagLib could not read would be gone from the saved tag without a word.
    if (!original.whole)
        return TagError::MalformedTag;
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    if ((version != 0 && original.version != version) || original.version == 2 || !tag)
        return original.allRead && (version == 0 || keptId3v2FramesFit(file, version)) ? TagError::None
                                                                                      : TagError::MalformedTag;

    const std::vector<TagLib::ID3v2::Frame*> now(tag->frameList().begin(), tag->frameList().end());
    const std::set<TagLib::ID3v2::Frame*> present(now.begin(), now.end());
    // Raw frame -> the frame now in the tag in its place (nullptr: an edit removed it), or the raw frame
    // itself where no edit touched it.
    std::vector<TagLib::ID3v2::Frame*> place(original.raw.size(), nullptr);
    std::vector<bool> touched(original.raw.size(), false);
    std::set<TagLib::ID3v2::Frame*> unchanged;
    for (const Id3v2Original::Seen& seen : original.frames)
        if (seen.raw >= 0 && present.count(seen.frame) && fingerprint(*seen.frame) == seen.fingerprint)
            unchanged.insert(seen.frame);
    // An edit the save converts into the frames of the tag's version (a year into 2.4's time stamp) sets those.
    std::set<QByteArray> converted;
    for (TagLib::ID3v2::Frame* frame : now)
        if (!unchanged.count(frame) && !isKeptFrame(*frame))
            for (const QByteArray& id : dateFramesSetBy(QByteArray(frame->frameID().data(), 4),
                                                        fromTagString(frame->toString()), original.version))
                converted.insert(id);
    for (size_t r = 0; r < original.raw.size(); ++r)
        touched[r] = converted.count(original.raw[r].id) != 0;
    std::set<TagLib::ID3v2::Frame*> placed, replaced, dropped;
    for (const Id3v2Original::Seen& seen : original.frames) {
        if (seen.raw < 0)
            continue;
        const auto r = size_t(seen.raw);
        if (unchanged.count(seen.frame) && !touched[r]) {
            place[r] = keptId3v2Frame(original.raw[r], original.version, QByteArray(seen.frame->toString().toCString(true)));
            replaced.insert(seen.frame);
        } else if (unchanged.count(seen.frame) && original.version == 3) {
            // The save makes it anew from the edited time stamp (a 2.4 stamp is changed where it stands).
            dropped.insert(seen.frame);
        } else {
            touched[r] = true;
            if (present.count(seen.frame)) {
                place[r] = seen.frame;
                placed.insert(seen.frame);
            }
        }
    }
    std::vector<TagLib::ID3v2::Frame*> order;
    for (size_t r = 0; r < original.raw.size(); ++r) {
        // A frame TagLib could not read at all is no edit's either.
        if (!place[r] && !touched[r])
            place[r] = keptId3v2Frame(original.raw[r], original.version);
        if (!touched[r])
            original.untouched.push_back(qsizetype(r));
        if (place[r])
            order.push_back(place[r]);
    }
    for (TagLib::ID3v2::Frame* frame : now)
        if (!placed.count(frame) && !replaced.count(frame) && !dropped.count(frame))
            order.push_back(frame);
    for (TagLib::ID3v2::Frame* frame : now)
        tag->removeFrame(frame, replaced.count(frame) != 0 || dropped.count(frame) != 0);
    for (TagLib::ID3v2::Frame* frame : order)
        tag->addFrame(frame);
    // The frames replaced are gone: nothing may compare with them any more.
    original.frames.clear();
    original.done = true;
    return TagError::None;
}

bool version22PeopleAsRead(const Id3v2Original& original, TagLib::ID3v2::Frame& frame)
{
    if (original.version != 2)
        return false;
    return std::any_of(original.frames.begin(), original.frames.end(), [&frame](const Id3v2Original::Seen& seen) {
        return seen.frame == &frame && fingerprint(frame) == seen.fingerprint;
    });
}

bool untouchedId3v2FramesWritten(TagLib::MPEG::File& file, const Id3v2Original& original)
{
    if (original.untouched.empty())
        return true;
    const WrittenId3v2Tag written = writtenId3v2Tag(file);
    if (written.version != original.version)
        return false;
    auto next = written.frames.begin();
    for (const qsizetype r : original.untouched) {
        const RawId3v2Frame wanted = plainId3v2Frame(original.raw[size_t(r)], original.version);
        next = std::find_if(next, written.frames.end(), [&](const WrittenId3v2Frame& w) {
            return w.id == wanted.id && w.status == wanted.status && w.format == wanted.format
                   && w.size == wanted.payload.size() && fileHolds(file, w.payloadAt, wanted.payload);
        });
        if (next == written.frames.end())
            return false;
        ++next;
    }
    return true;
}

} // namespace sonavi::platform::tags
