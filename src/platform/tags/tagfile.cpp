#include "platform/tags/tagfile.h"

#include "platform/tags/blockstream.h"
#include "platform/tags/id3v1.h"
#include "platform/tags/id3v2_dates.h"
#include "platform/tags/id3v2_flagged.h"
#include "platform/tags/id3v2_keep.h"
#include "platform/tags/lyrics3tag.h"
#include "platform/tags/mpegstream.h"
#include "platform/tags/refusal.h"
#include "platform/tags/savecopy.h"
#include "platform/tags/savecheck.h"

#include <QFile>
#include <QFileInfo>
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

namespace sonavi::platform::tags {

namespace {

// Where the ID3v2 tags at the start of the file end (one may follow another); 0 without one.
long endOfLeadingTags(TagLib::IOStream& stream)
{
    long at = 0;
    for (;;) {
        stream.seek(at);
        const TagLib::ByteVector header = stream.readBlock(10);
        if (header.size() < 10 || !header.startsWith("ID3"))
            return at;
        at += long(10 + TagLib::ID3v2::SynchData::toUInt(header.mid(6, 4)) + ((header[5] & 0x10) ? 10 : 0));
    }
}

// Whether three frames in a row of one stream start within kMpegSyncWithin bytes from `from`: a player looks
// that far behind the tags the file starts with. TagLib would look through the whole file, and a large file
// that is no sound would hold the window.
bool mpegFramesNear(TagLib::IOStream& stream, long from)
{
    stream.seek(from);
    const TagLib::ByteVector block = stream.readBlock(kMpegSyncWithin + kThreeMpegFrames);
    return chainedMpegFrames(block.data(), qsizetype(block.size()), kMpegSyncWithin) >= 0;
}

// A file too short for that test is left to TagLib, which then reads little. Tags that run past the file's
// end leave no room for a stream (TagLib would read the whole file as their tag).
bool mayBeMpeg(TagLib::IOStream& stream)
{
    const long from = endOfLeadingTags(stream);
    const long behind = stream.length() - from;
    const bool may = behind >= 0 && (behind <= kMpegSyncWithin + kThreeMpegFrames || mpegFramesNear(stream, from));
    stream.seek(0);
    return may;
}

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
    // A file read only is read in blocks; a file to be written is written as a copy beside it.
    if (mode == Mode::Read) {
        tf->stream_ = std::make_unique<BlockReadStream>(name);
    } else {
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

    // Ogg files start with their page mark; anything else is MPEG audio when its first frames lie near the
    // start (mayBeMpeg) and TagLib then finds a first frame (the MPEG reader alone takes any file). Its own
    // probe looks only at the first kilobyte after one ID3v2 tag, so it refuses files that players take:
    // junk before the first frame, a gap after the tag, a second tag behind the first.
    // FLAC, MP4, WAV and WMA files are known by their first bytes too.
    stream->seek(0);
    const TagLib::ByteVector head = stream->readBlock(16);
    stream->seek(0);
    TagLib::ByteVector mark = head.mid(0, 4);
    // A FLAC file may start with an ID3v2 tag as an MP3 file does; what follows the tag tells.
    if (head.startsWith("ID3") && head.size() >= 10) {
        const quint64 tagEnd = 10 + TagLib::ID3v2::SynchData::toUInt(head.mid(6, 4)) + ((head[5] & 0x10) ? 10 : 0);
        stream->seek(long(tagEnd));
        if (stream->readBlock(4) == TagLib::ByteVector("fLaC", 4))
            mark = "fLaC";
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
        take(std::make_unique<TagLib::FLAC::File>(stream, Id3v2FrameFactory::instance(), true), FormatFlac);
    } else if (head.mid(4, 4) == TagLib::ByteVector("ftyp", 4)) {
        take(std::make_unique<TagLib::MP4::File>(stream, true), FormatMp4);
    } else if (mark == TagLib::ByteVector("RIFF", 4) && head.mid(8, 4) == TagLib::ByteVector("WAVE", 4)) {
        take(std::make_unique<TagLib::RIFF::WAV::File>(stream, true), FormatWav);
    } else if (head == TagLib::ByteVector("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16)) {
        take(std::make_unique<TagLib::ASF::File>(stream, true), FormatWma);
    } else if (oggPage) {
        auto file = std::make_unique<TagLib::Ogg::Vorbis::File>(stream, true);
        if (file->isValid() && file->audioProperties()) {
            tf->vorbis_ = file.get();
            tf->file_ = std::move(file);
            tf->format_ = FormatOggVorbis;
        }
    } else if (mayBeMpeg(*stream)) {
        auto file = std::make_unique<TagLib::MPEG::File>(stream, Id3v2FrameFactory::instance(), true);
        const long first = file->isValid() && file->audioProperties() ? file->firstFrameOffset() : -1;
        if (first >= 0) {
            keepFlaggedId3v2Frames(*file);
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
    // Those kept as the file held them are no such frames: they come back as they were.
    bool keeps24 = version == 4 || (version == 0 && file.hasID3v2Tag() && file.ID3v2Tag()->header()->majorVersion() == 4);
    if (tag)
        for (const char* id : {"ASPI", "EQU2", "RVA2", "SEEK", "SIGN", "TDRL", "TDTG", "TMOO", "TPRO", "TSOA", "TSOT",
                               "TSST", "TSOP", "TDEN", "TMCL", "TIPL"})
            for (const TagLib::ID3v2::Frame* frame : tag->frameList(id))
                keeps24 = keeps24 || !isKeptFrame(*frame);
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
