/*
 * Moves picture bytes between caller arrays, image files and tags, and names picture types. The
 * functions keep no state; those that can fail check their input first, record the reason with
 * TagSession::fail and return false or 0.
 */
#include "platform/tags/picturedata.h"

#include "core/writewholefile.h"
#include "platform/tags/tagsession.h"

#include <QFile>
#include <QMimeDatabase>
#include <array>

namespace sonavi::platform::tags {

QString pictureTypeText(int type)
{
    // The position in the list is the type number, so the order must stay: 3 gives "Front Cover",
    // 20 "Publisher Logo", while -1 and 21 give the empty text.
    static constexpr std::array<const char*, 21> names{
        "Other", "File Icon", "Other File Icon", "Front Cover", "Back Cover", "Leaflet Page", "Media",
        "Lead Artist", "Artist", "Conductor", "Band", "Composer", "Lyricist", "Recording Location",
        "During Recording", "During Performance", "Movie Screen Capture", "Coloured Fish", "Illustration",
        "Band Logo", "Publisher Logo",
    };
    if (type < 0 || type >= int(names.size()))
        return {};
    return QString::fromLatin1(names[size_t(type)]);
}

bool takePictureBytes(TagSession& s, const QByteArray& arr, qint32 maxLen, QByteArray* bytes)
{
    // A maxLen of 0 passes for an array that isn't empty and yields no bytes.
    if (arr.isEmpty() || maxLen < 0 || maxLen > arr.size()) {
        s.fail(TagError::BadByteArray);
        return false;
    }
    *bytes = arr.left(maxLen);
    return true;
}

bool readPictureFile(TagSession& s, const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        *bytes = file.readAll();
    // One test covers a file that didn't open and an empty one. It relies on *bytes being empty on
    // entry, as a failed open leaves it untouched.
    if (bytes->isEmpty()) {
        s.fail(TagError::PictureFileUnreadable, path);
        return false;
    }
    return true;
}

QString pictureMime(const QByteArray& bytes) { return QMimeDatabase().mimeTypeForData(bytes).name(); }

qint32 copyPictureBytes(TagSession& s, QByteArray& arr, qint32 maxLen, const TagLib::ByteVector& data)
{
    if (maxLen < 0 || maxLen > arr.size()) {
        s.fail(TagError::BadByteArray);
        return 0;
    }
    // The unsigned size is capped before it turns signed. With 500 bytes of data and a maxLen of
    // 300, 300 are copied; with 200 bytes, 200.
    const qint32 count = qMin<qint32>(maxLen, qint32(qMin<unsigned>(data.size(), INT32_MAX)));
    std::copy_n(data.data(), count, arr.data());
    return count;
}

qint16 writePictureFile(TagSession& s, const QString& path, const TagLib::ByteVector& data)
{
    if (!writeWholeFile(path, QByteArray(data.data(), qsizetype(data.size())))) {
        s.fail(TagError::WriteFailed, path);
        return 0;
    }
    return 1;
}

} // namespace sonavi::platform::tags
