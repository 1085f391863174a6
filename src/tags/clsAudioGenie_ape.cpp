// The APE members of the binding.
#include "tags/clsAudioGenie.h"

#include "platform/tags/ape.h"

namespace sonavi {

namespace pt = platform::tags;

// Exposes the APE tag as paired overloads: the one without a text argument reads a field and the
// one with it sets that field. Each member makes a single library call and hands it *s_, so reads,
// edits and saves all meet in that shared state, and no wrapper keeps a copy of a value. The
// setters return nothing, while the save and remove members pass back the library's qint16 result.
QString clsAudioGenie::APEAlbum() const { return pt::APEGetAlbumW(*s_); }
void clsAudioGenie::APEAlbum(const QString& textString) { pt::APESetAlbumW(*s_, textString); }
QString clsAudioGenie::APEArtist() const { return pt::APEGetArtistW(*s_); }
void clsAudioGenie::APEArtist(const QString& textString) { pt::APESetArtistW(*s_, textString); }
QString clsAudioGenie::APEComment() const { return pt::APEGetCommentW(*s_); }
void clsAudioGenie::APEComment(const QString& textString) { pt::APESetCommentW(*s_, textString); }
QString clsAudioGenie::APECopyright() const { return pt::APEGetCopyrightW(*s_); }
void clsAudioGenie::APECopyright(const QString& textString) { pt::APESetCopyrightW(*s_, textString); }
QString clsAudioGenie::APEGenre() const { return pt::APEGetGenreW(*s_); }
void clsAudioGenie::APEGenre(const QString& textString) { pt::APESetGenreW(*s_, textString); }
QString clsAudioGenie::APETitle() const { return pt::APEGetTitleW(*s_); }
void clsAudioGenie::APETitle(const QString& textString) { pt::APESetTitleW(*s_, textString); }
QString clsAudioGenie::APETrack() const { return pt::APEGetTrackW(*s_); }
void clsAudioGenie::APETrack(const QString& textString) { pt::APESetTrackW(*s_, textString); }
QString clsAudioGenie::APEYear() const { return pt::APEGetYearW(*s_); }
void clsAudioGenie::APEYear(const QString& textString) { pt::APESetYearW(*s_, textString); }
QString clsAudioGenie::APEUserItem(const QString& key) const { return pt::APEGetUserItemW(*s_, key); }
// The key comes first and the text second; both are QString, so swapping them would still compile.
void clsAudioGenie::APEUserItem(const QString& key, const QString& textString)
{
    pt::APESetUserItemW(*s_, key, textString);
}

qint16 clsAudioGenie::APEExists() { return pt::APEExistsW(*s_); }
QString clsAudioGenie::APEGetItemKeys() { return pt::APEGetItemKeysW(*s_); }
qint32 clsAudioGenie::APEGetSize() { return pt::APEGetSizeW(*s_); }
QString clsAudioGenie::APEGetVersion() { return pt::APEGetVersionW(*s_); }
// The file is named by the caller here, whereas APERemoveTag passes only *s_ and so depends on
// what that state refers to.
qint16 clsAudioGenie::APERemoveTagFromFile(const QString& Filename) { return pt::APERemoveTagFromFileW(*s_, Filename); }
qint16 clsAudioGenie::APERemoveTag() { return pt::APERemoveTagW(*s_); }
// Takes its target from the argument; APESaveChanges gives the library no name, so there the
// target has to come from the state in *s_.
qint16 clsAudioGenie::APESaveChangesToFile(const QString& Filename) { return pt::APESaveChangesToFileW(*s_, Filename); }
qint16 clsAudioGenie::APESaveChanges() { return pt::APESaveChangesW(*s_); }

} // namespace sonavi
