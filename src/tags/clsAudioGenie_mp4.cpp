// The MP4 members of the binding.
#include "tags/clsAudioGenie.h"

#include "platform/tags/frameid.h"
#include "platform/tags/mp4.h"

namespace sonavi {

namespace pt = platform::tags;

// Maps each named MP4 field to a four-character atom id, which frameId() turns into the number
// that the library's text-frame calls take. Genre, track, pictures and iTunes entries go through
// library calls of their own. Ids starting with byte 0xA9 are written as two adjacent literals
// because a hex escape swallows every hex digit after it: in "\xA9alb" the a would become part of
// the escape. The getter and setter of a field must name the same id, or a written value is not
// found again.
QString clsAudioGenie::MP4Album() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "alb")); }
void clsAudioGenie::MP4Album(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "alb"), textString); }
QString clsAudioGenie::MP4Artist() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "ART")); }
void clsAudioGenie::MP4Artist(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "ART"), textString); }
QString clsAudioGenie::MP4Author() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "aut")); }
void clsAudioGenie::MP4Author(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "aut"), textString); }
// Tempo, like the compilation field below, is exchanged through the text calls, so a caller passes
// a string such as "120" and not a number.
QString clsAudioGenie::MP4BeatsPerMinute() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("tmpo")); }
void clsAudioGenie::MP4BeatsPerMinute(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("tmpo"), textString); }
QString clsAudioGenie::MP4CDSetNumber() const { return pt::MP4GetTextFrameW(*s_, pt::frameId(" dsk")); }
void clsAudioGenie::MP4CDSetNumber(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId(" dsk"), textString); }
QString clsAudioGenie::MP4Comment() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "cmt")); }
void clsAudioGenie::MP4Comment(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "cmt"), textString); }
QString clsAudioGenie::MP4Compilation() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("cpil")); }
void clsAudioGenie::MP4Compilation(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("cpil"), textString); }
// The id can differ from the member's name: the composer is held under wrt, and MP4GetTextFrame()
// with that same id returns the same text.
QString clsAudioGenie::MP4Composer() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "wrt")); }
void clsAudioGenie::MP4Composer(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "wrt"), textString); }
QString clsAudioGenie::MP4Copyright() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "cpy")); }
void clsAudioGenie::MP4Copyright(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "cpy"), textString); }
QString clsAudioGenie::MP4Date() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "day")); }
void clsAudioGenie::MP4Date(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "day"), textString); }
QString clsAudioGenie::MP4Description() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "des")); }
void clsAudioGenie::MP4Description(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "des"), textString); }
QString clsAudioGenie::MP4Director() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "dir")); }
void clsAudioGenie::MP4Director(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "dir"), textString); }
QString clsAudioGenie::MP4Disclaimer() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "dis")); }
void clsAudioGenie::MP4Disclaimer(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "dis"), textString); }
QString clsAudioGenie::MP4Encoder() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "too")); }
void clsAudioGenie::MP4Encoder(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "too"), textString); }
// Genre has its own library calls instead of an id given here, so it does not follow the
// text-frame path of its neighbours.
QString clsAudioGenie::MP4Genre() const { return pt::MP4GetGenreW(*s_); }
void clsAudioGenie::MP4Genre(const QString& textString) { pt::MP4SetGenreW(*s_, textString); }
QString clsAudioGenie::MP4NetUrl() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "url")); }
void clsAudioGenie::MP4NetUrl(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "url"), textString); }
QString clsAudioGenie::MP4OriginalArtist() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "ope")); }
void clsAudioGenie::MP4OriginalArtist(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "ope"), textString); }
QString clsAudioGenie::MP4OriginalFormat() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "fmt")); }
void clsAudioGenie::MP4OriginalFormat(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "fmt"), textString); }
QString clsAudioGenie::MP4OriginalSource() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "src")); }
void clsAudioGenie::MP4OriginalSource(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "src"), textString); }
QString clsAudioGenie::MP4Performer() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "prf")); }
void clsAudioGenie::MP4Performer(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "prf"), textString); }
QString clsAudioGenie::MP4Producer() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "prd")); }
void clsAudioGenie::MP4Producer(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "prd"), textString); }
QString clsAudioGenie::MP4Title() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "nam")); }
void clsAudioGenie::MP4Title(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "nam"), textString); }
// Track also uses a dedicated pair of calls. The value is still a QString on this side, and its
// layout is settled by the library.
QString clsAudioGenie::MP4Track() const { return pt::MP4GetTrackW(*s_); }
void clsAudioGenie::MP4Track(const QString& textString) { pt::MP4SetTrackW(*s_, textString); }
QString clsAudioGenie::MP4Warning() const { return pt::MP4GetTextFrameW(*s_, pt::frameId("\xA9" "wrn")); }
void clsAudioGenie::MP4Warning(const QString& textString) { pt::MP4SetTextFrameW(*s_, pt::frameId("\xA9" "wrn"), textString); }

