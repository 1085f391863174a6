#pragma once
// The OGG family: the items of the Vorbis comment of an Ogg Vorbis file. Keys are matched without regard
// to letter case, as Vorbis comments are; several values of one key read as one text, joined by " / ".

#include <QString>

namespace sonavi::platform::tags {

class TagSession;

QString OGGGetAlbumW(TagSession& s);
void OGGSetAlbumW(TagSession& s, const QString& textString);
QString OGGGetArtistW(TagSession& s);
void OGGSetArtistW(TagSession& s, const QString& textString);
QString OGGGetCommentW(TagSession& s);
void OGGSetCommentW(TagSession& s, const QString& textString);
QString OGGGetDateW(TagSession& s);
void OGGSetDateW(TagSession& s, const QString& textString);
QString OGGGetGenreW(TagSession& s);
void OGGSetGenreW(TagSession& s, const QString& textString);
QString OGGGetTitleW(TagSession& s);
void OGGSetTitleW(TagSession& s, const QString& textString);
QString OGGGetTrackW(TagSession& s);
void OGGSetTrackW(TagSession& s, const QString& textString);
QString OGGGetUserItemW(TagSession& s, const QString& ItemKey);
void OGGSetUserItemW(TagSession& s, const QString& ItemKey, const QString& textString);

qint16 OGGSaveChangesToFileW(TagSession& s, const QString& Filename);
qint16 OGGSaveChangesW(TagSession& s);

} // namespace sonavi::platform::tags
