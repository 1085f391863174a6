// The ID3V2 methods of the binding: tag operations and the numbered frame kinds. Counting and deleting
// all frames of a kind go through the library's generic frame routines with the kind's frame id.
#include "tags/clsAudioGenie.h"

#include "platform/tags/frameid.h"
#include "platform/tags/id3save.h"
#include "platform/tags/id3v2_frames.h"
#include "platform/tags/id3v2_tag.h"
#include "platform/tags/tagsession.h"

namespace sonavi {

namespace pt = platform::tags;
using pt::frameId;

// Adds, reads, counts and deletes comment, lyric, picture and user-text frames, and saves the tag,
// through library calls on the session *s_. Counts and positions belong to one kind of frame, so a
// picture's Index says nothing about comments. Changing frames and saving are separate calls, and
// saving has its own entry points with and without a file name. Two methods do more than forward:
// ID3V2GetPictureArray sizes and checks a buffer, and ID3SaveChangesToFile turns error codes into
// flags and texts.
qint16 clsAudioGenie::ID3V2AddComment(const QString& Language, const QString& Description, const QString& text)
{
    return pt::ID3V2AddCommentW(*s_, Language, Description, text);
}

qint16 clsAudioGenie::ID3V2AddLyric(const QString& Language, const QString& Description, const QString& text)
{
    return pt::ID3V2AddLyricW(*s_, Language, Description, text);
}

qint16 clsAudioGenie::ID3V2AddPictureArray(const QByteArray& arr, qint32 maxLen, const QString& Description,
                                           qint16 PictureType)
{
    return pt::ID3V2AddPictureArrayW(*s_, arr, maxLen, Description, PictureType);
}

qint16 clsAudioGenie::ID3V2AddPictureFile(const QString& Filename, const QString& Description, qint16 PictureType,
                                          qint16 asLink)
{
    return pt::ID3V2AddPictureFileW(*s_, Filename, Description, PictureType, asLink);
}

qint16 clsAudioGenie::ID3V2AddUserText(const QString& Description, const QString& text)
{
    return pt::ID3V2AddUserTextW(*s_, Description, text);
}

// id is the numeric frame id, as made by frameId, and the library's result is handed back. The
// void deletions below drop that result, so a caller who needs it comes here, for example with
// frameId("COMM").
qint16 clsAudioGenie::ID3V2DeleteAllFrames(qint32 id) { return pt::ID3V2DeleteAllFramesW(*s_, id); }
void clsAudioGenie::ID3V2DeleteComments() { pt::ID3V2DeleteAllFramesW(*s_, frameId("COMM")); }
void clsAudioGenie::ID3V2DeleteLyrics() { pt::ID3V2DeleteAllFramesW(*s_, frameId("USLT")); }
qint16 clsAudioGenie::ID3V2DeletePicture(qint16 Index) { return pt::ID3V2DeleteSelectedFrameW(*s_, frameId("APIC"), Index); }
void clsAudioGenie::ID3V2DeletePictures() { pt::ID3V2DeleteAllFramesW(*s_, frameId("APIC")); }
qint16 clsAudioGenie::ID3V2DeleteSelectedFrame(qint32 id, qint16 Index) { return pt::ID3V2DeleteSelectedFrameW(*s_, id, Index); }
void clsAudioGenie::ID3V2DeleteUserTexts() { pt::ID3V2DeleteAllFramesW(*s_, frameId("TXXX")); }

qint16 clsAudioGenie::ID3V2GetComments() { return pt::ID3V2GetFrameCountW(*s_, frameId("COMM")); }
QString clsAudioGenie::ID3V2GetCommentDescription(qint16 Index) { return pt::ID3V2GetCommentDescriptionW(*s_, Index); }
QString clsAudioGenie::ID3V2GetCommentLanguage(qint16 Index) { return pt::ID3V2GetCommentLanguageW(*s_, Index); }
QString clsAudioGenie::ID3V2GetComment(qint16 Index) { return pt::ID3V2GetCommentW(*s_, Index); }
// Selects by Description, where ID3V2GetComment takes a position.
QString clsAudioGenie::ID3V2GetLastComment(const QString& Description) { return pt::ID3V2GetLastCommentW(*s_, Description); }
qint16 clsAudioGenie::ID3V2GetFrameCount(qint32 id) { return pt::ID3V2GetFrameCountW(*s_, id); }

qint16 clsAudioGenie::ID3V2GetLyrics() { return pt::ID3V2GetFrameCountW(*s_, frameId("USLT")); }
QString clsAudioGenie::ID3V2GetLyricDescription(qint16 Index) { return pt::ID3V2GetLyricDescriptionW(*s_, Index); }
QString clsAudioGenie::ID3V2GetLyricLanguage(qint16 Index) { return pt::ID3V2GetLyricLanguageW(*s_, Index); }
QString clsAudioGenie::ID3V2GetLyric(qint16 Index) { return pt::ID3V2GetLyricW(*s_, Index); }

qint16 clsAudioGenie::ID3V2GetPictureCount() { return pt::ID3V2GetFrameCountW(*s_, frameId("APIC")); }

// Asks for the size first, makes a buffer of that many bytes and has the library fill it. With a
// size of 5000, a copy result of 5000 returns the bytes, while 4999 returns an empty array.
QByteArray clsAudioGenie::ID3V2GetPictureArray(qint16 Index)
{
    // Exactly the picture's bytes; nothing at all when there is no picture or the copy fails, so that no
    // caller mistakes a zero-filled array for a picture.
    const qint32 size = ID3V2GetPictureSize(Index);
    // Zero and negative sizes stop here, so the library is never asked to copy into an empty
    // buffer.
    if (size <= 0)
        return {};
    // The array has its full length before the copy, because the same size goes to the library as
    // the limit.
    QByteArray arr(qsizetype(size), '\0');
    // The copy runs while the condition is evaluated, so arr is already filled when it is chosen
    // as the result.
    return pt::ID3V2GetPictureArrayW(*s_, arr, size, Index) == size ? arr : QByteArray();
}

QString clsAudioGenie::ID3V2GetPictureDescription(qint16 Index) { return pt::ID3V2GetPictureDescriptionW(*s_, Index); }
QString clsAudioGenie::ID3V2GetPictureMime(qint16 Index) { return pt::ID3V2GetPictureMimeW(*s_, Index); }
qint32 clsAudioGenie::ID3V2GetPictureSize(qint16 Index) { return pt::ID3V2GetPictureSizeW(*s_, Index); }
qint16 clsAudioGenie::ID3V2GetPictureType(qint16 Index) { return pt::ID3V2GetPictureTypeW(*s_, Index); }

qint16 clsAudioGenie::ID3V2GetUserTexts() { return pt::ID3V2GetFrameCountW(*s_, frameId("TXXX")); }
QString clsAudioGenie::ID3V2GetUserTextDescription(qint16 Index) { return pt::ID3V2GetUserTextDescriptionW(*s_, Index); }
QString clsAudioGenie::ID3V2GetUserText(qint16 Index) { return pt::ID3V2GetUserTextW(*s_, Index); }

QString clsAudioGenie::ID3V2GetVersion() { return pt::ID3V2GetVersionW(*s_); }
qint16 clsAudioGenie::ID3V2SaveChangesToFile(const QString& Filename) { return pt::ID3V2SaveChangesToFileW(*s_, Filename); }
qint16 clsAudioGenie::ID3V2SaveChanges() { return pt::ID3V2SaveChangesW(*s_); }

// Reports the two tags separately, so one can succeed while the other fails. If just the ID3v2
// part fails, the flags are 1 for ID3v1 and 0 for ID3v2, with a text beside each.
clsAudioGenie::Id3Save clsAudioGenie::ID3SaveChangesToFile(const QString& Filename)
{
    const pt::Id3SaveErrors errors = pt::saveId3Tags(*s_, Filename);
    // The texts come from the returned error codes, not from the session, and TagError::None goes
    // through the same lookup.
    auto text = [&](pt::TagError error) { return pt::TagSession::errorTextFor(error, Filename); };
    // The braces fill Id3Save by position: ID3v1 flag and text, then ID3v2 flag and text.
    // Reordering its fields would mix up the results.
    return {qint16(errors.id3v1 == pt::TagError::None), text(errors.id3v1), qint16(errors.id3v2 == pt::TagError::None),
            text(errors.id3v2)};
}
qint16 clsAudioGenie::ID3V2SetFormatAndEncoding(qint16 format, qint16 encoding) { return pt::ID3V2SetFormatAndEncodingW(*s_, format, encoding); }
qint16 clsAudioGenie::ID3V2ImportCueFile(const QString& Filename) { return pt::ID3V2ImportCueFileW(*s_, Filename); }

} // namespace sonavi
