#pragma once
// The APE family: the items of the APE tag of an MPEG audio file. Keys are matched without regard to
// letter case, as APE keys are; several values of one item read as one text, joined by " / ".

#include <QString>

namespace sonavi::platform::tags {

class TagSession;

QString APEGetAlbumW(TagSession& s);
void APESetAlbumW(TagSession& s, const QString& textString);
QString APEGetArtistW(TagSession& s);
void APESetArtistW(TagSession& s, const QString& textString);
QString APEGetCommentW(TagSession& s);
void APESetCommentW(TagSession& s, const QString& textString);
QString APEGetCopyrightW(TagSession& s);
void APESetCopyrightW(TagSession& s, const QString& textString);
QString APEGetGenreW(TagSession& s);
void APESetGenreW(TagSession& s, const QString& textString);
QString APEGetTitleW(TagSession& s);
void APESetTitleW(TagSession& s, const QString& textString);
QString APEGetTrackW(TagSession& s);
void APESetTrackW(TagSession& s, const QString& textString);
QString APEGetYearW(TagSession& s);
void APESetYearW(TagSession& s, const QString& textString);
QString APEGetUserItemW(TagSession& s, const QString& key);
void APESetUserItemW(TagSession& s, const QString& key, const QString& textString);

qint16 APEExistsW(TagSession& s);      // of the file as it is on disk
QString APEGetItemKeysW(TagSession& s); // separated by ","
qint32 APEGetSizeW(TagSession& s);      // header, items and footer, as on disk
QString APEGetVersionW(TagSession& s);  // "1.0", "2.0"; "" without a tag
qint16 APERemoveTagFromFileW(TagSession& s, const QString& Filename);
qint16 APERemoveTagW(TagSession& s);
qint16 APESaveChangesToFileW(TagSession& s, const QString& Filename);
qint16 APESaveChangesW(TagSession& s);

} // namespace sonavi::platform::tags
