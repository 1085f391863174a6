/*
 * Free functions that all work on the file the TagSession holds as current, so AUDIOAnalyzeFileW
 * comes first. With no current file the field getters give an empty string and the numeric stream
 * getters 0. Setters pass their edit to the session, and the two save functions write through it.
 * The session also keeps the last error.
 */
#pragma once
// The AUDIO family: the common tag fields of the current file, whatever tag holds them, and its stream
// information.

#include <QString>

namespace sonavi::platform::tags {

class TagSession;

QString AUDIOGetAlbumW(TagSession& s);
void AUDIOSetAlbumW(TagSession& s, const QString& textString);
QString AUDIOGetArtistW(TagSession& s);
void AUDIOSetArtistW(TagSession& s, const QString& textString);
QString AUDIOGetCommentW(TagSession& s);
void AUDIOSetCommentW(TagSession& s, const QString& textString);
QString AUDIOGetComposerW(TagSession& s);
// Refused with TagError::EditRefused for a WAV file, whose INFO list has no place for it.
void AUDIOSetComposerW(TagSession& s, const QString& textString);
QString AUDIOGetGenreW(TagSession& s);
void AUDIOSetGenreW(TagSession& s, const QString& textString);
QString AUDIOGetTitleW(TagSession& s);
void AUDIOSetTitleW(TagSession& s, const QString& textString);
QString AUDIOGetTrackW(TagSession& s);
void AUDIOSetTrackW(TagSession& s, const QString& textString);
QString AUDIOGetYearW(TagSession& s);
void AUDIOSetYearW(TagSession& s, const QString& textString);

qint16 AUDIOAnalyzeFileW(TagSession& s, const QString& Filename);
qint16 AUDIOIsValidFormatW(TagSession& s);
qint32 AUDIOGetBitrateW(TagSession& s);
QString AUDIOGetChannelModeW(TagSession& s);
qint32 AUDIOGetChannelsW(TagSession& s);
// For an MPEG stream a stated frame count is checked against the file before it is believed.
qint32 AUDIOGetDurationMillisW(TagSession& s);
float AUDIOGetDurationW(TagSession& s);
// Capped at 2147483647, the largest qint32.
qint32 AUDIOGetFileSizeW(TagSession& s);
qint32 AUDIOGetLastErrorNumberW(TagSession& s);
QString AUDIOGetLastErrorTextW(TagSession& s);
QString AUDIOGetLastFileW(TagSession& s);
QString AUDIOGetMD5ValueW(TagSession& s);
qint32 AUDIOGetSampleRateW(TagSession& s);
QString AUDIOGetVersionW(TagSession& s);
qint16 AUDIOSaveChangesToFileW(TagSession& s, const QString& Filename);
qint16 AUDIOSaveChangesW(TagSession& s);

} // namespace sonavi::platform::tags
