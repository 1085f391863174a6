#pragma once
// The stream TagLib saves through. A music file is never changed where it lies: the first write copies it
// beside itself, every change goes into the copy, and the copy takes the file's place in one rename once it
// is whole on disk. An interruption leaves the old file or the new one; a save that fails leaves the file
// byte for byte as it was. The copy is one of the noted working files (leftovernote.h): what a killed save leaves
// goes at the next start.
//
// What a save writes, and the copy's length, stay within the file's size, the size of the tags TagLib inserts
// and a margin: a crafted file that makes TagLib write far beyond its end, pad a tag with gigabytes or
// update offsets without end stops the save.

#include "core/fileattributes.h"
#include "core/leftovernote.h"
#include "platform/tags/errors.h"

#include <QByteArray>
#include <QString>
#include <taglib/tiostream.h>
#include <vector>

namespace sonavi::platform::tags {

class SaveCopy : public TagLib::IOStream {
public:
    static constexpr long GrowthMargin = 64 * 1024;

    // Opens path to be saved; isOpen() is false when it can't be read, readOnly() when it may not be
    // written.
    explicit SaveCopy(const QString& path);
    ~SaveCopy() override; // the copy goes unless it has replaced the file
    SaveCopy(const SaveCopy&) = delete;
    SaveCopy& operator=(const SaveCopy&) = delete;

    // Why writing stopped: None while all went well.
    TagError failure() const { return failure_; }
    // The file with the changes: the copy once something was written, else the file itself.
    QString changedPath() const;
    // Puts the copy in the file's place (its permissions kept); true also when nothing was written.
    // The copy takes the file's owner, group and extended attributes (ACLs among them) before; only an owner
    // the saving account may not give away stays its own (mayKeepOwner tells beforehand). A file with several
    // names is written in place from the copy instead, so that every name has the new tags.
    bool replaceOriginal(TagError* error);
    // Brings the copy to the disk ahead of replaceOriginal, which then only renames: it may run on another
    // thread while the copy is read back (the two wait on different things), and is over before
    // replaceOriginal. False, with the failure set, when the disk refuses.
    bool flushToDisk();

    TagLib::FileName name() const override { return name_.constData(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector& data) override;
    void insert(const TagLib::ByteVector& data, unsigned long start = 0, unsigned long replace = 0) override;
    void removeBlock(unsigned long start = 0, unsigned long length = 0) override;
    bool readOnly() const override { return readOnly_; }
    bool isOpen() const override { return fd_ >= 0; }
    void seek(long offset, Position p = Beginning) override;
    long tell() const override { return position_; }
    long length() override { return length_; }
    void truncate(long length) override;

private:
    // A block that replaces replaced bytes at at.
    struct Splice {
        qint64 at;
        qint64 replaced;
        const TagLib::ByteVector& data;
    };
    // Makes the copy on the first write, with splice in its place when one is given; false (and failure_ set)
    // when it can't.
    bool writable(const Splice* splice = nullptr);
    // Copies the bytes from from to end of in to to in the copy.
    bool copyRange(int in, qint64 from, qint64 end, qint64 to);
    // False (and failure_ set) when the file would grow to newLength, or the bytes written so far have grown,
    // beyond the bound.
    bool mayGrowTo(qint64 newLength);
    bool writeAt(qint64 offset, const char* data, qint64 size);
    // Moves the bytes from from to the end to to (the file's end moves with them).
    bool moveTail(qint64 from, qint64 to);
    void stop(TagError error);

    QByteArray name_;     // the file as the file system spells it, links resolved
    QByteArray copyName_; // empty until the copy exists
    int fd_ = -1;         // the file until the copy exists, then the copy
    bool readOnly_ = true;
    bool replaced_ = false;
    bool keepCopy_ = false; // a write in place stopped part way: the next start finishes it from the copy
    qint64 originalLength_ = 0;
    qint64 tagBytes_ = 0; // bytes TagLib inserted, padding left out
    qint64 written_ = 0;  // bytes TagLib gave to be written, in place or inserted
    long length_ = 0;
    long position_ = 0;
    TagError failure_ = TagError::None;
    bool flushed_ = false;
    LeftoverNote note_; // the copy, while it is one
};

using sonavi::mayGiveOwner;
// Whether a save of path by this process keeps the file's owner and group; true for a file that is not there.
bool mayKeepOwner(const QString& path);

} // namespace sonavi::platform::tags
