#include "platform/tags/savecopy.h"

#include "platform/tags/blockstream.h"

#include "core/fileattributes.h"
#include "core/inplacewrite.h"
#include "core/leftovernote.h"
#include "core/textcodec.h"
#include "core/workingfiles.h"
#include "core/writewholefile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sonavi::platform::tags {

namespace {

constexpr qint64 kCopyChunk = 1 << 20;

TagError writeError(int error)
{
    return error == ENOSPC || error == EFBIG || error == EDQUOT ? TagError::DiskFull : TagError::WriteFailed;
}

QByteArray folderOf(const QByteArray& name)
{
    const qsizetype slash = name.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
}

// The bytes of a block TagLib writes without the padding that ends it (a run of one byte value); what is
// left is tag data, which the file may grow by.
qint64 tagBytesIn(const TagLib::ByteVector& data)
{
    qint64 end = data.size();
    while (end > 0 && data[static_cast<unsigned int>(end - 1)] == data[data.size() - 1])
        --end;
    return data.size() - end > 16 ? end : qint64(data.size());
}

// A copy is named ".NAME.", six random letters or digits and an ending of its own: hidden and without an audio
// extension, so that no folder scan takes a copy left by a crash for a title (its note, not its name, tells it from a
// file of the user's). NAME is cut so that the whole stays within the file system's limit for a name (255 bytes on
// most, fewer on some).
constexpr char kCopyEnding[] = ".sonavi-save";
constexpr int kEndingBytes = int(sizeof(kCopyEnding)) - 1;
constexpr int kRandomBytes = 6;

QByteArray copyNameStart(const QByteArray& folder, const QByteArray& fileName)
{
    const long limit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    const int room = int(limit > 0 && limit < NAME_MAX ? limit : NAME_MAX) - 2 - kRandomBytes - kEndingBytes;
    return '.' + cutUtf8(fileName, room) + '.';
}

TagError copyFailure(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return TagError::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return TagError::FolderReadOnly;
    case ENAMETOOLONG: return TagError::NameTooLong;
    default: return TagError::WriteFailed;
    }
}

// The file a save of path changes: a link's target.
QByteArray savedName(const QString& path)
{
    const QFileInfo info(path);
    return QFile::encodeName(info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : path);
}

} // namespace

bool mayKeepOwner(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return true;
    std::vector<gid_t> ids(size_t(std::max(::getgroups(0, nullptr), 0)));
    ids.resize(size_t(std::max(::getgroups(int(ids.size()), ids.data()), 0)));
    std::vector<unsigned int> groups(ids.begin(), ids.end());
    groups.push_back(::getegid());
    return mayGiveOwner(st.st_uid, st.st_gid, ::geteuid(), groups);
}

SaveCopy::SaveCopy(const QString& path)
    : note_(workingFilesNoteFolder())
{
    // A link stays a link: its target is the file that changes.
    name_ = savedName(path);
    do {
        fd_ = ::open(name_.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0)
        return;
    originalLength_ = st.st_size;
    length_ = static_cast<long>(st.st_size);
    readOnly_ = ::access(name_.constData(), W_OK) != 0;
}

SaveCopy::~SaveCopy()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (keepCopy_)
        return;
    if (!copyName_.isEmpty() && !replaced_)
        ::unlink(copyName_.constData());
    note_.removeAll();
}

QString SaveCopy::changedPath() const { return QFile::decodeName(copyName_.isEmpty() ? name_ : copyName_); }

void SaveCopy::stop(TagError error)
{
    if (failure_ == TagError::None)
        failure_ = error;
}

