// The WMA members of the binding.
#include "tags/clsAudioGenie.h"

#include "platform/tags/wma.h"

namespace sonavi {

namespace pt = platform::tags;

// Offers Windows Media metadata as named members that all end in one pair of library calls,
// WMAGetUserItemW and WMASetUserItemW, with a fixed attribute key for each field. WMAUserItem()
// opens the same pair to keys chosen by the caller. Pictures, saving and the remaining queries use
// library calls of their own, and each call passes *s_. The key string is the only link between a
// getter and its setter, so both must spell it identically. QStringLiteral builds these keys at
// compile time, which avoids converting them on each call.
QString clsAudioGenie::WMAAlbumArtist() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/AlbumArtist")); }
void clsAudioGenie::WMAAlbumArtist(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/AlbumArtist"), textString); }
// The key is WM/AlbumTitle, not WM/Album, so a lookup through WMAUserItem() has to use that longer
// form to see the same value.
QString clsAudioGenie::WMAAlbum() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/AlbumTitle")); }
void clsAudioGenie::WMAAlbum(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/AlbumTitle"), textString); }
// The artist is held under WM/Author. WMAUserItem() with that key and this getter make the same
// library call and so return the same text.
QString clsAudioGenie::WMAArtist() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Author")); }
void clsAudioGenie::WMAArtist(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Author"), textString); }
QString clsAudioGenie::WMAAuthorURL() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/AuthorURL")); }
void clsAudioGenie::WMAAuthorURL(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/AuthorURL"), textString); }
// Tempo is a string here as in MP4BeatsPerMinute(); nothing at this level checks that it is
// numeric.
QString clsAudioGenie::WMABeatsPerMinute() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/BeatsPerMinute")); }
void clsAudioGenie::WMABeatsPerMinute(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/BeatsPerMinute"), textString); }
QString clsAudioGenie::WMACategory() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Category")); }
void clsAudioGenie::WMACategory(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Category"), textString); }
// The comment is mapped to WM/Description, a key unlike the member's name, so changing the key on
// one side only would part the setter from the getter.
QString clsAudioGenie::WMAComment() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Description")); }
void clsAudioGenie::WMAComment(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Description"), textString); }
QString clsAudioGenie::WMAComposer() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Composer")); }
void clsAudioGenie::WMAComposer(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Composer"), textString); }
QString clsAudioGenie::WMAConductor() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Conductor")); }
void clsAudioGenie::WMAConductor(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Conductor"), textString); }
QString clsAudioGenie::WMAContentGroupDescription() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/ContentGroupDescription")); }
void clsAudioGenie::WMAContentGroupDescription(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/ContentGroupDescription"), textString); }
QString clsAudioGenie::WMACopyright() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/ProviderCopyright")); }
void clsAudioGenie::WMACopyright(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/ProviderCopyright"), textString); }
// Uses the key WM/ContentDistributor, which is distinct from both WM/Provider and WM/Publisher
// further down.
QString clsAudioGenie::WMADistributor() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/ContentDistributor")); }
void clsAudioGenie::WMADistributor(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/ContentDistributor"), textString); }
QString clsAudioGenie::WMAEncodedBy() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/EncodedBy")); }
void clsAudioGenie::WMAEncodedBy(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/EncodedBy"), textString); }
QString clsAudioGenie::WMAEncodingSettings() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/EncodingSettings")); }
// Counterpart of WMAEncodingSettings(): both use the key WM/EncodingSettings. The two names
// differ, so they are not overloads, and a caller has to use this exact name to write the value.
void clsAudioGenie::WMAEncodingtings(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/EncodingSettings"), textString); }
QString clsAudioGenie::WMAEncodingTime() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/EncodingTime")); }
void clsAudioGenie::WMAEncodingTime(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/EncodingTime"), textString); }
QString clsAudioGenie::WMAGenre() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Genre")); }
void clsAudioGenie::WMAGenre(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Genre"), textString); }
QString clsAudioGenie::WMAISRC() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/ISRC")); }
void clsAudioGenie::WMAISRC(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/ISRC"), textString); }
QString clsAudioGenie::WMAInitialKey() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/InitialKey")); }
void clsAudioGenie::WMAInitialKey(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/InitialKey"), textString); }
QString clsAudioGenie::WMALanguage() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Language")); }
void clsAudioGenie::WMALanguage(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Language"), textString); }
QString clsAudioGenie::WMALyrics() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Lyrics")); }
void clsAudioGenie::WMALyrics(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Lyrics"), textString); }
QString clsAudioGenie::WMAMood() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Mood")); }
void clsAudioGenie::WMAMood(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Mood"), textString); }
QString clsAudioGenie::WMAParentalRating() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/ParentalRating")); }
void clsAudioGenie::WMAParentalRating(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/ParentalRating"), textString); }
QString clsAudioGenie::WMAPartOfSet() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/PartOfSet")); }
// Writes the WM/PartOfSet value that WMAPartOfSet() reads. Here too the pair is joined by the key
// and not by a common name.
void clsAudioGenie::WMAPartOf(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/PartOfSet"), textString); }
QString clsAudioGenie::WMAPeriod() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Period")); }
void clsAudioGenie::WMAPeriod(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Period"), textString); }
QString clsAudioGenie::WMAProducer() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Producer")); }
void clsAudioGenie::WMAProducer(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Producer"), textString); }
QString clsAudioGenie::WMAPromotionURL() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/PromotionURL")); }
void clsAudioGenie::WMAPromotionURL(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/PromotionURL"), textString); }
QString clsAudioGenie::WMAProvider() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Provider")); }
void clsAudioGenie::WMAProvider(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Provider"), textString); }
QString clsAudioGenie::WMAPublisher() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Publisher")); }
void clsAudioGenie::WMAPublisher(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Publisher"), textString); }
// A separate entry from WM/ParentalRating above; writing one leaves the key of the other
// untouched.
QString clsAudioGenie::WMAProviderRating() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/ProviderRating")); }
void clsAudioGenie::WMAProviderRating(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/ProviderRating"), textString); }
QString clsAudioGenie::WMATitle() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Title")); }
void clsAudioGenie::WMATitle(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Title"), textString); }
QString clsAudioGenie::WMAToolName() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/ToolName")); }
void clsAudioGenie::WMAToolName(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/ToolName"), textString); }
QString clsAudioGenie::WMAToolVersion() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/ToolVersion")); }
void clsAudioGenie::WMAToolVersion(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/ToolVersion"), textString); }
// The track number is stored and returned as text, so a caller that sorts by it must convert
// first: as strings, "10" comes before "9".
QString clsAudioGenie::WMATrackNumber() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/TrackNumber")); }
void clsAudioGenie::WMATrackNumber(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/TrackNumber"), textString); }
QString clsAudioGenie::WMAUserWebURL() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/UserWebURL")); }
void clsAudioGenie::WMAUserWebURL(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/UserWebURL"), textString); }
QString clsAudioGenie::WMAWriter() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Writer")); }
void clsAudioGenie::WMAWriter(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Writer"), textString); }
QString clsAudioGenie::WMAYear() const { return pt::WMAGetUserItemW(*s_, QStringLiteral("WM/Year")); }
void clsAudioGenie::WMAYear(const QString& textString) { pt::WMASetUserItemW(*s_, QStringLiteral("WM/Year"), textString); }
// The key must be complete, with its WM/ prefix where the named members use one, since nothing is
// added here: "WM/Mood" reaches the value of WMAMood(), while "Mood" is passed on as a different
// key.
QString clsAudioGenie::WMAUserItem(const QString& ItemKey) const { return pt::WMAGetUserItemW(*s_, ItemKey); }
// Writing a key that a named member also uses changes what that member returns, because both
// address the same item.
void clsAudioGenie::WMAUserItem(const QString& ItemKey, const QString& textString)
{
    pt::WMASetUserItemW(*s_, ItemKey, textString);
}

// Index reaches the library unchanged, so its base and valid range are the library's; the other
// picture members treat it the same way.
qint16 clsAudioGenie::WMADeletePicture(qint16 Index) { return pt::WMADeletePictureW(*s_, Index); }
void clsAudioGenie::WMADeletePictures() { pt::WMADeletePicturesW(*s_); }
// Returns the keys as one QString; each has to be split off before it can serve as the argument of
// WMAUserItem().
QString clsAudioGenie::WMAGetItemKeys() { return pt::WMAGetItemKeysW(*s_); }

// Fetches a picture by asking for its length and then having a buffer of that length filled, the
// same scheme as MP4GetPictureArray(). The caller receives the whole picture or an empty array,
// never a partial one, and cannot tell a missing picture from a failed copy.
QByteArray clsAudioGenie::WMAGetPictureArray(qint16 Index)
{
    // The same Index is used for the size and the copy, so both calls must see the same picture;
    // nothing may add or delete pictures between them.
    const qint32 size = WMAGetPictureSize(Index);
    // Stops for zero as well as for negative results, so the buffer below has at least one byte.
    if (size <= 0)
        return {};
    // Filled with zero bytes to its final length, because the library writes into existing storage
    // and receives size as the limit.
    QByteArray arr(size, '\0');
    // The returned count must equal the size asked for. If 20000 bytes were announced and 0 or
    // 12000 come back, the zero-filled remainder would pass for picture data, so the buffer is
    // dropped.
    if (pt::WMAGetPictureArrayW(*s_, arr, size, Index) != size)
        return {};
    return arr;
}

QString clsAudioGenie::WMAGetPictureDescription(qint16 Index) { return pt::WMAGetPictureDescriptionW(*s_, Index); }
QString clsAudioGenie::WMAGetPictureMime(qint16 Index) { return pt::WMAGetPictureMimeW(*s_, Index); }
qint32 clsAudioGenie::WMAGetPictureSize(qint16 Index) { return pt::WMAGetPictureSizeW(*s_, Index); }
qint16 clsAudioGenie::WMAGetPictureType(qint16 Index) { return pt::WMAGetPictureTypeW(*s_, Index); }
// Takes the name of a file and returns only a qint16 result; use WMAGetPictureArray() to get the
// bytes in memory.
qint16 clsAudioGenie::WMAGetPictureFile(const QString& Filename, qint16 Index)
{
    return pt::WMAGetPictureFileW(*s_, Filename, Index);
}
// The count is qint16, matching the type of Index, while MP4GetPictureCount() returns qint32; code
// that handles both formats should keep the wider type.
qint16 clsAudioGenie::WMAGetPictureCount() { return pt::WMAGetPictureCountW(*s_); }
qint16 clsAudioGenie::WMAIsVBR() { return pt::WMAIsVBRW(*s_); }
// The item setters above are void, so a caller learns of a failure at the earliest from this
// result or from that of WMASaveChanges().
qint16 clsAudioGenie::WMASaveChangesToFile(const QString& Filename) { return pt::WMASaveChangesToFileW(*s_, Filename); }
qint16 clsAudioGenie::WMASaveChanges() { return pt::WMASaveChangesW(*s_); }
// Besides the bytes, this takes a description, a picture type and an index, which
// MP4AddPictureArray() does not. maxLen is not compared with arr.size() here, so the caller must
// keep it within the array.
qint16 clsAudioGenie::WMAAddPictureArray(const QByteArray& arr, qint32 maxLen, const QString& Description,
                                         qint16 PictureType, qint16 Index)
{
    return pt::WMAAddPictureArrayW(*s_, arr, maxLen, Description, PictureType, Index);
}
// PictureType and Index are neighbouring qint16 parameters, so exchanging them compiles without
// any complaint; the order is the same as in WMAAddPictureArray().
qint16 clsAudioGenie::WMAAddPictureFile(const QString& Filename, const QString& Description, qint16 PictureType,
                                        qint16 Index)
{
    return pt::WMAAddPictureFileW(*s_, Filename, Description, PictureType, Index);
}

} // namespace sonavi
