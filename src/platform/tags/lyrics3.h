#pragma once
// The LYRICS family: the Lyrics3 tag before the ID3v1 tag of an MPEG file. Field ids: LYR lyrics, IND
// indications, INF information, AUT author, EAL album, EAR artist, ETT title, IMG image link, and GEN
// for the genre, which the published fields lack (other readers skip a field they don't know).

#include <QString>

namespace sonavi::platform::tags {

class TagSession;

QString LYRICSGetAlbumW(TagSession& s);
void LYRICSSetAlbumW(TagSession& s, const QString& textString);
QString LYRICSGetArtistW(TagSession& s);
void LYRICSSetArtistW(TagSession& s, const QString& textString);
QString LYRICSGetAuthorW(TagSession& s);
void LYRICSSetAuthorW(TagSession& s, const QString& textString);
QString LYRICSGetGenreW(TagSession& s);
void LYRICSSetGenreW(TagSession& s, const QString& textString);
QString LYRICSGetImageLinkW(TagSession& s);
void LYRICSSetImageLinkW(TagSession& s, const QString& textString);
QString LYRICSGetIndicationW(TagSession& s);
void LYRICSSetIndicationW(TagSession& s, const QString& textString);
QString LYRICSGetInformationW(TagSession& s);
void LYRICSSetInformationW(TagSession& s, const QString& textString);
QString LYRICSGetLyricsW(TagSession& s);
void LYRICSSetLyricsW(TagSession& s, const QString& textString);
QString LYRICSGetTitleW(TagSession& s);
void LYRICSSetTitleW(TagSession& s, const QString& textString);

qint16 LYRICSExistsW(TagSession& s);
qint32 LYRICSGetSizeW(TagSession& s);
qint32 LYRICSGetStartPositionW(TagSession& s);
QString LYRICSGetVersionW(TagSession& s); // "1.00", "2.00"; "" without a tag
qint16 LYRICSRemoveTagFromFileW(TagSession& s, const QString& Filename);
qint16 LYRICSRemoveTagW(TagSession& s);
qint16 LYRICSSaveChangesToFileW(TagSession& s, const QString& Filename);
qint16 LYRICSSaveChangesW(TagSession& s);

} // namespace sonavi::platform::tags
