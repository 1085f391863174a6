// The ID3V1 members beside the fields, and the LYRICS members of the binding.
#include "tags/clsAudioGenie.h"

#include "platform/tags/id3v1_more.h"
#include "platform/tags/lyrics3.h"

namespace sonavi {

namespace pt = platform::tags;

// Reads and writes the ID3v1 genre number and the Lyrics3 text fields, tests for both tags,
// removes either one and saves the Lyrics3 tag. Each member is a single forward to the tag library
// with *s_ as first argument, and no value is stored or checked here. A field's getter and setter
// share one name: the call without an argument reads, the call with one writes.
qint16 clsAudioGenie::ID3V1GenreID() const { return pt::ID3V1GetGenreIDW(*s_); }
void clsAudioGenie::ID3V1GenreID(qint16 genreID) { pt::ID3V1SetGenreIDW(*s_, genreID); }
qint16 clsAudioGenie::ID3V1Exists() { return pt::ID3V1ExistsW(*s_); }
// Names its file explicitly, whereas ID3V1RemoveTag() hands the library nothing but *s_.
qint16 clsAudioGenie::ID3V1RemoveTagFromFile(const QString& Filename) { return pt::ID3V1RemoveTagFromFileW(*s_, Filename); }
qint16 clsAudioGenie::ID3V1RemoveTag() { return pt::ID3V1RemoveTagW(*s_); }

QString clsAudioGenie::LYRICSAlbum() const { return pt::LYRICSGetAlbumW(*s_); }
void clsAudioGenie::LYRICSAlbum(const QString& textString) { pt::LYRICSSetAlbumW(*s_, textString); }
QString clsAudioGenie::LYRICSArtist() const { return pt::LYRICSGetArtistW(*s_); }
void clsAudioGenie::LYRICSArtist(const QString& textString) { pt::LYRICSSetArtistW(*s_, textString); }
QString clsAudioGenie::LYRICSAuthor() const { return pt::LYRICSGetAuthorW(*s_); }
void clsAudioGenie::LYRICSAuthor(const QString& textString) { pt::LYRICSSetAuthorW(*s_, textString); }
QString clsAudioGenie::LYRICSGenre() const { return pt::LYRICSGetGenreW(*s_); }
void clsAudioGenie::LYRICSGenre(const QString& textString) { pt::LYRICSSetGenreW(*s_, textString); }
QString clsAudioGenie::LYRICSImageLink() const { return pt::LYRICSGetImageLinkW(*s_); }
void clsAudioGenie::LYRICSImageLink(const QString& textString) { pt::LYRICSSetImageLinkW(*s_, textString); }
QString clsAudioGenie::LYRICSIndication() const { return pt::LYRICSGetIndicationW(*s_); }
void clsAudioGenie::LYRICSIndication(const QString& textString) { pt::LYRICSSetIndicationW(*s_, textString); }
QString clsAudioGenie::LYRICSInformation() const { return pt::LYRICSGetInformationW(*s_); }
void clsAudioGenie::LYRICSInformation(const QString& textString) { pt::LYRICSSetInformationW(*s_, textString); }
// The lyrics body is exchanged as one plain QString like the short fields; splitting lines or
// reading time stamps is not done at this level.
QString clsAudioGenie::LYRICSLyrics() const { return pt::LYRICSGetLyricsW(*s_); }
void clsAudioGenie::LYRICSLyrics(const QString& textString) { pt::LYRICSSetLyricsW(*s_, textString); }
QString clsAudioGenie::LYRICSTitle() const { return pt::LYRICSGetTitleW(*s_); }
void clsAudioGenie::LYRICSTitle(const QString& textString) { pt::LYRICSSetTitleW(*s_, textString); }

qint16 clsAudioGenie::LYRICSExists() { return pt::LYRICSExistsW(*s_); }
// Size and start position are both qint32, so neither can report a value above 2147483647.
qint32 clsAudioGenie::LYRICSGetSize() { return pt::LYRICSGetSizeW(*s_); }
qint32 clsAudioGenie::LYRICSGetStartPosition() { return pt::LYRICSGetStartPositionW(*s_); }
QString clsAudioGenie::LYRICSGetVersion() { return pt::LYRICSGetVersionW(*s_); }
qint16 clsAudioGenie::LYRICSRemoveTagFromFile(const QString& Filename) { return pt::LYRICSRemoveTagFromFileW(*s_, Filename); }
qint16 clsAudioGenie::LYRICSRemoveTag() { return pt::LYRICSRemoveTagW(*s_); }
// The field setters return void, so this result, or that of LYRICSSaveChanges(), is the first one
// a caller can test after editing fields.
qint16 clsAudioGenie::LYRICSSaveChangesToFile(const QString& Filename) { return pt::LYRICSSaveChangesToFileW(*s_, Filename); }
qint16 clsAudioGenie::LYRICSSaveChanges() { return pt::LYRICSSaveChangesW(*s_); }

} // namespace sonavi
