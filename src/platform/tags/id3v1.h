#pragma once
// The ID3v1 family: the fixed fields at the end of an MPEG file and the genre table.

#include "platform/tags/fields.h"

#include <QString>
#include <functional>

namespace TagLib::ID3v1 { class Tag; }
namespace TagLib::MPEG { class File; }

namespace sonavi::platform::tags {

class TagSession;
struct TagKind;

// The ID3v1 tag as a kind that a save writes.
const TagKind& id3v1TagKind();

// Applies change to the current file's ID3v1 tag (created when missing) and keeps it for the next ID3v1
// save; false when there is no current MPEG file.
bool changeId3v1(TagSession& s, std::function<void(TagLib::ID3v1::Tag&)> change);

// After TagLib saved the ID3v1 tag of file: a tag without a track gets the 1.0 layout, its comment all 30
// bytes.
void restoreId3v10Layout(TagLib::MPEG::File& file);

// Whether the field can take text: every character of what its width keeps is one that Windows-1252 has.
// A comment is 28 bytes wide beside a track, else 30.
bool id3v1Holds(CommonField field, const QString& text, bool withTrack);

QString ID3V1GetAlbumW(TagSession& s);
void ID3V1SetAlbumW(TagSession& s, const QString& textString);
QString ID3V1GetArtistW(TagSession& s);
void ID3V1SetArtistW(TagSession& s, const QString& textString);
QString ID3V1GetCommentW(TagSession& s);
void ID3V1SetCommentW(TagSession& s, const QString& textString);
QString ID3V1GetGenreW(TagSession& s);
void ID3V1SetGenreW(TagSession& s, const QString& textString);
QString ID3V1GetTitleW(TagSession& s);
void ID3V1SetTitleW(TagSession& s, const QString& textString);
QString ID3V1GetTrackW(TagSession& s);
void ID3V1SetTrackW(TagSession& s, const QString& textString);
QString ID3V1GetYearW(TagSession& s);
void ID3V1SetYearW(TagSession& s, const QString& textString);

QString ID3V1GetGenreItemW(TagSession& s, qint16 number);
qint16 ID3V1GetGenresW(TagSession& s);
QString ID3V1GetVersionW(TagSession& s);
qint16 ID3V1SaveChangesToFileW(TagSession& s, const QString& Filename);
qint16 ID3V1SaveChangesW(TagSession& s);

} // namespace sonavi::platform::tags
