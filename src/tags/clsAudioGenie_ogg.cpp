// The OGG members of the binding.
#include "tags/clsAudioGenie.h"

#include "platform/tags/ogg.h"

namespace sonavi {

namespace pt = platform::tags;

// Exposes the Ogg comment fields and a few related queries as one-line forwards to the tag
// library, each with *s_ as first argument. Named fields have a library getter and setter of their
// own, while OGGUserItem() takes the key from the caller. Text goes in and out as QString without
// trimming or checking, and the void setters give no sign of failure. The save and remove members
// return the library's qint16 result.
QString clsAudioGenie::OGGAlbum() const { return pt::OGGGetAlbumW(*s_); }
void clsAudioGenie::OGGAlbum(const QString& textString) { pt::OGGSetAlbumW(*s_, textString); }
QString clsAudioGenie::OGGArtist() const { return pt::OGGGetArtistW(*s_); }
void clsAudioGenie::OGGArtist(const QString& textString) { pt::OGGSetArtistW(*s_, textString); }
QString clsAudioGenie::OGGComment() const { return pt::OGGGetCommentW(*s_); }
void clsAudioGenie::OGGComment(const QString& textString) { pt::OGGSetCommentW(*s_, textString); }
QString clsAudioGenie::OGGDate() const { return pt::OGGGetDateW(*s_); }
void clsAudioGenie::OGGDate(const QString& textString) { pt::OGGSetDateW(*s_, textString); }
QString clsAudioGenie::OGGGenre() const { return pt::OGGGetGenreW(*s_); }
void clsAudioGenie::OGGGenre(const QString& textString) { pt::OGGSetGenreW(*s_, textString); }
QString clsAudioGenie::OGGTitle() const { return pt::OGGGetTitleW(*s_); }
void clsAudioGenie::OGGTitle(const QString& textString) { pt::OGGSetTitleW(*s_, textString); }
// The track is text, so nothing at this level requires it to be a number.
QString clsAudioGenie::OGGTrack() const { return pt::OGGGetTrackW(*s_); }
void clsAudioGenie::OGGTrack(const QString& textString) { pt::OGGSetTrackW(*s_, textString); }
// The key is chosen at run time, which reaches items that have no named member. It is forwarded
// exactly as given, without any change of case.
QString clsAudioGenie::OGGUserItem(const QString& ItemKey) const { return pt::OGGGetUserItemW(*s_, ItemKey); }
void clsAudioGenie::OGGUserItem(const QString& ItemKey, const QString& textString)
{
    pt::OGGSetUserItemW(*s_, ItemKey, textString);
}

// Takes an explicit target name; OGGSaveChanges() passes only *s_.
qint16 clsAudioGenie::OGGSaveChangesToFile(const QString& Filename) { return pt::OGGSaveChangesToFileW(*s_, Filename); }
qint16 clsAudioGenie::OGGSaveChanges() { return pt::OGGSaveChangesW(*s_); }

} // namespace sonavi

namespace sonavi {

namespace pt = platform::tags;

// The namespace is reopened above and pt is declared a second time, which the language allows
// because the alias names the same namespace again.
QString clsAudioGenie::OGGContact() const { return pt::OGGGetContactW(*s_); }
void clsAudioGenie::OGGContact(const QString& textString) { pt::OGGSetContactW(*s_, textString); }
QString clsAudioGenie::OGGCopyright() const { return pt::OGGGetCopyrightW(*s_); }
void clsAudioGenie::OGGCopyright(const QString& textString) { pt::OGGSetCopyrightW(*s_, textString); }
QString clsAudioGenie::OGGDescription() const { return pt::OGGGetDescriptionW(*s_); }
void clsAudioGenie::OGGDescription(const QString& textString) { pt::OGGSetDescriptionW(*s_, textString); }
QString clsAudioGenie::OGGISRC() const { return pt::OGGGetISRCW(*s_); }
void clsAudioGenie::OGGISRC(const QString& textString) { pt::OGGSetISRCW(*s_, textString); }
QString clsAudioGenie::OGGLicense() const { return pt::OGGGetLicenseW(*s_); }
void clsAudioGenie::OGGLicense(const QString& textString) { pt::OGGSetLicenseW(*s_, textString); }
QString clsAudioGenie::OGGLocation() const { return pt::OGGGetLocationW(*s_); }
void clsAudioGenie::OGGLocation(const QString& textString) { pt::OGGSetLocationW(*s_, textString); }
QString clsAudioGenie::OGGOrganization() const { return pt::OGGGetOrganizationW(*s_); }
void clsAudioGenie::OGGOrganization(const QString& textString) { pt::OGGSetOrganizationW(*s_, textString); }
QString clsAudioGenie::OGGPerformer() const { return pt::OGGGetPerformerW(*s_); }
void clsAudioGenie::OGGPerformer(const QString& textString) { pt::OGGSetPerformerW(*s_, textString); }
QString clsAudioGenie::OGGVendor() const { return pt::OGGGetVendorW(*s_); }
void clsAudioGenie::OGGVendor(const QString& textString) { pt::OGGSetVendorW(*s_, textString); }
// Has a setter, so this is an editable tag text and not a property measured from the stream,
// unlike the bit rate below.
QString clsAudioGenie::OGGVersion() const { return pt::OGGGetVersionW(*s_); }
void clsAudioGenie::OGGVersion(const QString& textString) { pt::OGGSetVersionW(*s_, textString); }

qint32 clsAudioGenie::OGGGetBitRateNominal() { return pt::OGGGetBitRateNominalW(*s_); }
// All keys arrive in one QString and not in a list, so a caller must separate them before passing
// one to OGGUserItem().
QString clsAudioGenie::OGGGetItemKeys() { return pt::OGGGetItemKeysW(*s_); }
qint16 clsAudioGenie::OGGRemoveTagFromFile(const QString& Filename) { return pt::OGGRemoveTagFromFileW(*s_, Filename); }
qint16 clsAudioGenie::OGGRemoveTag() { return pt::OGGRemoveTagW(*s_); }

} // namespace sonavi
