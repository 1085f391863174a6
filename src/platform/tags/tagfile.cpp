#include "platform/tags/tagfile.h"

#include "core/regularfile.h"
#include "platform/tags/blockstream.h"
#include "platform/tags/claimedsizes.h"
#include "platform/tags/id3v1.h"
#include "platform/tags/id3v2_dates.h"
#include "platform/tags/id3v2_flagged.h"
#include "platform/tags/id3v2_keep.h"
#include "platform/tags/id3v2_version22.h"
#include "platform/tags/lyrics3tag.h"
#include "platform/tags/mpegstream.h"
#include "platform/tags/refusal.h"
#include "platform/tags/savecopy.h"
#include "platform/tags/savecheck.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <taglib/apefooter.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2synchdata.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <unistd.h>

namespace sonavi::platform::tags {

namespace {

// More ID3v2 tags one behind the other than a real file holds: TagLib would read a file of them whole, as
// one tag.
constexpr int kMostStackedTags = 8;

// Where the ID3v2 tag at `at` ends, with the tags right behind it that TagLib takes as part of it; `at`
// without a tag there; -1 behind more than kMostStackedTags. Sizes as TagLib reads them: a header whose size
// is no synchsafe number counts 10 bytes.
qint64 endOfTags(TagLib::IOStream& stream, qint64 at)
{
    for (int tags = 0;; ++tags) {
        stream.seek(long(at));
        const TagLib::ByteVector data = stream.readBlock(TagLib::ID3v2::Header::size());
        if (data.size() < TagLib::ID3v2::Header::size() || !data.startsWith(TagLib::ID3v2::Header::fileIdentifier()))
            return at;
        if (tags == kMostStackedTags)
            return -1;
        TagLib::ID3v2::Header header;
        header.setData(data);
        at += header.completeTagSize();
    }
}

// Whether TagLib's MPEG reader takes the bytes at `at` for a frame: a header whose second byte is not 0xFF
// and whose next frame, by TagLib's reckoning of the length, starts with the same version, layer and rate.
bool tagLibTakesFrame(const uchar* p, qsizetype size, qsizetype at)
{
    if (at + 4 > size || p[at] != 0xFF || p[at + 1] == 0xFF)
        return false;
    const MpegHeader h = parseMpegHeader(reinterpret_cast<const char*>(p + at));
    if (!h.valid)
        return false;
    const qsizetype length = qsizetype(h.samples) * h.bitrate * 125 / h.sampleRate + (h.padding ? (h.layer == 1 ? 4 : 1) : 0);
    if (at + length + 4 > size)
        return false;
    const auto masked = [p](qsizetype i) { return qFromBigEndian<quint32>(p + i) & 0xFFFE0C00u; };
    return masked(at) == masked(at + length);
}

// Where, in the bytes read from some offset of the file, TagLib's MPEG reader finds the first frame it
// takes, or, with `orTag`, an ID3v2 tag's "ID3" when that comes first; -1 for neither.
qsizetype firstTagLibMark(const TagLib::ByteVector& bytes, bool orTag)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = qsizetype(bytes.size());
    for (qsizetype i = 0; i + 1 < size; ++i) {
        if (tagLibTakesFrame(p, size, i))
            return i;
        if (orTag && i + 3 <= size && p[i] == 'I' && p[i + 1] == 'D' && p[i + 2] == '3')
            return i;
    }
    return -1;
}

// Where TagLib would find MPEG audio, judged from bounded reads: TagLib reads the ID3v2 tag it finds whole
// and then looks through the file for the first frame behind it, so a large file that is no sound would hold
// the window. Its tag is the one at the start, or, in a file that starts with neither a tag nor a frame it
// takes, the first "ID3" before such a frame. A player looks kMpegSyncWithin bytes behind the tags for three
// frames of one stream, and so does this; a tag that runs past the file's end leaves no room for a stream.
// The first frame TagLib takes, or -1 for no MPEG audio.
qint64 firstMpegFrame(TagLib::IOStream& stream)
{
    const qint64 length = stream.length();
    // The bytes behind `at` that the look takes: a real file's first frames lie right behind its tags, so a block
    // is read first, and the whole look only where what is sought does not lie well within the block.
    struct Behind {
        TagLib::ByteVector bytes;
        bool whole = false;
    };
    const auto readFrom = [&stream, length](qint64 at, bool whole) {
        if (at < 0 || at > length)
            return Behind{{}, true};
        stream.seek(long(at));
        const qint64 size = whole ? kMpegSyncWithin + kThreeMpegFrames : BlockReadStream::BlockSize;
        TagLib::ByteVector bytes = stream.readBlock(static_cast<unsigned long>(size));
        const bool all = whole || qint64(bytes.size()) < size;
        return Behind{std::move(bytes), all};
    };
    // Found in a block's bytes at `at`: what the whole look finds where every place before it was judged by bytes
    // within the block.
    const auto settled = [](const Behind& behind, qsizetype at) {
        return behind.whole || (at >= 0 && at + kThreeMpegFrames + 4 <= qsizetype(behind.bytes.size()));
    };
    // Behind too many tags a stream counts as none (from -1).
    qint64 from = endOfTags(stream, 0);
    Behind behind = readFrom(from, false);
    if (from == 0) {
        qsizetype mark = firstTagLibMark(behind.bytes, true);
        if (!settled(behind, mark)) {
            behind = readFrom(from, true);
            mark = firstTagLibMark(behind.bytes, true);
        }
        if (mark >= 0 && behind.bytes.mid(uint(mark), 3) == TagLib::ByteVector("ID3", 3)) {
            from = endOfTags(stream, mark);
            behind = readFrom(from, false);
        }
    }
    // A file too short for the three frames' test has TagLib's own answer: it then reads little.
    const bool shortRest = length - from <= kMpegSyncWithin + kThreeMpegFrames;
    qsizetype first = -1;
    qsizetype chained = -1;
    const auto judge = [&] {
        first = firstTagLibMark(behind.bytes, false);
        chained = first >= 0 && !shortRest
                      ? chainedMpegFrames(behind.bytes.data(), qsizetype(behind.bytes.size()), kMpegSyncWithin)
                      : -1;
        return settled(behind, first) && (shortRest || settled(behind, chained));
    };
    if (!judge()) {
        behind = readFrom(from, true);
        judge();
    }
    const bool may = first >= 0 && (shortRest || chained >= 0);
    stream.seek(0);
    return may ? from + first : -1;
}

// TagLib measures a stream without a frame count by its last frame, which it looks for backwards from the
// end of the file (before the APE and ID3v1 tags there) a byte at a time, and an Ogg stream by its last page:
// through a long stretch without frames or pages, a preallocated or half-downloaded file's zeros, that takes
// seconds to minutes. Behind a real file's last frame lie at most a Lyrics3 tag (under a megabyte) or some junk.
constexpr qint64 kLastFrameWithin = qint64(2) << 20;

// Where TagLib starts to look for the last frame.
qint64 lastFrameSearchStart(TagLib::IOStream& stream)
{
    qint64 end = stream.length();
    if (end >= 128) {
        stream.seek(long(end - 128));
        if (stream.readBlock(3) == TagLib::ByteVector("TAG", 3))
            end -= 128;
    }
    const qint64 footerSize = TagLib::APE::Footer::size();
    if (end >= footerSize) {
        stream.seek(long(end - footerSize));
        const TagLib::ByteVector data = stream.readBlock(static_cast<unsigned long>(footerSize));
        if (data.startsWith(TagLib::APE::Tag::fileIdentifier()))
            end -= qint64(TagLib::APE::Footer(data).completeTagSize());
    }
    return qMax<qint64>(end, 0);
}

// Whether some place in the `within` bytes before `end` is one that `takes(bytes, size, at)` accepts, looked for
// backwards from `end` a block of the stream at a time: a real file's last frame or page lies in the first block
// or two, so only a file whose end holds none for long costs the whole look. The bytes handed over run on `ahead`
// bytes past the places of the block, where the file holds them.
bool takenBefore(TagLib::IOStream& stream, qint64 end, qint64 within, qint64 ahead, const auto& takes)
{
    const qint64 from = qMax<qint64>(end - within, 0);
    stream.seek(long(qMax<qint64>(end, 0)));
    TagLib::ByteVector behind = stream.readBlock(static_cast<unsigned long>(ahead));
    for (qint64 to = end; to > from;) {
        // The stream's own blocks: TagLib's look at the end then reads what is already in memory.
        const qint64 begin = qMax(from, (to - 1) / BlockReadStream::BlockSize * BlockReadStream::BlockSize);
        stream.seek(long(begin));
        TagLib::ByteVector bytes = stream.readBlock(static_cast<unsigned long>(to - begin));
        const qsizetype places = qsizetype(bytes.size());
        bytes.append(behind);
        const auto* p = reinterpret_cast<const uchar*>(bytes.data());
        for (qsizetype at = places - 1; at >= 0; --at) {
            if (takes(p, qsizetype(bytes.size()), at))
                return true;
        }
        if (places < to - begin)
            return false; // the file has become shorter
        behind = bytes.mid(0, static_cast<unsigned int>(ahead));
        to = begin;
    }
    return false;
}

// Whether TagLib, looking backwards from start, meets a frame it takes within `within` bytes.
bool lastFrameWithin(TagLib::IOStream& stream, qint64 start, qint64 within)
{
    // TagLib's first look takes the two bytes before the start's last as a frame's first two; the next frame's
    // header, which TagLib checks, may lie past the start.
    return takenBefore(stream, start - 2, within, kThreeMpegFrames + 2, tagLibTakesFrame);
}

// Where TagLib would look long for the last frame, it is shown the file without the stretch between the end of
// the frames that follow one another from the first and the tags at the end: what a real file needs read. So is a
// stream whose first frame states its frames, which TagLib measures without that look: whether it takes the frame
// for one is judged from bytes a damaged stream may hold anywhere, and the length it then reads from the frame does
// not hang on the file's.
void hideLongTail(BlockReadStream& stream, qint64 first)
{
    const qint64 start = lastFrameSearchStart(stream);
    if (start <= kLastFrameWithin || lastFrameWithin(stream, start, kLastFrameWithin)) {
        stream.seek(0);
        return;
    }
    const MpegWalk walk = walkMpegFrames(
        [&stream](qint64 offset, qint64 size) {
            stream.seek(long(offset));
            const TagLib::ByteVector bytes = stream.readBlock(static_cast<unsigned long>(size));
            return QByteArray(bytes.data(), qsizetype(bytes.size()));
        },
        first, start, -1);
    stream.leaveOut(long(first + walk.bytes), long(start));
    stream.seek(0);
}

// An Ogg file whose last page TagLib would look for long is shown to it up to the end of its pages.
void hideOggTail(BlockReadStream& stream)
{
    const qint64 length = stream.length();
    // TagLib looks for the last page's mark backwards from the end of the file.
    const auto pageMark = [](const uchar* p, qsizetype size, qsizetype at) {
        return at + 4 <= size && p[at] == 'O' && p[at + 1] == 'g' && p[at + 2] == 'g' && p[at + 3] == 'S';
    };
    if (length <= kLastFrameWithin || takenBefore(stream, length - 3, kLastFrameWithin, 3, pageMark)) {
        stream.seek(0);
        return;
    }
    qint64 end = 0;
    for (;;) {
        stream.seek(long(end));
        const TagLib::ByteVector head = stream.readBlock(27);
        const auto segments = head.size() == 27 ? static_cast<unsigned long>(uchar(head[26])) : 0;
        const TagLib::ByteVector lacing = stream.readBlock(segments);
        if (!head.startsWith("OggS") || lacing.size() < segments)
            break;
        end += 27 + qint64(segments);
        for (const char l : lacing)
            end += uchar(l);
    }
    stream.leaveOut(long(end), long(length));
    stream.seek(0);
}

const TagLib::ByteVector asfHeaderGuid("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);

} // namespace

TagFile::~TagFile() = default;

std::unique_ptr<TagFile> TagFile::open(const QString& path, Mode mode, TagError* error)
{
    const auto failed = [error](TagError e) {
        if (error)
            *error = e;
        return std::unique_ptr<TagFile>();
    };
    if (path.isEmpty())
        return failed(TagError::FileNotFound);

    std::unique_ptr<TagFile> tf(new TagFile);
    tf->path_ = path;
    const QByteArray name = QFile::encodeName(path);
    // A file read only is read in blocks, on a budget; a file to be written is written as a copy beside it.
    BlockReadStream* budgeted = nullptr;
    if (mode != Mode::Write) {
        auto blocks = std::make_unique<BlockReadStream>(name);
        budgeted = blocks.get();
        tf->stream_ = std::move(blocks);
    } else {
        // Only a regular file is saved to: a named pipe would hold the save's open for ever.
        const int regular = core::openRegularFile(name.constData());
        if (regular < 0)
            return failed(QFileInfo::exists(path) ? TagError::FileUnreadable : TagError::FileNotFound);
        ::close(regular);
        auto copy = std::make_unique<SaveCopy>(path);
        tf->saveCopy_ = copy.get();
        tf->stream_ = std::move(copy);
    }
    TagLib::IOStream* stream = tf->stream_.get();
    // The file system is asked only when something fails (a folder opens for reading too).
    if (!stream->isOpen())
        return failed(QFileInfo::exists(path) ? TagError::FileUnreadable : TagError::FileNotFound);
    if (mode == Mode::Write && stream->readOnly())
        return failed(TagError::ReadOnly);
    tf->size_ = stream->length();

    // Ogg files start with their page mark; anything else is MPEG audio when its first frames lie near the
    // start (mayBeMpeg) and TagLib then finds a first frame (the MPEG reader alone takes any file). Its own
    // probe looks only at the first kilobyte after one ID3v2 tag, so it refuses files that players take:
    // junk before the first frame, a gap after the tag, a second tag behind the first.
    // FLAC, MP4, WAV and WMA files are known by their first bytes too.
    stream->seek(0);
    const TagLib::ByteVector head = stream->readBlock(16);
    stream->seek(0);
    TagLib::ByteVector mark = head.mid(0, 4);
    qint64 flacAt = 0;
    const bool id3v2 = head.startsWith("ID3") && head.size() >= 10;
    const qint64 tagEnd =
        id3v2 ? 10 + qint64(TagLib::ID3v2::SynchData::toUInt(head.mid(6, 4))) + ((head[5] & 0x10) ? 10 : 0) : 0;
    // A FLAC file may start with an ID3v2 tag as an MP3 file does; what follows the tag tells.
    if (id3v2) {
        stream->seek(long(tagEnd));
        if (stream->readBlock(4) == TagLib::ByteVector("fLaC", 4)) {
            mark = "fLaC";
            flacAt = qint64(tagEnd);
        }
        stream->seek(0);
    }
    const bool oggPage = mark == TagLib::ByteVector("OggS", 4);
    const auto take = [&tf](std::unique_ptr<TagLib::File> file, qint16 format) {
        if (file->isValid() && file->audioProperties()) {
            tf->file_ = std::move(file);
            tf->format_ = format;
        }
    };
    if (mark == TagLib::ByteVector("fLaC", 4)) {
        if (flacBlocksHold(*stream, flacAt))
            take(std::make_unique<TagLib::FLAC::File>(stream, Id3v2FrameFactory::instance(), true), FormatFlac);
    } else if (head.mid(4, 4) == TagLib::ByteVector("ftyp", 4)) {
        take(std::make_unique<TagLib::MP4::File>(stream, true), FormatMp4);
    } else if (mark == TagLib::ByteVector("RIFF", 4) && head.mid(8, 4) == TagLib::ByteVector("WAVE", 4)) {
        take(std::make_unique<TagLib::RIFF::WAV::File>(stream, true), FormatWav);
    } else if (head == asfHeaderGuid) {
        if (asfHeaderHolds(*stream))
            take(std::make_unique<TagLib::ASF::File>(stream, true), FormatWma);
    } else if (oggPage) {
        const bool holds = oggVorbisHeadersHold(*stream);
        if (holds && budgeted)
            hideOggTail(*budgeted);
        auto file = holds ? std::make_unique<TagLib::Ogg::Vorbis::File>(stream, true) : nullptr;
        if (file && file->isValid() && file->audioProperties()) {
            tf->vorbis_ = file.get();
            tf->file_ = std::move(file);
            tf->format_ = FormatOggVorbis;
        }
    } else if (const qint64 soundAt = firstMpegFrame(*stream); soundAt >= 0 && apeTagHolds(*stream)) {
        const bool properties = mode == Mode::Read;
        if (budgeted && properties)
            hideLongTail(*budgeted, soundAt);
        auto file = std::make_unique<TagLib::MPEG::File>(stream, Id3v2FrameFactory::instance(), properties);
        const long first =
            file->isValid() && (file->audioProperties() || !properties) ? file->firstFrameOffset() : -1;
        if (first >= 0) {
            keepFlaggedId3v2Frames(*file);
            if (file->hasID3v2Tag())
                convertVersion22Links(*file->ID3v2Tag());
            if (mode == Mode::Write)
                tf->id3v2Original_ = recordId3v2Original(*file);
            tf->mpeg_ = file.get();
            file->seek(first);
            const TagLib::ByteVector head = file->readBlock(512);
            tf->firstFrame_ = readFirstFrameFacts(QByteArray(head.data(), qsizetype(head.size())));
            tf->file_ = std::move(file);
            tf->format_ = FormatMpeg;
        }
    }
    // Past its budget the stream gave nothing more: what TagLib made of the file is not the file.
    if (budgeted && budgeted->exhausted())
        return failed(TagError::FileUnreadable);
    if (!tf->file_)
        return failed(QFileInfo(path).isFile() ? TagError::UnknownFormat : TagError::FileNotFound);
    return tf;
}

Lyrics3Tag& TagFile::lyrics3() const
{
    if (!lyrics3_) {
        lyrics3_ = std::make_unique<Lyrics3Tag>();
        if (mpeg_) {
            const auto before = [this](qint64 end) {
                // The largest version 2 tag: a six-digit size and its 15 bytes of trailer.
                const qint64 from = qMax<qint64>(0, end - 999999 - 15);
                file_->seek(long(from));
                const TagLib::ByteVector tail = file_->readBlock(static_cast<unsigned long>(qMax<qint64>(end - from, 0)));
                return parseLyrics3(QByteArray(tail.data(), qsizetype(tail.size())), from);
            };
            const qint64 end = qint64(file_->length()) - (mpeg_->hasID3v1Tag() ? 128 : 0);
            // Its place is before an APE tag, which readers look for right before the ID3v1 tag: the bytes there
            // are the APE tag's, even where they happen to end in a Lyrics3 mark.
            if (mpeg_->hasAPETag()) {
                // A tag smaller than its own footer, or larger than the file, tells no place.
                // TagLib's complete size is 32-bit and wraps for a crafted one: it is summed here in 64 bits.
                const TagLib::APE::Footer& footer = *mpeg_->APETag()->footer();
                const qint64 apeStart = end - qint64(footer.tagSize())
                                        - (footer.headerPresent() ? qint64(TagLib::APE::Footer::size()) : 0);
                if (footer.tagSize() >= TagLib::APE::Footer::size() && apeStart >= 0)
                    *lyrics3_ = before(apeStart);
                else
                    lyrics3_->malformed = true;
            } else {
                *lyrics3_ = before(end);
            }
        }
    }
    return *lyrics3_;
}

TagError TagFile::writeFailure() const { return saveCopy_ ? saveCopy_->failure() : TagError::ReadOnly; }

QString TagFile::changedPath() const { return saveCopy_ ? saveCopy_->changedPath() : path_; }

bool TagFile::flushToDisk() { return saveCopy_ && saveCopy_->flushToDisk(); }

bool TagFile::replaceOriginal(TagError* error)
{
    if (saveCopy_)
        return saveCopy_->replaceOriginal(error);
    if (error)
        *error = TagError::ReadOnly;
    return false;
}

bool saveMpegTags(TagFile& f, int tagTypes, int version)
{
    TagLib::MPEG::File& file = *f.mpeg();
    TagLib::ID3v2::Tag* tag = (tagTypes & TagLib::MPEG::File::ID3v2) ? file.ID3v2Tag() : nullptr;
    Id3v2Original* original = tag ? f.id3v2Original() : nullptr;
    if (original) {
        const TagError refused = keepUntouchedId3v2Frames(file, *original, version);
        if (refused != TagError::None) {
            markRefused(f, refused);
            return false;
        }
    }
    // TagLib leaves out of a 2.3 tag the frames that only 2.4 defines: a tag holding one is written as 2.4.
    // Those kept as the file held them are no such frames: they come back as they were; nor is a 2.2 tag's
    // list of involved people, which 2.3 holds.
    bool keeps24 = version == 4 || (version == 0 && file.hasID3v2Tag() && file.ID3v2Tag()->header()->majorVersion() == 4);
    if (tag)
        for (const char* id : {"ASPI", "EQU2", "RVA2", "SEEK", "SIGN", "TDRL", "TDTG", "TMOO", "TPRO", "TSOA", "TSOT",
                               "TSST", "TSOP", "TDEN", "TMCL", "TIPL"})
            for (TagLib::ID3v2::Frame* frame : tag->frameList(id))
                keeps24 = keeps24 || !(isKeptFrame(*frame) || (original && version22PeopleAsRead(*original, *frame)));
    if (tag) {
        prepareId3v2ForSave(file);
        fitYearsToVersion(*tag, keeps24 ? 4 : 3);
        hideKeptId3v2Frames(file);
    }
    const bool saved = file.save(tagTypes, TagLib::File::StripNone, keeps24 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3,
                                 TagLib::File::DoNotDuplicate);
    if (tag)
        restoreKeptId3v2Frames(file);
    if (!saved)
        return false;
    if (tagTypes & TagLib::MPEG::File::ID3v1)
        restoreId3v10Layout(file);
    // A tag that had to change its version, for one, can't hold them as they were.
    if (original && !untouchedId3v2FramesWritten(file, *original)) {
        markRefused(f, TagError::FrameNotKept);
        return false;
    }
    return true;
}

} // namespace sonavi::platform::tags
