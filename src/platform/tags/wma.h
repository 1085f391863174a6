#pragma once
// The WMA family: the attributes of a Windows Media Audio (ASF) file by key, "WM/Title", "WM/Author" and
// "WM/Description" being the title, artist and description of its content description; the pictures
// ("WM/Picture") and the variable-bit-rate flag.

#include <QByteArray>
#include <QString>

namespace sonavi::platform::tags {

class TagSession;

QString WMAGetUserItemW(TagSession& s, const QString& ItemKey);
void WMASetUserItemW(TagSession& s, const QString& ItemKey, const QString& textString);

qint16 WMADeletePictureW(TagSession& s, qint16 Index);
void WMADeletePicturesW(TagSession& s);
QString WMAGetItemKeysW(TagSession& s); // separated by ","
// Copies at most maxLen bytes of picture Index into arr from element 0; the count copied.
qint32 WMAGetPictureArrayW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index);
QString WMAGetPictureDescriptionW(TagSession& s, qint16 Index);
QString WMAGetPictureMimeW(TagSession& s, qint16 Index);
qint32 WMAGetPictureSizeW(TagSession& s, qint16 Index);
qint16 WMAGetPictureTypeW(TagSession& s, qint16 Index);
qint16 WMAGetPictureFileW(TagSession& s, const QString& Filename, qint16 Index);
qint16 WMAGetPictureCountW(TagSession& s);
qint16 WMAIsVBRW(TagSession& s); // the file's "IsVBR" attribute
qint16 WMASaveChangesToFileW(TagSession& s, const QString& Filename);
qint16 WMASaveChangesW(TagSession& s);
// Refused (0) when maxLen is negative or more than arr holds. Index is not used: pictures are added last.
qint16 WMAAddPictureArrayW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& Description,
                           qint16 PictureType, qint16 Index);
qint16 WMAAddPictureFileW(TagSession& s, const QString& Filename, const QString& Description, qint16 PictureType,
                          qint16 Index);

} // namespace sonavi::platform::tags
