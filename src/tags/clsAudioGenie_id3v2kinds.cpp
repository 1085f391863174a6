// The ID3V2 frame kinds beyond comments, lyrics, pictures and user texts, and the tag-level members.
// Counting and deleting all frames of a kind go through the generic frame routines with its frame id.
#include "tags/clsAudioGenie.h"

#include "platform/tags/frameid.h"
#include "platform/tags/id3v2_kinds.h"
#include "platform/tags/id3v2_tag.h"

namespace sonavi {

namespace pt = platform::tags;
using pt::frameId;

// Covers further ID3v2 frames, from synchronized lyrics to unique file identifiers, and operations
// on the tag as a whole. Calls go to the tag library on the session *s_, and their results come
// back unchanged, except that the delete-all methods return nothing. Frames are added with their
// content in one call and read back one field at a time by position. Binary frames differ in that
// their data travels through a QByteArray with a separate length, and the data readers work on an
// array the caller supplies.
qint16 clsAudioGenie::ID3V2AddSyncLyric(const QString& Language, const QString& Description, const QString& text,
                                        qint16 ContentType, qint16 TimestampFormat)
{
    return pt::ID3V2AddSyncLyricW(*s_, Language, Description, text, ContentType, TimestampFormat);
}
// Discards the library's result; ID3V2DeleteAllFrames with the SYLT id returns it.
void clsAudioGenie::ID3V2DeleteSyncLyrics() { pt::ID3V2DeleteAllFramesW(*s_, frameId("SYLT")); }
qint16 clsAudioGenie::ID3V2GetSyncLyrics() { return pt::ID3V2GetFrameCountW(*s_, frameId("SYLT")); }
qint16 clsAudioGenie::ID3V2GetSyncLyricContentType(qint16 Index) { return pt::ID3V2GetSyncLyricContentTypeW(*s_, Index); }
QString clsAudioGenie::ID3V2GetSyncLyricDescription(qint16 Index) { return pt::ID3V2GetSyncLyricDescriptionW(*s_, Index); }
QString clsAudioGenie::ID3V2GetSyncLyricLanguage(qint16 Index) { return pt::ID3V2GetSyncLyricLanguageW(*s_, Index); }
qint16 clsAudioGenie::ID3V2GetSyncLyricTimeFormat(qint16 Index) { return pt::ID3V2GetSyncLyricTimeFormatW(*s_, Index); }
QString clsAudioGenie::ID3V2GetSyncLyric(qint16 Index) { return pt::ID3V2GetSyncLyricW(*s_, Index); }

// The description comes before the URL, and the compiler accepts them swapped.
qint16 clsAudioGenie::ID3V2AddUserURL(const QString& Description, const QString& URL)
{
    return pt::ID3V2AddUserURLW(*s_, Description, URL);
}
void clsAudioGenie::ID3V2DeleteUserURLs() { pt::ID3V2DeleteAllFramesW(*s_, frameId("WXXX")); }
qint16 clsAudioGenie::ID3V2GetUserURLs() { return pt::ID3V2GetFrameCountW(*s_, frameId("WXXX")); }
QString clsAudioGenie::ID3V2GetUserURLDescription(qint16 Index) { return pt::ID3V2GetUserURLDescriptionW(*s_, Index); }
QString clsAudioGenie::ID3V2GetUserURL(qint16 Index) { return pt::ID3V2GetUserURLW(*s_, Index); }

// Works on USER, which ID3v2 defines as the terms-of-use frame, so it carries a language and no
// description. User-defined text and links live in TXXX and WXXX instead.
qint16 clsAudioGenie::ID3V2AddUserFrame(const QString& Language, const QString& text)
{
    return pt::ID3V2AddUserFrameW(*s_, Language, text);
}
void clsAudioGenie::ID3V2DeleteUserFrames() { pt::ID3V2DeleteAllFramesW(*s_, frameId("USER")); }
qint16 clsAudioGenie::ID3V2GetUserFrames() { return pt::ID3V2GetFrameCountW(*s_, frameId("USER")); }
QString clsAudioGenie::ID3V2GetUserFrameLanguage(qint16 Index) { return pt::ID3V2GetUserFrameLanguageW(*s_, Index); }
QString clsAudioGenie::ID3V2GetUserFrame(qint16 Index) { return pt::ID3V2GetUserFrameW(*s_, Index); }

// The rating in a POPM frame is a single byte, 0 to 255, which fits a qint16 but not a signed
// 8-bit value. The counter can grow further and gets a qint32.
qint16 clsAudioGenie::ID3V2AddPopularimeter(const QString& Email, qint16 Rating, qint32 Counter)
{
    return pt::ID3V2AddPopularimeterW(*s_, Email, Rating, Counter);
}
void clsAudioGenie::ID3V2DeletePopularimeters() { pt::ID3V2DeleteAllFramesW(*s_, frameId("POPM")); }
// No count method stands beside the popularimeter getters; ID3V2GetFrameCount with frameId("POPM")
// gives the number of frames.
qint32 clsAudioGenie::ID3V2GetPopularimeterCounter(qint16 Index) { return pt::ID3V2GetPopularimeterCounterW(*s_, Index); }
QString clsAudioGenie::ID3V2GetPopularimeterEmail(qint16 Index) { return pt::ID3V2GetPopularimeterEmailW(*s_, Index); }
qint16 clsAudioGenie::ID3V2GetPopularimeterRating(qint16 Index) { return pt::ID3V2GetPopularimeterRatingW(*s_, Index); }

// Three strings follow the data, in the order MIME type, file name, description, and the compiler
// cannot tell them apart.
qint16 clsAudioGenie::ID3V2AddGeneralObject(const QByteArray& arr, qint32 maxLen, const QString& Mime,
                                            const QString& Filename, const QString& Description)
{
    return pt::ID3V2AddGeneralObjectW(*s_, arr, maxLen, Mime, Filename, Description);
}
// The caller supplies arr and judges the returned number. ID3V2GetPictureArray does that check
// itself for pictures and returns an empty array after a short copy.
qint32 clsAudioGenie::ID3V2GetGeneralObjectData(QByteArray& arr, qint32 maxLen, qint16 Index)
{
    return pt::ID3V2GetGeneralObjectDataW(*s_, arr, maxLen, Index);
}
QString clsAudioGenie::ID3V2GetGeneralObjectDescription(qint16 Index) { return pt::ID3V2GetGeneralObjectDescriptionW(*s_, Index); }
QString clsAudioGenie::ID3V2GetGeneralObjectFilename(qint16 Index) { return pt::ID3V2GetGeneralObjectFilenameW(*s_, Index); }
QString clsAudioGenie::ID3V2GetGeneralObjectMime(qint16 Index) { return pt::ID3V2GetGeneralObjectMimeW(*s_, Index); }

// A private frame consists of an owner identifier and raw bytes. URL is the owner part, by which
// programs recognise their own data.
qint16 clsAudioGenie::ID3V2AddPrivateFrame(const QByteArray& arr, qint32 Length, const QString& URL)
{
    return pt::ID3V2AddPrivateFrameW(*s_, arr, Length, URL);
}
qint32 clsAudioGenie::ID3V2GetPrivateFrameData(QByteArray& arr, qint32 maxLen, qint16 Index)
{
    return pt::ID3V2GetPrivateFrameDataW(*s_, arr, maxLen, Index);
}
QString clsAudioGenie::ID3V2GetPrivateFrameURL(qint16 Index) { return pt::ID3V2GetPrivateFrameURLW(*s_, Index); }

qint16 clsAudioGenie::ID3V2AddUniqueFileIdentifier(const QByteArray& arr, qint32 Length, const QString& Owner)
{
    return pt::ID3V2AddUniqueFileIdentifierW(*s_, arr, Length, Owner);
}
qint32 clsAudioGenie::ID3V2GetUniqueFileIdentifierData(QByteArray& arr, qint32 maxLen, qint16 Index)
{
    return pt::ID3V2GetUniqueFileIdentifierDataW(*s_, arr, maxLen, Index);
}
QString clsAudioGenie::ID3V2GetUniqueFileIdentifierOwner(qint16 Index) { return pt::ID3V2GetUniqueFileIdentifierOwnerW(*s_, Index); }

// Takes a file name and returns a number, not the picture; ID3V2GetPictureArray returns the bytes.
qint16 clsAudioGenie::ID3V2GetPictureFile(const QString& Filename, qint16 Index) { return pt::ID3V2GetPictureFileW(*s_, Filename, Index); }
QString clsAudioGenie::ID3V2GetPictureTypeText(qint16 Index) { return pt::ID3V2GetPictureTypeTextW(*s_, Index); }

qint16 clsAudioGenie::ID3V2Exists() { return pt::ID3V2ExistsW(*s_); }
qint32 clsAudioGenie::ID3V2GetSize() { return pt::ID3V2GetSizeW(*s_); }
QString clsAudioGenie::ID3V2GetAllFrameIDs() { return pt::ID3V2GetAllFrameIDsW(*s_); }
// id is a frame id such as frameId gives, not a position.
qint16 clsAudioGenie::ID3V2GetEncoding(qint32 id) { return pt::ID3V2GetEncodingW(*s_, id); }
// Names its file, whereas ID3V2RemoveTag passes just the session, the same split as between
// ID3V2SaveChangesToFile and ID3V2SaveChanges.
qint16 clsAudioGenie::ID3V2RemoveTagFromFile(const QString& Filename) { return pt::ID3V2RemoveTagFromFileW(*s_, Filename); }
qint16 clsAudioGenie::ID3V2RemoveTag() { return pt::ID3V2RemoveTagW(*s_); }

} // namespace sonavi
