#pragma once
// The FLAC family: the Vorbis comment block of a FLAC file (its items by field name and its vendor text),
// its pictures and the stream information. Fixed properties are the user item of their field name.

#include <QByteArray>
#include <QString>

namespace sonavi::platform::tags {

class TagSession;

QString FLACGetUserItemW(TagSession& s, const QString& ItemKey);
void FLACSetUserItemW(TagSession& s, const QString& ItemKey, const QString& textString);
QString FLACGetVendorW(TagSession& s);
void FLACSetVendorW(TagSession& s, const QString& textString);

// Refused (0) when maxLen is negative or more than arr holds.
qint16 FLACAddPictureArrayW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& Description,
                            qint16 PictureType);
// asLink other than 0 stores the file name in place of the picture, as its MIME type "-->" says.
qint16 FLACAddPictureFileW(TagSession& s, const QString& Filename, const QString& Description, qint16 PictureType,
                           qint16 asLink);
qint16 FLACDeletePictureW(TagSession& s, qint16 Index);
void FLACDeletePicturesW(TagSession& s);
qint32 FLACGetBitsPerSampleW(TagSession& s);
float FLACGetCompressionRatioW(TagSession& s); // file size over the size of the decoded samples
QString FLACGetItemKeysW(TagSession& s);      // separated by ","
qint32 FLACGetMaxBlockSizeW(TagSession& s);
qint32 FLACGetMaxFrameSizeW(TagSession& s);
qint32 FLACGetMinBlockSizeW(TagSession& s);
qint32 FLACGetMinFrameSizeW(TagSession& s);
qint16 FLACGetPictureCountW(TagSession& s);
// Copies at most maxLen bytes of picture Index into arr from element 0; the count copied.
qint32 FLACGetPictureArrayW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index);
QString FLACGetPictureDescriptionW(TagSession& s, qint16 Index);
qint16 FLACGetPictureFileW(TagSession& s, const QString& Filename, qint16 Index);
QString FLACGetPictureMimeW(TagSession& s, qint16 Index);
qint32 FLACGetPictureSizeW(TagSession& s, qint16 Index);
qint16 FLACGetPictureTypeW(TagSession& s, qint16 Index);
QString FLACGetPictureTypeTextW(TagSession& s, qint16 Index);
qint32 FLACGetSamplesW(TagSession& s);
qint16 FLACSaveChangesToFileW(TagSession& s, const QString& Filename);
qint16 FLACSaveChangesW(TagSession& s);

} // namespace sonavi::platform::tags
