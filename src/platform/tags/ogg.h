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

QString OGGGetContactW(TagSession& s);
void OGGSetContactW(TagSession& s, const QString& textString);
QString OGGGetCopyrightW(TagSession& s);
void OGGSetCopyrightW(TagSession& s, const QString& textString);
QString OGGGetDescriptionW(TagSession& s);
void OGGSetDescriptionW(TagSession& s, const QString& textString);
QString OGGGetISRCW(TagSession& s);
void OGGSetISRCW(TagSession& s, const QString& textString);
QString OGGGetLicenseW(TagSession& s);
void OGGSetLicenseW(TagSession& s, const QString& textString);
QString OGGGetLocationW(TagSession& s);
void OGGSetLocationW(TagSession& s, const QString& textString);
QString OGGGetOrganizationW(TagSession& s);
void OGGSetOrganizationW(TagSession& s, const QString& textString);
QString OGGGetPerformerW(TagSession& s);
void OGGSetPerformerW(TagSession& s, const QString& textString);
QString OGGGetVendorW(TagSession& s);
void OGGSetVendorW(TagSession& s, const QString& textString);
QString OGGGetVersionW(TagSession& s);
void OGGSetVersionW(TagSession& s, const QString& textString);

qint32 OGGGetBitRateNominalW(TagSession& s); // bit/s, as the stream header gives it
QString OGGGetItemKeysW(TagSession& s);      // separated by ","
qint16 OGGRemoveTagFromFileW(TagSession& s, const QString& Filename);
qint16 OGGRemoveTagW(TagSession& s);

} // namespace sonavi::platform::tags
