#pragma once
// One audio file opened through TagLib, its format found from the content (not the file name).

#include "platform/tags/errors.h"
#include "platform/tags/mpegframe.h"

#include <QString>
#include <map>
#include <memory>

namespace TagLib {
class File;
class IOStream;
namespace MPEG { class File; }
namespace Vorbis { class File; } // TagLib::Ogg::Vorbis::File is an alias
} // namespace TagLib

namespace sonavi::platform::tags {

struct Id3v2Original;
struct Lyrics3Tag;
class SaveCopy;

// Format codes that AUDIOAnalyzeFile answers; 0 = not a format the library reads.
enum FormatCode : qint16 { NoFormat = 0, FormatMpeg = 1, FormatOggVorbis = 6, FormatFlac = 11,
                         FormatMp4 = 12, FormatWav = 13, FormatWma = 14 };

class TagFile {
public:
    // Read: the tags and the stream's properties. Tags: the tags alone, for a save's look at what it wrote; an
    // MPEG file then has no audio properties (TagLib finds its length by a search from the file's end, which
    // walks through whatever lies behind the last frame). Write: as Tags, for a save.
    enum class Mode { Read, Tags, Write };

    // nullptr when the file can't be opened (for writing, in Write mode) or is of no format we read.
    // Opened for writing, the file itself stays untouched: changes go into a copy beside it (savecopy.h)
    // until replaceOriginal.
    static std::unique_ptr<TagFile> open(const QString& path, Mode mode, TagError* error);
    ~TagFile();

    const QString& path() const { return path_; }
    // The file's size when it was opened: the stretch a read leaves out (blockstream.h) counts.
    qint64 size() const { return size_; }
    qint16 format() const { return format_; }
    TagLib::File& file() const { return *file_; }
    TagLib::MPEG::File* mpeg() const { return mpeg_; }
    TagLib::Vorbis::File* vorbis() const { return vorbis_; }
    // Of an MPEG file only.
    const FirstFrameFacts& firstFrame() const { return firstFrame_; }
    // The Lyrics3 tag before the ID3v1 tag, read on first use; of an MPEG file only.
    Lyrics3Tag& lyrics3() const;

    // Of a file opened for writing: why writing stopped (None while all went well), the file that holds
    // the changes, and the step that makes them the file's (false, with the error, when they can't be).
    TagError writeFailure() const;
    QString changedPath() const;
    bool replaceOriginal(TagError* error);
    // Of a file opened for writing: brings the changes to the disk ahead of replaceOriginal (savecopy.h).
    bool flushToDisk();
    // Of an MPEG file opened for writing: its ID3v2 tag as the file held it (id3v2_keep.h).
    Id3v2Original* id3v2Original() const { return id3v2Original_.get(); }

private:
    TagFile() = default;

    QString path_;
    qint16 format_ = NoFormat;
    qint64 size_ = 0;
    std::unique_ptr<TagLib::IOStream> stream_; // outlives file_
    SaveCopy* saveCopy_ = nullptr;             // stream_, when opened for writing
    std::unique_ptr<TagLib::File> file_;
    TagLib::MPEG::File* mpeg_ = nullptr;
    TagLib::Vorbis::File* vorbis_ = nullptr;
    FirstFrameFacts firstFrame_;
    mutable std::unique_ptr<Lyrics3Tag> lyrics3_;
    std::unique_ptr<Id3v2Original> id3v2Original_;

public:
    // Values that no TagLib tag of the file holds (the Xiph vendor text, RIFF chunks of our own): set by
    // edits, written by the family's own writer at the save.
    std::map<QByteArray, QByteArray> ownFields;
};

// Writes the given MPEG tag types (TagLib::MPEG::File::TagTypes) and strips none of the others. ID3v2 is
// written as version 2.3 unless the file already holds 2.4.
// version 3 or 4 asks for that ID3v2 version, 0 keeps the tag's own; a tag holding frames that only 2.4
// defines is written as 2.4 whatever is asked, so that none of them is lost.
// The ID3v2 frames no edit touched come back byte for byte, or nothing is written (false, the reason marked
// as the file's refusal).
bool saveMpegTags(TagFile& file, int tagTypes, int version = 0);

} // namespace sonavi::platform::tags