bool SaveCopy::writable(const Splice* splice)
{
    if (failure_ != TagError::None || fd_ < 0)
        return false;
    if (!copyName_.isEmpty())
        return true;
    if (readOnly_) {
        stop(TagError::ReadOnly);
        return false;
    }
    const QByteArray folder = folderOf(name_);
    const QByteArray start = folder + '/' + copyNameStart(folder, name_.mid(name_.lastIndexOf('/') + 1));
    // Noted before it has its name, so that the next start removes what a killed save leaves, and nothing else.
    int out = -1;
    const QString copy = makeNewFile(QFile::decodeName(start), QString::fromLatin1(kCopyEnding),
                                     [this, &out](int fd, const QString& path) {
                                         if (out >= 0)
                                             ::close(out); // of an attempt whose name was taken
                                         out = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
                                         note_.add(fd, path);
                                         return out >= 0;
                                     });
    if (copy.isEmpty()) {
        const int error = errno;
        if (out >= 0)
            ::close(out);
        stop(copyFailure(error));
        return false;
    }
    const int in = fd_;
    fd_ = out;
    copyName_ = QFile::encodeName(copy);
    // The file's owner, group, mode and extended attributes (ACLs among them); only an owner the saving account may
    // not give away stays its own.
    if (!giveFileAttributes(name_, copyName_)) {
        stop(writeError(errno));
        ::close(in);
        return false;
    }
    if (splice)
        copyRange(in, 0, splice->at, 0) && writeAt(splice->at, splice->data.data(), splice->data.size())
            && copyRange(in, splice->at + splice->replaced, originalLength_, splice->at + splice->data.size());
    else
        copyRange(in, 0, originalLength_, 0);
    ::close(in);
    return failure_ == TagError::None;
}

bool SaveCopy::copyRange(int in, qint64 from, qint64 end, qint64 to)
{
    std::vector<char> buffer(static_cast<size_t>(std::min(kCopyChunk, std::max<qint64>(end - from, 1))));
    for (qint64 at = from; at < end;) {
        const qint64 n = ::pread(in, buffer.data(), size_t(std::min<qint64>(qint64(buffer.size()), end - at)), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            stop(TagError::FileUnreadable);
            return false;
        }
        if (!writeAt(to + (at - from), buffer.data(), n))
            return false;
        // The disk starts on each block now: the flush before the rename then waits for little more than the
        // last one.
        startWritingToDisk(fd_, to + (at - from), n);
        at += n;
    }
    return true;
}

bool SaveCopy::mayGrowTo(qint64 newLength)
{
    const qint64 bound = originalLength_ + tagBytes_ + GrowthMargin;
    if (newLength <= bound && written_ <= bound)
        return true;
    stop(TagError::SaveTooLarge);
    return false;
}

bool SaveCopy::writeAt(qint64 offset, const char* data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd_, data + done, static_cast<size_t>(size - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            stop(writeError(n < 0 ? errno : ENOSPC));
            return false;
        }
        done += n;
    }
    return true;
}

bool SaveCopy::moveTail(qint64 from, qint64 to)
{
    std::vector<char> buffer(static_cast<size_t>(std::min<qint64>(kCopyChunk, std::max<qint64>(length_ - from, 1))));
    const auto chunk = static_cast<qint64>(buffer.size());
    if (to > from) {
        // From the end backwards, so that nothing is overwritten before it has moved.
        for (qint64 end = length_; end > from;) {
            const qint64 n = std::min(chunk, end - from);
            if (readAt(fd_, long(end - n), buffer.data(), long(n)) != n) {
                stop(TagError::FileUnreadable);
                return false;
            }
            if (!writeAt(end - n + (to - from), buffer.data(), n))
                return false;
            end -= n;
        }
        return true;
    }
    for (qint64 at = from; at < length_;) {
        const qint64 n = std::min(chunk, length_ - at);
        if (readAt(fd_, long(at), buffer.data(), long(n)) != n) {
            stop(TagError::FileUnreadable);
            return false;
        }
        if (!writeAt(at - (from - to), buffer.data(), n))
            return false;
        at += n;
    }
    if (::ftruncate(fd_, length_ - (from - to)) != 0) {
        stop(writeError(errno));
        return false;
    }
    return true;
}

TagLib::ByteVector SaveCopy::readBlock(unsigned long length)
{
    if (fd_ < 0 || length == 0 || position_ >= length_)
        return {};
    const qint64 wanted = std::min<qint64>(static_cast<qint64>(length), length_ - position_);
    TagLib::ByteVector out(static_cast<unsigned int>(wanted), '\0');
    const long got = readAt(fd_, position_, out.data(), long(wanted));
    if (got < 0) // what TagLib would make of the rest is not the file
        stop(TagError::FileUnreadable);
    out.resize(static_cast<unsigned int>(std::max(got, 0L)));
    position_ += static_cast<long>(out.size());
    return out;
}

