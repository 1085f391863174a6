// The OGG members of the binding.
#include "tags/clsAudioGenie.h"

#include "platform/tags/ogg.h"

namespace sonavi {

namespace pt = platform::tags;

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
QString clsAudioGenie::OGGTrack() const { return pt::OGGGetTrackW(*s_); }
void clsAudioGenie::OGGTrack(const QString& textString) { pt::OGGSetTrackW(*s_, textString); }
QString clsAudioGenie::OGGUserItem(const QString& ItemKey) const { return pt::OGGGetUserItemW(*s_, ItemKey); }
void clsAudioGenie::OGGUserItem(const QString& ItemKey, const QString& textString)
{
    pt::OGGSetUserItemW(*s_, ItemKey, textString);
}

qint16 clsAudioGenie::OGGSaveChangesToFile(const QString& Filename) { return pt::OGGSaveChangesToFileW(*s_, Filename); }
qint16 clsAudioGenie::OGGSaveChanges() { return pt::OGGSaveChangesW(*s_); }

} // namespace sonavi
