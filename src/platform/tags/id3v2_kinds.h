#pragma once
// ID3v2 frame kinds beside comments, lyrics, pictures and user texts: synchronised lyrics (SYLT), user
// URLs (WXXX), terms of use (USER), popularimeters (POPM), general objects (GEOB), private frames (PRIV)
// and unique file identifiers (UFID); and tag-level routines. Index counts from 1; a number outside the
// frames present answers "" or 0 and sets the last error.
//
// Byte arrays: maxLen (or Length) may not exceed what arr holds: a larger one is refused with 0. The
// readers copy at most maxLen bytes and answer how many they copied.

#include <QByteArray>
#include <QString>

namespace sonavi::platform::tags {

class TagSession;

// The synchronised text crosses as lines "<time> <text>", time in the unit of TimestampFormat.
qint16 ID3V2AddSyncLyricW(TagSession& s, const QString& Language, const QString& Description, const QString& text,
                          qint16 ContentType, qint16 TimestampFormat);
qint16 ID3V2GetSyncLyricContentTypeW(TagSession& s, qint16 Index);
QString ID3V2GetSyncLyricDescriptionW(TagSession& s, qint16 Index);
QString ID3V2GetSyncLyricLanguageW(TagSession& s, qint16 Index);
qint16 ID3V2GetSyncLyricTimeFormatW(TagSession& s, qint16 Index);
QString ID3V2GetSyncLyricW(TagSession& s, qint16 Index);

qint16 ID3V2AddUserURLW(TagSession& s, const QString& Description, const QString& URL);
QString ID3V2GetUserURLDescriptionW(TagSession& s, qint16 Index);
QString ID3V2GetUserURLW(TagSession& s, qint16 Index);

qint16 ID3V2AddUserFrameW(TagSession& s, const QString& Language, const QString& text);
QString ID3V2GetUserFrameLanguageW(TagSession& s, qint16 Index);
QString ID3V2GetUserFrameW(TagSession& s, qint16 Index);

qint16 ID3V2AddPopularimeterW(TagSession& s, const QString& Email, qint16 Rating, qint32 Counter);
qint32 ID3V2GetPopularimeterCounterW(TagSession& s, qint16 Index);
QString ID3V2GetPopularimeterEmailW(TagSession& s, qint16 Index);
qint16 ID3V2GetPopularimeterRatingW(TagSession& s, qint16 Index);

qint16 ID3V2AddGeneralObjectW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& Mime,
                              const QString& Filename, const QString& Description);
qint32 ID3V2GetGeneralObjectDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index);
QString ID3V2GetGeneralObjectDescriptionW(TagSession& s, qint16 Index);
QString ID3V2GetGeneralObjectFilenameW(TagSession& s, qint16 Index);
QString ID3V2GetGeneralObjectMimeW(TagSession& s, qint16 Index);

qint16 ID3V2AddPrivateFrameW(TagSession& s, const QByteArray& arr, qint32 Length, const QString& URL);
qint32 ID3V2GetPrivateFrameDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index);
QString ID3V2GetPrivateFrameURLW(TagSession& s, qint16 Index);

qint16 ID3V2AddUniqueFileIdentifierW(TagSession& s, const QByteArray& arr, qint32 Length, const QString& Owner);
qint32 ID3V2GetUniqueFileIdentifierDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index);
QString ID3V2GetUniqueFileIdentifierOwnerW(TagSession& s, qint16 Index);

// Writes picture Index into the named file; 1, or 0 when there is no such picture or the file can't be
// written.
qint16 ID3V2GetPictureFileW(TagSession& s, const QString& Filename, qint16 Index);
QString ID3V2GetPictureTypeTextW(TagSession& s, qint16 Index);

qint16 ID3V2ExistsW(TagSession& s);
qint32 ID3V2GetSizeW(TagSession& s);          // bytes on disk, header included; 0 without a tag
QString ID3V2GetAllFrameIDsW(TagSession& s);  // "TIT2,TPE1,..." in tag order
qint16 ID3V2GetEncodingW(TagSession& s, qint32 id); // text encoding of the first frame with id: 0 .. 3
qint16 ID3V2RemoveTagFromFileW(TagSession& s, const QString& Filename);
qint16 ID3V2RemoveTagW(TagSession& s);

// Byte arrays in and out, bounded by what the array holds (shared by the frame kinds that carry bytes).
bool takeBytes(TagSession& s, const QByteArray& arr, qint32 length, QByteArray* out);
qint32 giveBytes(TagSession& s, QByteArray& arr, qint32 maxLen, const char* data, qsizetype size, bool found);

} // namespace sonavi::platform::tags
