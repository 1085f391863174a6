// The ID3V1 members of the binding.
#include "tags/clsAudioGenie.h"

#include "platform/tags/id3v1.h"

namespace sonavi {

namespace pt = platform::tags;

// Exposes the ID3V1 tag through read and write overloads, each making one library call on the
// state in *s_. Texts are passed on in full, with no length check or shortening here, so what a
// field can hold is settled by the library. The genre list members sit beside the tag fields, and
// the save members hand the same state back to the library.
QString clsAudioGenie::ID3V1Album() const { return pt::ID3V1GetAlbumW(*s_); }
void clsAudioGenie::ID3V1Album(const QString& textString) { pt::ID3V1SetAlbumW(*s_, textString); }
QString clsAudioGenie::ID3V1Artist() const { return pt::ID3V1GetArtistW(*s_); }
void clsAudioGenie::ID3V1Artist(const QString& textString) { pt::ID3V1SetArtistW(*s_, textString); }
QString clsAudioGenie::ID3V1Comment() const { return pt::ID3V1GetCommentW(*s_); }
void clsAudioGenie::ID3V1Comment(const QString& textString) { pt::ID3V1SetCommentW(*s_, textString); }
QString clsAudioGenie::ID3V1Genre() const { return pt::ID3V1GetGenreW(*s_); }
void clsAudioGenie::ID3V1Genre(const QString& textString) { pt::ID3V1SetGenreW(*s_, textString); }
QString clsAudioGenie::ID3V1Title() const { return pt::ID3V1GetTitleW(*s_); }
void clsAudioGenie::ID3V1Title(const QString& textString) { pt::ID3V1SetTitleW(*s_, textString); }
QString clsAudioGenie::ID3V1Track() const { return pt::ID3V1GetTrackW(*s_); }
void clsAudioGenie::ID3V1Track(const QString& textString) { pt::ID3V1SetTrackW(*s_, textString); }
QString clsAudioGenie::ID3V1Year() const { return pt::ID3V1GetYearW(*s_); }
void clsAudioGenie::ID3V1Year(const QString& textString) { pt::ID3V1SetYearW(*s_, textString); }

// The number is forwarded unchecked, and it selects an entry of the genre list, not the genre of
// the current tag, which ID3V1Genre returns.
QString clsAudioGenie::ID3V1GetGenreItem(qint16 number) { return pt::ID3V1GetGenreItemW(*s_, number); }
qint16 clsAudioGenie::ID3V1GetGenres() { return pt::ID3V1GetGenresW(*s_); }
QString clsAudioGenie::ID3V1GetVersion() { return pt::ID3V1GetVersionW(*s_); }
// With a file name the caller picks the target; ID3V1SaveChanges supplies only *s_.
qint16 clsAudioGenie::ID3V1SaveChangesToFile(const QString& Filename) { return pt::ID3V1SaveChangesToFileW(*s_, Filename); }
qint16 clsAudioGenie::ID3V1SaveChanges() { return pt::ID3V1SaveChangesW(*s_); }

} // namespace sonavi
