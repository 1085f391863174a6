#pragma once
// The MP4 family: the metadata items (atoms) of an MP4 audio file by their four-character id, free-form
// iTunes entries by name, the cover pictures and the file-type atom. Numbers, flags and number pairs
// (tmpo, cpil, trkn, disk) cross as text; the id " dsk" stands for the disc number "disk".

#include <QByteArray>
#include <QString>

namespace sonavi::platform::tags {

class TagSession;

QString MP4GetGenreW(TagSession& s);
void MP4SetGenreW(TagSession& s, const QString& textString);
QString MP4GetTrackW(TagSession& s); // "3" or "3/12"
void MP4SetTrackW(TagSession& s, const QString& textString);

void MP4DeletePicturesW(TagSession& s);
qint16 MP4DeletePictureW(TagSession& s, qint16 Index);
// Copies at most maxLen bytes of picture Index into arr from element 0; the count copied.
qint32 MP4GetPictureArrayW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index);
QString MP4GetAllFrameIDsW(TagSession& s); // the ids, separated by ","
qint32 MP4GetPictureCountW(TagSession& s);
qint16 MP4GetPictureFileW(TagSession& s, const QString& Filename, qint16 Index);
qint32 MP4GetPictureSizeW(TagSession& s, qint16 Index);
// Refused (0) when maxLen is negative or more than arr holds.
qint16 MP4AddPictureArrayW(TagSession& s, const QByteArray& arr, qint32 maxLen);
qint16 MP4AddPictureFileW(TagSession& s, const QString& Filename);
void MP4DeleteEntriesW(TagSession& s); // every item but the pictures
QString MP4GetPictureMimeW(TagSession& s, qint16 Index);
QString MP4GetVersionW(TagSession& s); // major brand and minor version of the file-type atom, "M4A 512"
qint16 MP4SaveChangesToFileW(TagSession& s, const QString& Filename);
qint16 MP4SaveChangesW(TagSession& s);
void MP4SetTextFrameW(TagSession& s, qint32 frameID, const QString& textString);
QString MP4GetTextFrameW(TagSession& s, qint32 frameID);
void MP4SetiTuneFrameW(TagSession& s, const QString& frameID, const QString& textString);
QString MP4GetiTuneFrameW(TagSession& s, const QString& frameID);

} // namespace sonavi::platform::tags