void SaveCopy::writeBlock(const TagLib::ByteVector& data)
{
    // Blocks written in place are sizes and offsets (and the 128 bytes of an ID3v1 tag): they raise the
    // bound by nothing, so that a file that makes TagLib write offsets without end stops at the margin.
    if (!writable())
        return;
    written_ += data.size();
    const qint64 end = qint64(position_) + data.size();
    if (!mayGrowTo(std::max<qint64>(end, length_)) || !writeAt(position_, data.data(), data.size()))
        return;
    position_ = static_cast<long>(end);
    length_ = static_cast<long>(std::max<qint64>(end, length_));
}

void SaveCopy::insert(const TagLib::ByteVector& data, unsigned long start, unsigned long replace)
{
    if (failure_ != TagError::None || fd_ < 0)
        return;
    tagBytes_ += tagBytesIn(data);
    written_ += data.size();
    const auto at = static_cast<qint64>(start);
    const qint64 replaced = std::clamp<qint64>(static_cast<qint64>(replace), 0, std::max<qint64>(0, length_ - at));
    const qint64 size = data.size();
    const qint64 newLength = std::max<qint64>(length_, at) - replaced + size;
    if (!mayGrowTo(newLength))
        return;
    if (copyName_.isEmpty() && at <= length_) {
        // The first change makes the copy with the block in its place: the file's bytes are read and written
        // once, however the tag at its start grows or shrinks.
        const Splice splice {at, replaced, data};
        if (!writable(&splice))
            return;
        length_ = static_cast<long>(newLength);
        position_ = static_cast<long>(at + size);
        return;
    }
    if (!writable())
        return;
    if (at + replaced < length_ && size != replaced && !moveTail(at + replaced, at + size))
        return;
    if (!writeAt(at, data.data(), size))
        return;
    // A block that reached the end has no tail to move, and moving is what cut the file to its new end.
    if (newLength < length_ && ::ftruncate(fd_, newLength) != 0) {
        stop(writeError(errno));
        return;
    }
    length_ = static_cast<long>(newLength);
    position_ = static_cast<long>(at + size);
}

void SaveCopy::removeBlock(unsigned long start, unsigned long length) { insert(TagLib::ByteVector(), start, length); }

void SaveCopy::truncate(long length)
{
    if (!writable() || length < 0 || !mayGrowTo(length))
        return;
    if (::ftruncate(fd_, length) != 0) {
        stop(writeError(errno));
        return;
    }
    length_ = length;
}

void SaveCopy::seek(long offset, Position p)
{
    if (fd_ < 0)
        return;
    const long base = p == Beginning ? 0 : p == Current ? position_ : length_;
    if (base + offset >= 0)
        position_ = base + offset;
}

bool SaveCopy::flushToDisk()
{
    if (failure_ == TagError::None && !copyName_.isEmpty() && !flushed_) {
        if (::fsync(fd_) != 0)
            stop(writeError(errno));
        else
            flushed_ = true;
    }
    return failure_ == TagError::None;
}

bool SaveCopy::replaceOriginal(TagError* error)
{
    if (flushToDisk() && !copyName_.isEmpty() && hasSeveralNames(QFile::decodeName(name_))) {
        // Every name of the file sees the new content: written in place from the whole copy, which goes after.
        if (!writeInPlaceFrom(fd_, QFile::decodeName(copyName_), QFile::decodeName(name_), note_)) {
            // Begun and stopped part way: the copy and its note stay, and the next start finishes the write.
            keepCopy_ = errno != EXDEV;
            stop(keepCopy_ ? writeError(errno) : TagError::WriteFailed);
        }
        if (error)
            *error = failure_;
        return failure_ == TagError::None;
    }
    if (flushToDisk() && !copyName_.isEmpty()) {
        if (::rename(copyName_.constData(), name_.constData()) != 0)
            stop(TagError::WriteFailed);
        else
            replaced_ = true;
    }
    if (replaced_) {
        // The rename itself reaches the disk with the folder.
        const int folder = ::open(folderOf(name_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    if (error)
        *error = failure_;
    return failure_ == TagError::None;
}

} // namespace sonavi::platform::tags
