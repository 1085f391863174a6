// The FLAC members of the binding.
#include "tags/clsAudioGenie.h"

#include "platform/tags/flac.h"

namespace sonavi {

namespace pt = platform::tags;

namespace {
// Gives FLAC metadata named properties on top of a generic key and text store, and adds members
// for pictures, stream figures and saving. The constants here are the item keys; each named getter
// and setter passes its key to the same pair of library functions that FLACUserItem uses. All
// members work through *s_, so an edit made by name and a read made by key address the same item.
// Only FLACGetPictureArray does more than forward, as it combines a size query with a copy into a
// buffer.
const QString flacAlbum = QStringLiteral("ALBUM");
const QString flacArranger = QStringLiteral("ARRANGER");
const QString flacArtist = QStringLiteral("ARTIST");
const QString flacAuthor = QStringLiteral("AUTHOR");
const QString flacComment = QStringLiteral("COMMENT");
const QString flacComposer = QStringLiteral("COMPOSER");
const QString flacContact = QStringLiteral("CONTACT");
const QString flacCopyright = QStringLiteral("COPYRIGHT");
const QString flacDate = QStringLiteral("DATE");
const QString flacDescription = QStringLiteral("DESCRIPTION");
const QString flacDiscNumber = QStringLiteral("DISCNUMBER");
const QString flacEnsemble = QStringLiteral("ENSEMBLE");
const QString flacGenre = QStringLiteral("GENRE");
const QString flacISRC = QStringLiteral("ISRC");
const QString flacLicense = QStringLiteral("LICENSE");
const QString flacLocation = QStringLiteral("LOCATION");
const QString flacLyricist = QStringLiteral("LYRICIST");
const QString flacOrganization = QStringLiteral("ORGANIZATION");
const QString flacPerformer = QStringLiteral("PERFORMER");
const QString flacPublisher = QStringLiteral("PUBLISHER");
const QString flacTitle = QStringLiteral("TITLE");
// The one key that differs from its constant's name: the property is called Track, but the item is
// TRACKNUMBER. Calling FLACUserItem with TRACK would therefore address another key than FLACTrack
// does.
const QString flacTrack = QStringLiteral("TRACKNUMBER");
const QString flacVersion = QStringLiteral("VERSION");
} // namespace

// This pair sets the pattern for the named items below. Getter and setter share one constant, so
// they cannot drift apart through a misspelt key, and FLACUserItem called with ALBUM makes the
// same library call as FLACAlbum.
QString clsAudioGenie::FLACAlbum() const { return pt::FLACGetUserItemW(*s_, flacAlbum); }
void clsAudioGenie::FLACAlbum(const QString& textString) { pt::FLACSetUserItemW(*s_, flacAlbum, textString); }
QString clsAudioGenie::FLACArranger() const { return pt::FLACGetUserItemW(*s_, flacArranger); }
void clsAudioGenie::FLACArranger(const QString& textString) { pt::FLACSetUserItemW(*s_, flacArranger, textString); }
QString clsAudioGenie::FLACArtist() const { return pt::FLACGetUserItemW(*s_, flacArtist); }
void clsAudioGenie::FLACArtist(const QString& textString) { pt::FLACSetUserItemW(*s_, flacArtist, textString); }
QString clsAudioGenie::FLACAuthor() const { return pt::FLACGetUserItemW(*s_, flacAuthor); }
void clsAudioGenie::FLACAuthor(const QString& textString) { pt::FLACSetUserItemW(*s_, flacAuthor, textString); }
QString clsAudioGenie::FLACComment() const { return pt::FLACGetUserItemW(*s_, flacComment); }
void clsAudioGenie::FLACComment(const QString& textString) { pt::FLACSetUserItemW(*s_, flacComment, textString); }
QString clsAudioGenie::FLACComposer() const { return pt::FLACGetUserItemW(*s_, flacComposer); }
void clsAudioGenie::FLACComposer(const QString& textString) { pt::FLACSetUserItemW(*s_, flacComposer, textString); }
QString clsAudioGenie::FLACContact() const { return pt::FLACGetUserItemW(*s_, flacContact); }
void clsAudioGenie::FLACContact(const QString& textString) { pt::FLACSetUserItemW(*s_, flacContact, textString); }
QString clsAudioGenie::FLACCopyright() const { return pt::FLACGetUserItemW(*s_, flacCopyright); }
void clsAudioGenie::FLACCopyright(const QString& textString) { pt::FLACSetUserItemW(*s_, flacCopyright, textString); }
// Dates, like the disc and track numbers, are plain text here. Nothing is parsed or checked on the
// way in or out, so a caller who needs a number has to convert it.
QString clsAudioGenie::FLACDate() const { return pt::FLACGetUserItemW(*s_, flacDate); }
void clsAudioGenie::FLACDate(const QString& textString) { pt::FLACSetUserItemW(*s_, flacDate, textString); }
QString clsAudioGenie::FLACDescription() const { return pt::FLACGetUserItemW(*s_, flacDescription); }
void clsAudioGenie::FLACDescription(const QString& textString) { pt::FLACSetUserItemW(*s_, flacDescription, textString); }
QString clsAudioGenie::FLACDiscNumber() const { return pt::FLACGetUserItemW(*s_, flacDiscNumber); }
void clsAudioGenie::FLACDiscNumber(const QString& textString) { pt::FLACSetUserItemW(*s_, flacDiscNumber, textString); }
QString clsAudioGenie::FLACEnsemble() const { return pt::FLACGetUserItemW(*s_, flacEnsemble); }
void clsAudioGenie::FLACEnsemble(const QString& textString) { pt::FLACSetUserItemW(*s_, flacEnsemble, textString); }
QString clsAudioGenie::FLACGenre() const { return pt::FLACGetUserItemW(*s_, flacGenre); }
void clsAudioGenie::FLACGenre(const QString& textString) { pt::FLACSetUserItemW(*s_, flacGenre, textString); }
QString clsAudioGenie::FLACISRC() const { return pt::FLACGetUserItemW(*s_, flacISRC); }
void clsAudioGenie::FLACISRC(const QString& textString) { pt::FLACSetUserItemW(*s_, flacISRC, textString); }
QString clsAudioGenie::FLACLicense() const { return pt::FLACGetUserItemW(*s_, flacLicense); }
void clsAudioGenie::FLACLicense(const QString& textString) { pt::FLACSetUserItemW(*s_, flacLicense, textString); }
QString clsAudioGenie::FLACLocation() const { return pt::FLACGetUserItemW(*s_, flacLocation); }
void clsAudioGenie::FLACLocation(const QString& textString) { pt::FLACSetUserItemW(*s_, flacLocation, textString); }
QString clsAudioGenie::FLACLyricist() const { return pt::FLACGetUserItemW(*s_, flacLyricist); }
void clsAudioGenie::FLACLyricist(const QString& textString) { pt::FLACSetUserItemW(*s_, flacLyricist, textString); }
QString clsAudioGenie::FLACOrganization() const { return pt::FLACGetUserItemW(*s_, flacOrganization); }
void clsAudioGenie::FLACOrganization(const QString& textString) { pt::FLACSetUserItemW(*s_, flacOrganization, textString); }
QString clsAudioGenie::FLACPerformer() const { return pt::FLACGetUserItemW(*s_, flacPerformer); }
void clsAudioGenie::FLACPerformer(const QString& textString) { pt::FLACSetUserItemW(*s_, flacPerformer, textString); }
QString clsAudioGenie::FLACPublisher() const { return pt::FLACGetUserItemW(*s_, flacPublisher); }
void clsAudioGenie::FLACPublisher(const QString& textString) { pt::FLACSetUserItemW(*s_, flacPublisher, textString); }
QString clsAudioGenie::FLACTitle() const { return pt::FLACGetUserItemW(*s_, flacTitle); }
void clsAudioGenie::FLACTitle(const QString& textString) { pt::FLACSetUserItemW(*s_, flacTitle, textString); }
QString clsAudioGenie::FLACTrack() const { return pt::FLACGetUserItemW(*s_, flacTrack); }
void clsAudioGenie::FLACTrack(const QString& textString) { pt::FLACSetUserItemW(*s_, flacTrack, textString); }
QString clsAudioGenie::FLACVersion() const { return pt::FLACGetUserItemW(*s_, flacVersion); }
void clsAudioGenie::FLACVersion(const QString& textString) { pt::FLACSetUserItemW(*s_, flacVersion, textString); }
// Reaches items that have no named property. The key is passed as given, with no change of case or
// trimming here.
QString clsAudioGenie::FLACUserItem(const QString& ItemKey) const { return pt::FLACGetUserItemW(*s_, ItemKey); }
void clsAudioGenie::FLACUserItem(const QString& ItemKey, const QString& textString)
{
    // Leads to the same library call as the named setters, so writing to COMPOSER here and writing
    // through FLACComposer act on the same item, and the later call is the one that counts.
    pt::FLACSetUserItemW(*s_, ItemKey, textString);
}
// The vendor text has library functions of its own and is not fetched through an item key, which
// is why there is no constant for it above.
QString clsAudioGenie::FLACVendor() const { return pt::FLACGetVendorW(*s_); }
void clsAudioGenie::FLACVendor(const QString& textString) { pt::FLACSetVendorW(*s_, textString); }

qint16 clsAudioGenie::FLACAddPictureArray(const QByteArray& arr, qint32 maxLen, const QString& Description,
                                          qint16 PictureType)
{
    // The length travels beside the array and is not derived from arr.size() here, so the caller
    // has to choose a maxLen that fits the bytes supplied.
    return pt::FLACAddPictureArrayW(*s_, arr, maxLen, Description, PictureType);
}
qint16 clsAudioGenie::FLACAddPictureFile(const QString& Filename, const QString& Description, qint16 PictureType,
                                         qint16 asLink)
{
    // Description and Filename are both QString and PictureType and asLink are both qint16, so a
    // swapped pair would compile; the order has to be kept by hand. asLink is passed on as a
    // number, not turned into a bool.
    return pt::FLACAddPictureFileW(*s_, Filename, Description, PictureType, asLink);
}
// Index is forwarded without a check against FLACGetPictureCount. When removing several pictures,
// ask for the count and details again after each call instead of relying on indexes read earlier.
qint16 clsAudioGenie::FLACDeletePicture(qint16 Index) { return pt::FLACDeletePictureW(*s_, Index); }
void clsAudioGenie::FLACDeletePictures() { pt::FLACDeletePicturesW(*s_); }
qint32 clsAudioGenie::FLACGetBitsPerSample() { return pt::FLACGetBitsPerSampleW(*s_); }
float clsAudioGenie::FLACGetCompressionRatio() { return pt::FLACGetCompressionRatioW(*s_); }
QString clsAudioGenie::FLACGetItemKeys() { return pt::FLACGetItemKeysW(*s_); }
qint32 clsAudioGenie::FLACGetMaxBlockSize() { return pt::FLACGetMaxBlockSizeW(*s_); }
qint32 clsAudioGenie::FLACGetMaxFrameSize() { return pt::FLACGetMaxFrameSizeW(*s_); }
qint32 clsAudioGenie::FLACGetMinBlockSize() { return pt::FLACGetMinBlockSizeW(*s_); }
qint32 clsAudioGenie::FLACGetMinFrameSize() { return pt::FLACGetMinFrameSizeW(*s_); }
qint16 clsAudioGenie::FLACGetPictureCount() { return pt::FLACGetPictureCountW(*s_); }

// Returns the picture's bytes by value in two steps: it asks for the size, then has the library
// fill a buffer of just that size. The result is either complete or empty, so an empty array
// stands both for a picture without data and for a failed copy.
QByteArray clsAudioGenie::FLACGetPictureArray(qint16 Index)
{
    // The size has to be known before the copy because it serves three times: as the buffer's
    // length, as the limit given to the library and as the count the copy must report.
    const qint32 size = FLACGetPictureSize(Index);
    // Zero or a negative size ends the call before a buffer is made, so the copy is never asked
    // for with a limit below 1.
    if (size <= 0)
        return {};
    // The array is created at full length because the library is told it may use size bytes. For a
    // picture of 5000 bytes, arr holds 5000 zero bytes before the copy.
    QByteArray arr(size, '\0');
    // Only an exact match counts as success. If 5000 bytes were expected and 4096 reported, the
    // remaining 904 would be no picture data, so the whole result is dropped instead of being
    // returned cut short.
    if (pt::FLACGetPictureArrayW(*s_, arr, size, Index) != size)
        return {};
    return arr;
}

QString clsAudioGenie::FLACGetPictureDescription(qint16 Index) { return pt::FLACGetPictureDescriptionW(*s_, Index); }
qint16 clsAudioGenie::FLACGetPictureFile(const QString& Filename, qint16 Index)
{
    // Here the file name comes before the index, both in this member and in the library call. The
    // qint16 result reports on the operation; the picture itself is not returned, unlike in
    // FLACGetPictureArray.
    return pt::FLACGetPictureFileW(*s_, Filename, Index);
}
QString clsAudioGenie::FLACGetPictureMime(qint16 Index) { return pt::FLACGetPictureMimeW(*s_, Index); }
// FLACGetPictureArray relies on this value for its buffer, and takes anything below 1 to mean that
// there is nothing to copy.
qint32 clsAudioGenie::FLACGetPictureSize(qint16 Index) { return pt::FLACGetPictureSizeW(*s_, Index); }
// The type comes back as a number here and as text from FLACGetPictureTypeText. Both take the
// picture's Index, so the number returned here must not be passed to the text getter.
qint16 clsAudioGenie::FLACGetPictureType(qint16 Index) { return pt::FLACGetPictureTypeW(*s_, Index); }
QString clsAudioGenie::FLACGetPictureTypeText(qint16 Index) { return pt::FLACGetPictureTypeTextW(*s_, Index); }
qint32 clsAudioGenie::FLACGetSamples() { return pt::FLACGetSamplesW(*s_); }
// Hands over an explicit target, where FLACSaveChanges leaves the library with only *s_ to go by.
qint16 clsAudioGenie::FLACSaveChangesToFile(const QString& Filename) { return pt::FLACSaveChangesToFileW(*s_, Filename); }
qint16 clsAudioGenie::FLACSaveChanges() { return pt::FLACSaveChangesW(*s_); }

} // namespace sonavi
