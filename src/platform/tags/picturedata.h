#pragma once
// What the picture members of the FLAC, MP4 and WMA families share: type names, the checks and copies of
// byte arrays, picture files in and out.

#include <QByteArray>
#include <QString>
#include <taglib/tbytevector.h>

namespace sonavi::platform::tags {

class TagSession;

// Names of the picture types that ID3v2, FLAC and WMA share (0 = other ... 20 = publisher logo); the empty
// text for a number outside the list.
QString pictureTypeText(int type);

// The first maxLen bytes of arr; false (and the last error set) when maxLen is negative or more than arr holds.
bool takePictureBytes(TagSession& s, const QByteArray& arr, qint32 maxLen, QByteArray* bytes);
// The bytes of an image file; false (and the last error set) when it can't be read or is empty.
bool readPictureFile(TagSession& s, const QString& path, QByteArray* bytes);
// The MIME type that the bytes show.
QString pictureMime(const QByteArray& bytes);

// Copies at most maxLen bytes of data into arr from element 0; the count copied, 0 (and the last error
// set) when maxLen is negative or more than arr holds.
qint32 copyPictureBytes(TagSession& s, QByteArray& arr, qint32 maxLen, const TagLib::ByteVector& data);
// 1, or 0 (and the last error set) when the file can't be written whole; an earlier file of the name then stays.
qint16 writePictureFile(TagSession& s, const QString& path, const TagLib::ByteVector& data);

} // namespace sonavi::platform::tags
