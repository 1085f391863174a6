// The AUDIO members of the binding.
#include "tags/clsAudioGenie.h"

#include "platform/tags/audio.h"

namespace sonavi {

namespace pt = platform::tags;

// Offers tag fields and stream facts under one set of names that carry no tag format. A file name
// enters through AUDIOAnalyzeFile, and the members that follow take no file argument: they ask the
// library about whatever *s_ holds at that moment. Field setters work on the same state, which the
// save members then pass to the library. Results come back exactly as the library gives them, with
// no caching or conversion here.
QString clsAudioGenie::AUDIOAlbum() const { return pt::AUDIOGetAlbumW(*s_); }
void clsAudioGenie::AUDIOAlbum(const QString& textString) { pt::AUDIOSetAlbumW(*s_, textString); }
QString clsAudioGenie::AUDIOArtist() const { return pt::AUDIOGetArtistW(*s_); }
void clsAudioGenie::AUDIOArtist(const QString& textString) { pt::AUDIOSetArtistW(*s_, textString); }
QString clsAudioGenie::AUDIOComment() const { return pt::AUDIOGetCommentW(*s_); }
void clsAudioGenie::AUDIOComment(const QString& textString) { pt::AUDIOSetCommentW(*s_, textString); }
QString clsAudioGenie::AUDIOComposer() const { return pt::AUDIOGetComposerW(*s_); }
void clsAudioGenie::AUDIOComposer(const QString& textString) { pt::AUDIOSetComposerW(*s_, textString); }
QString clsAudioGenie::AUDIOGenre() const { return pt::AUDIOGetGenreW(*s_); }
void clsAudioGenie::AUDIOGenre(const QString& textString) { pt::AUDIOSetGenreW(*s_, textString); }
QString clsAudioGenie::AUDIOTitle() const { return pt::AUDIOGetTitleW(*s_); }
void clsAudioGenie::AUDIOTitle(const QString& textString) { pt::AUDIOSetTitleW(*s_, textString); }
QString clsAudioGenie::AUDIOTrack() const { return pt::AUDIOGetTrackW(*s_); }
void clsAudioGenie::AUDIOTrack(const QString& textString) { pt::AUDIOSetTrackW(*s_, textString); }
QString clsAudioGenie::AUDIOYear() const { return pt::AUDIOGetYearW(*s_); }
void clsAudioGenie::AUDIOYear(const QString& textString) { pt::AUDIOSetYearW(*s_, textString); }

// The only member here that hands the library a file to analyse. The getters below carry no file
// name, so their answers depend on the state left in *s_, and a second call for another file can
// change what they report.
qint16 clsAudioGenie::AUDIOAnalyzeFile(const QString& Filename) { return pt::AUDIOAnalyzeFileW(*s_, Filename); }
qint16 clsAudioGenie::AUDIOIsValidFormat() { return pt::AUDIOIsValidFormatW(*s_); }
qint32 clsAudioGenie::AUDIOGetBitrate() { return pt::AUDIOGetBitrateW(*s_); }
QString clsAudioGenie::AUDIOGetChannelMode() { return pt::AUDIOGetChannelModeW(*s_); }
qint32 clsAudioGenie::AUDIOGetChannels() { return pt::AUDIOGetChannelsW(*s_); }
// Whole milliseconds, fetched by a library call of its own; it is not computed from the float that
// AUDIOGetDuration returns, so the two need not agree to the last digit.
qint32 clsAudioGenie::AUDIOGetDurationMillis() { return pt::AUDIOGetDurationMillisW(*s_); }
float clsAudioGenie::AUDIOGetDuration() { return pt::AUDIOGetDurationW(*s_); }
qint32 clsAudioGenie::AUDIOGetFileSize() { return pt::AUDIOGetFileSizeW(*s_); }
// The error number and its text are fetched by two separate calls on the same state. Read both
// before making another call if they are to describe the same failure.
qint32 clsAudioGenie::AUDIOGetLastErrorNumber() { return pt::AUDIOGetLastErrorNumberW(*s_); }
QString clsAudioGenie::AUDIOGetLastErrorText() { return pt::AUDIOGetLastErrorTextW(*s_); }
QString clsAudioGenie::AUDIOGetLastFile() { return pt::AUDIOGetLastFileW(*s_); }
QString clsAudioGenie::AUDIOGetMD5Value() { return pt::AUDIOGetMD5ValueW(*s_); }
qint32 clsAudioGenie::AUDIOGetSampleRate() { return pt::AUDIOGetSampleRateW(*s_); }
QString clsAudioGenie::AUDIOGetVersion() { return pt::AUDIOGetVersionW(*s_); }
// Passes an explicit target, while AUDIOSaveChanges passes only *s_. The qint16 result is the
// library's own and is not translated into a bool.
qint16 clsAudioGenie::AUDIOSaveChangesToFile(const QString& Filename) { return pt::AUDIOSaveChangesToFileW(*s_, Filename); }
qint16 clsAudioGenie::AUDIOSaveChanges() { return pt::AUDIOSaveChangesW(*s_); }

} // namespace sonavi