void clsAudioGenie::MP4DeletePictures() { pt::MP4DeletePicturesW(*s_); }
// Index is forwarded as given, with no range check or shift of its base, so it has to follow the
// library's numbering, as in the other picture members.
qint16 clsAudioGenie::MP4DeletePicture(qint16 Index) { return pt::MP4DeletePictureW(*s_, Index); }

// Copies one picture out in two steps: ask for its size, then let the library fill a buffer of
// exactly that length. The result is either the complete picture or an empty array; an absent
// picture and a failed copy look the same to the caller.
QByteArray clsAudioGenie::MP4GetPictureArray(qint16 Index)
{
    const qint32 size = MP4GetPictureSize(Index);
    // Zero and negative sizes both end here, which also keeps a negative length away from the
    // QByteArray constructor.
    if (size <= 0)
        return {};
    // The array needs its full length before the call, since the library is told it may write up
    // to size bytes into it.
    QByteArray arr(size, '\0');
    // Any count other than the announced size discards the buffer. With a size of 5000, a return
    // of 5000 passes, while 4096 gives an empty array and not a picture padded with zero bytes.
    if (pt::MP4GetPictureArrayW(*s_, arr, size, Index) != size)
        return {};
    return arr;
}

QString clsAudioGenie::MP4GetAllFrameIDs() { return pt::MP4GetAllFrameIDsW(*s_); }
qint32 clsAudioGenie::MP4GetPictureCount() { return pt::MP4GetPictureCountW(*s_); }
// Passes a file name in place of a buffer, so the caller gets only the qint16 result and no
// picture bytes; MP4GetPictureArray() is the in-memory counterpart.
qint16 clsAudioGenie::MP4GetPictureFile(const QString& Filename, qint16 Index)
{
    return pt::MP4GetPictureFileW(*s_, Filename, Index);
}
qint32 clsAudioGenie::MP4GetPictureSize(qint16 Index) { return pt::MP4GetPictureSizeW(*s_, Index); }
// The length travels separately from the array and is not compared with arr.size() here, so the
// caller must pass a maxLen that fits the data.
qint16 clsAudioGenie::MP4AddPictureArray(const QByteArray& arr, qint32 maxLen)
{
    return pt::MP4AddPictureArrayW(*s_, arr, maxLen);
}
qint16 clsAudioGenie::MP4AddPictureFile(const QString& Filename) { return pt::MP4AddPictureFileW(*s_, Filename); }
void clsAudioGenie::MP4DeleteEntries() { pt::MP4DeleteEntriesW(*s_); }
QString clsAudioGenie::MP4GetPictureMime(qint16 Index) { return pt::MP4GetPictureMimeW(*s_, Index); }
QString clsAudioGenie::MP4GetVersion() { return pt::MP4GetVersionW(*s_); }
qint16 clsAudioGenie::MP4SaveChangesToFile(const QString& Filename) { return pt::MP4SaveChangesToFileW(*s_, Filename); }
qint16 clsAudioGenie::MP4SaveChanges() { return pt::MP4SaveChangesW(*s_); }
// Open form of the named setters for ids without a member of their own. The number must come from
// the same encoding as frameId(): passing frameId("\xA9" "nam") writes the entry that MP4Title()
// reads.
void clsAudioGenie::MP4SetTextFrame(qint32 frameID, const QString& textString)
{
    pt::MP4SetTextFrameW(*s_, frameID, textString);
}
QString clsAudioGenie::MP4GetTextFrame(qint32 frameID) { return pt::MP4GetTextFrameW(*s_, frameID); }
// These entries are addressed by a string, not by a packed four-character number, so a frameId()
// value cannot be used as the key.
void clsAudioGenie::MP4SetiTuneFrame(const QString& frameID, const QString& textString)
{
    pt::MP4SetiTuneFrameW(*s_, frameID, textString);
}
QString clsAudioGenie::MP4GetiTuneFrame(const QString& frameID) { return pt::MP4GetiTuneFrameW(*s_, frameID); }

} // namespace sonavi
