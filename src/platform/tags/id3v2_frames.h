#pragma once
// ID3v2 frames that come as numbered lists: comments (COMM), lyrics (USLT), pictures (APIC) and user
// texts (TXXX). Index counts from 1. Counting and deleting all frames of a kind go through
// ID3V2GetFrameCountW and ID3V2DeleteAllFramesW (id3v2_tag.h).

#include <QByteArray>
#include <QString>

namespace sonavi::platform::tags {

class TagSession;

qint16 ID3V2AddCommentW(TagSession& s, const QString& Language, const QString& Description, const QString& text);
QString ID3V2GetCommentDescriptionW(TagSession& s, qint16 Index);
QString ID3V2GetCommentLanguageW(TagSession& s, qint16 Index);
QString ID3V2GetCommentW(TagSession& s, qint16 Index);
// The text of the last comment with exactly this description ("" when none): one walk over the frames,
// however many there are.
QString ID3V2GetLastCommentW(TagSession& s, const QString& Description);

qint16 ID3V2AddLyricW(TagSession& s, const QString& Language, const QString& Description, const QString& text);
QString ID3V2GetLyricDescriptionW(TagSession& s, qint16 Index);
QString ID3V2GetLyricLanguageW(TagSession& s, qint16 Index);
QString ID3V2GetLyricW(TagSession& s, qint16 Index);

// The first maxLen bytes of arr; refused (0) when arr holds fewer.
qint16 ID3V2AddPictureArrayW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& Description,
                             qint16 PictureType);
// The image file's bytes, read now; with asLink other than 0 only its name, as a link.
qint16 ID3V2AddPictureFileW(TagSession& s, const QString& Filename, const QString& Description, qint16 PictureType,
                            qint16 asLink);
qint32 ID3V2GetPictureSizeW(TagSession& s, qint16 Index);
// Copies at most maxLen bytes of picture Index into arr; refused (0) when arr holds fewer than maxLen.
// The number of bytes copied.
qint32 ID3V2GetPictureArrayW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index);
QString ID3V2GetPictureDescriptionW(TagSession& s, qint16 Index);
QString ID3V2GetPictureMimeW(TagSession& s, qint16 Index);
qint16 ID3V2GetPictureTypeW(TagSession& s, qint16 Index);

qint16 ID3V2AddUserTextW(TagSession& s, const QString& Description, const QString& text);
QString ID3V2GetUserTextDescriptionW(TagSession& s, qint16 Index);
QString ID3V2GetUserTextW(TagSession& s, qint16 Index);

} // namespace sonavi::platform::tags
