#include "VX_ISO9660Writer.h"

#include "isotext.h"

#include <QFile>
#include <QSaveFile>

#include <filesystem>

namespace discwright {

namespace {

constexpr qint64 kCopyChunk = qint64(4) << 20;

// Nothing, or a regular file (not a link to one): only these may be replaced by an image.
bool replaceableTarget(const QString& path)
{
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(QFile::encodeName(path).toStdString(), ec);
    return status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::regular;
}

// Appends the local file's recorded size bytes and zero-fills its extent; false when it cannot be read whole
// or its size is no longer the recorded one, since the directory records describe that size.
IsoError appendFileData(QFileDevice& image, const IsoFileEntry& entry, QByteArray& buffer)
{
    QFile source(entry.localPath());
    if (!source.open(QIODevice::ReadOnly))
        return IsoError::FileReadFailed;
    if (source.size() != entry.size)
        return IsoError::FileChanged;
    qint64 left = entry.size;
    while (left > 0) {
        const qint64 got = source.read(buffer.data(), qMin(left, qint64(buffer.size())));
        if (got <= 0)
            return IsoError::FileReadFailed;
        if (image.write(buffer.constData(), got) != got)
            return IsoError::ImageWriteFailed;
        left -= got;
    }
    const qint64 padding = RoundUpToSector(entry.size) - entry.size;
    if (image.write(QByteArray(padding, '\0')) != padding)
        return IsoError::ImageWriteFailed;
    return IsoError::None;
}

} // namespace

VX_ISO9660Writer::VX_ISO9660Writer(QObject* parent)
    : QObject(parent)
{
}

VX_ISO9660Writer::VX_ISO9660Writer(const Snapshot& from, QObject* parent)
    : QObject(parent), IsoProject(from.project), ids_(from.ids), clock_(from.clock)
{
}

VX_ISO9660Writer::Snapshot VX_ISO9660Writer::snapshot() const
{
    return Snapshot {*this, ids_, clock_};
}

void VX_ISO9660Writer::setPublisherID(const QString& value)
{
    ids_.publisherId = FilterACharacters(value).left(128);
}

void VX_ISO9660Writer::setAppID(const QString& value)
{
    ids_.appId = FilterACharacters(value).left(128);
}

void VX_ISO9660Writer::setSystemID(const QString& value)
{
    ids_.systemId = FilterNameCharacters(value).left(32);
}

void VX_ISO9660Writer::setVolumeID(const QString& value)
{
    ids_.volumeId = FilterNameCharacters(value).left(32);
}

qint32 VX_ISO9660Writer::ISOSize() const
{
    const qint64 size = imageBytes();
    return size < kIsoSizeLimit ? qint32(size) : -1;
}

QString VX_ISO9660Writer::firstSectorText(int fileIndex) const
{
    return building_ ? QString::number(building_->fileSector[fileIndex]) : QString();
}

bool VX_ISO9660Writer::CreateISO(const QString& strPath, bool blnOnlyHeader)
{
    if (busy_)
        return fail(IsoError::Busy);
    if (!replaceableTarget(strPath))
        return fail(IsoError::TargetNotAFile);
    emit ISOStart();
    busy_ = true;
    const bool done = build(strPath, blnOnlyHeader);
    busy_ = false;
    building_.reset();
    if (!done)
        return false;
    emit Progress(1, 1);
    return succeed();
}

bool VX_ISO9660Writer::build(const QString& path, bool onlyHeader)
{
    IsoError error = IsoError::None;
    building_ = computeIsoLayout(dirs(), files(), &error);
    if (error != IsoError::None)
        return fail(error);
    const IsoLayout& layout = *building_;
    if (layout.isoSize >= kIsoSizeLimit)
        return fail(IsoError::TooLarge);
    // The header describes every file by the size it had when added: a file changed since ends the build here,
    // before anything is written, whether its data follows in this image or is streamed behind the header.
    for (const IsoFileEntry& file : files()) {
        if (const IsoError fileError = localFileState(file); fileError != IsoError::None)
            return fail(fileError);
    }
    const QDateTime when = clock_ ? clock_() : QDateTime::currentDateTime();

    // Written beside the target and renamed over it when complete; an interrupted build leaves the old file.
    // Unbuffered: a buffered save file puts in place what its last flush could not write (a full disk).
    QSaveFile image(path);
    if (!image.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(IsoError::ImageWriteFailed);
    qint64 written = 0;
    qint32 progressMax = qint32(layout.isoSize);
    auto put = [&](const QByteArray& bytes) {
        if (image.write(bytes) != bytes.size())
            return false;
        written += bytes.size();
        return true;
    };
    auto progress = [&] {
        const qint32 value = qint32(written + 1);
        progressMax = qMax(progressMax, value);
        emit Progress(progressMax, value);
    };

    if (!put(QByteArray(16 * kSectorSize, '\0')) || !put(isoVolumeDescriptors(layout, ids_, when)))
        return fail(IsoError::ImageWriteFailed);
    progress();
    if (!put(isoPathTable(layout, dirs(), true)) || !put(isoPathTable(layout, dirs(), false)))
        return fail(IsoError::ImageWriteFailed);
    progress();
    for (int d = 0; d < dirs().size(); ++d) {
        yieldToHost();
        if (!put(isoDirectoryExtent(layout, files(), d, when)))
            return fail(IsoError::ImageWriteFailed);
        progress();
    }
    if (!onlyHeader) {
        QByteArray buffer(kCopyChunk, Qt::Uninitialized);
        for (const IsoFileEntry& file : files()) {
            yieldToHost();
            if (const IsoError fileError = appendFileData(image, file, buffer); fileError != IsoError::None)
                return fail(fileError);
            written += RoundUpToSector(file.size);
            progress();
        }
    }
    // Something other than a regular file may have taken the path meanwhile: it stays.
    if (!replaceableTarget(path))
        return fail(IsoError::TargetNotAFile);
    if (!image.commit())
        return fail(IsoError::ImageWriteFailed);
    return true;
}

} // namespace discwright
