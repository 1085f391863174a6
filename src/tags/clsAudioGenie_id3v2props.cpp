// The ID3V2 named text- and URL-frame properties beyond those the program edits, the generic URL frame
// and the play counter. Named properties go through ID3V2TextFrame or ID3V2URLFrame with their frame id.
#include "tags/clsAudioGenie.h"

#include "platform/tags/frameid.h"
#include "platform/tags/id3v2_textprops.h"

namespace sonavi {

namespace pt = platform::tags;
using pt::frameId;

// Exposes ID3v2 text and link frames as pairs of overloads: the const one without arguments reads,
// the one taking a string writes. A named property only picks a frame id and passes it on, ids
// starting with T to ID3V2TextFrame and those starting with W to ID3V2URLFrame. The id is written
// out in both halves of a pair and has to be changed in both, or a value would be written to one
// frame and read from another. ID3V2URLFrame and the play counter call the library themselves,
// through the session *s_.
QString clsAudioGenie::ID3V2AlbumArtistSort() const { return ID3V2TextFrame(frameId("TSO2")); }
void clsAudioGenie::ID3V2AlbumArtistSort(const QString& NewValue) { ID3V2TextFrame(frameId("TSO2"), NewValue); }
QString clsAudioGenie::ID3V2AlbumSort() const { return ID3V2TextFrame(frameId("TSOA")); }
void clsAudioGenie::ID3V2AlbumSort(const QString& NewValue) { ID3V2TextFrame(frameId("TSOA"), NewValue); }
QString clsAudioGenie::ID3V2ArtistSort() const { return ID3V2TextFrame(frameId("TSOP")); }
void clsAudioGenie::ID3V2ArtistSort(const QString& NewValue) { ID3V2TextFrame(frameId("TSOP"), NewValue); }
// WOAR links to the artist's page, WOAF to the page of the audio file and WOAS to that of the
// source it was taken from. The ids differ in a letter or two, so a slip still compiles and uses
// the wrong link.
QString clsAudioGenie::ID3V2ArtistURL() const { return ID3V2URLFrame(frameId("WOAR")); }
void clsAudioGenie::ID3V2ArtistURL(const QString& NewValue) { ID3V2URLFrame(frameId("WOAR"), NewValue); }
QString clsAudioGenie::ID3V2AudiofileURL() const { return ID3V2URLFrame(frameId("WOAF")); }
void clsAudioGenie::ID3V2AudiofileURL(const QString& NewValue) { ID3V2URLFrame(frameId("WOAF"), NewValue); }
QString clsAudioGenie::ID3V2AudiosourceURL() const { return ID3V2URLFrame(frameId("WOAS")); }
void clsAudioGenie::ID3V2AudiosourceURL(const QString& NewValue) { ID3V2URLFrame(frameId("WOAS"), NewValue); }
// TIT1 is the content group, a heading above the title such as a larger work that several tracks
// belong to. The genre is in TCON.
QString clsAudioGenie::ID3V2Category() const { return ID3V2TextFrame(frameId("TIT1")); }
void clsAudioGenie::ID3V2Category(const QString& NewValue) { ID3V2TextFrame(frameId("TIT1"), NewValue); }
QString clsAudioGenie::ID3V2CommercialURL() const { return ID3V2URLFrame(frameId("WCOM")); }
void clsAudioGenie::ID3V2CommercialURL(const QString& NewValue) { ID3V2URLFrame(frameId("WCOM"), NewValue); }
QString clsAudioGenie::ID3V2Composer() const { return ID3V2TextFrame(frameId("TCOM")); }
void clsAudioGenie::ID3V2Composer(const QString& NewValue) { ID3V2TextFrame(frameId("TCOM"), NewValue); }
// TSOC, like TSO2, is a widely used addition rather than one of the sort frames ID3v2 itself
// defines, which are TSOA, TSOP and TSOT, so some readers may ignore it.
QString clsAudioGenie::ID3V2ComposerSort() const { return ID3V2TextFrame(frameId("TSOC")); }
void clsAudioGenie::ID3V2ComposerSort(const QString& NewValue) { ID3V2TextFrame(frameId("TSOC"), NewValue); }
QString clsAudioGenie::ID3V2Conductor() const { return ID3V2TextFrame(frameId("TPE3")); }
void clsAudioGenie::ID3V2Conductor(const QString& NewValue) { ID3V2TextFrame(frameId("TPE3"), NewValue); }
// TCON holds the genre, not a MIME type, and is unrelated to the content type of synchronized
// lyrics.
QString clsAudioGenie::ID3V2ContentType() const { return ID3V2TextFrame(frameId("TCON")); }
void clsAudioGenie::ID3V2ContentType(const QString& NewValue) { ID3V2TextFrame(frameId("TCON"), NewValue); }
QString clsAudioGenie::ID3V2Copyright() const { return ID3V2TextFrame(frameId("TCOP")); }
void clsAudioGenie::ID3V2Copyright(const QString& NewValue) { ID3V2TextFrame(frameId("TCOP"), NewValue); }
QString clsAudioGenie::ID3V2CopyrightURL() const { return ID3V2URLFrame(frameId("WCOP")); }
void clsAudioGenie::ID3V2CopyrightURL(const QString& NewValue) { ID3V2URLFrame(frameId("WCOP"), NewValue); }
// TDAT comes from the older ID3v2 format and holds day and month as DDMM, so day 25 of month 12 is
// 2512. The year is not part of it. The newer format uses TDRC instead.
QString clsAudioGenie::ID3V2Date() const { return ID3V2TextFrame(frameId("TDAT")); }
void clsAudioGenie::ID3V2Date(const QString& NewValue) { ID3V2TextFrame(frameId("TDAT"), NewValue); }
QString clsAudioGenie::ID3V2EncodingSettings() const { return ID3V2TextFrame(frameId("TSSE")); }
void clsAudioGenie::ID3V2EncodingSettings(const QString& NewValue) { ID3V2TextFrame(frameId("TSSE"), NewValue); }
// TDEN tells when the audio was encoded, while TDTG further down tells when the tag was written.
QString clsAudioGenie::ID3V2EncodingTime() const { return ID3V2TextFrame(frameId("TDEN")); }
void clsAudioGenie::ID3V2EncodingTime(const QString& NewValue) { ID3V2TextFrame(frameId("TDEN"), NewValue); }
QString clsAudioGenie::ID3V2FileOwner() const { return ID3V2TextFrame(frameId("TOWN")); }
void clsAudioGenie::ID3V2FileOwner(const QString& NewValue) { ID3V2TextFrame(frameId("TOWN"), NewValue); }
QString clsAudioGenie::ID3V2FileType() const { return ID3V2TextFrame(frameId("TFLT")); }
void clsAudioGenie::ID3V2FileType(const QString& NewValue) { ID3V2TextFrame(frameId("TFLT"), NewValue); }
QString clsAudioGenie::ID3V2InetRadioName() const { return ID3V2TextFrame(frameId("TRSN")); }
void clsAudioGenie::ID3V2InetRadioName(const QString& NewValue) { ID3V2TextFrame(frameId("TRSN"), NewValue); }
QString clsAudioGenie::ID3V2InetRadioOwner() const { return ID3V2TextFrame(frameId("TRSO")); }
void clsAudioGenie::ID3V2InetRadioOwner(const QString& NewValue) { ID3V2TextFrame(frameId("TRSO"), NewValue); }
QString clsAudioGenie::ID3V2InitialKey() const { return ID3V2TextFrame(frameId("TKEY")); }
void clsAudioGenie::ID3V2InitialKey(const QString& NewValue) { ID3V2TextFrame(frameId("TKEY"), NewValue); }
QString clsAudioGenie::ID3V2Interpreted() const { return ID3V2TextFrame(frameId("TPE4")); }
void clsAudioGenie::ID3V2Interpreted(const QString& NewValue) { ID3V2TextFrame(frameId("TPE4"), NewValue); }
// TIPL pairs functions such as producer with names inside one text frame. Performers and their
// instruments go into TMCL in the same fashion, so the two lists should not be merged.
QString clsAudioGenie::ID3V2InvolvedPeopleList() const { return ID3V2TextFrame(frameId("TIPL")); }
void clsAudioGenie::ID3V2InvolvedPeopleList(const QString& NewValue) { ID3V2TextFrame(frameId("TIPL"), NewValue); }
QString clsAudioGenie::ID3V2ISRC() const { return ID3V2TextFrame(frameId("TSRC")); }
void clsAudioGenie::ID3V2ISRC(const QString& NewValue) { ID3V2TextFrame(frameId("TSRC"), NewValue); }
QString clsAudioGenie::ID3V2Language() const { return ID3V2TextFrame(frameId("TLAN")); }
void clsAudioGenie::ID3V2Language(const QString& NewValue) { ID3V2TextFrame(frameId("TLAN"), NewValue); }
// TLEN is the duration in milliseconds written as digits, so 215000 means 3 minutes 35 seconds. It
// is a string from the tag, not a measured length.
QString clsAudioGenie::ID3V2Length() const { return ID3V2TextFrame(frameId("TLEN")); }
void clsAudioGenie::ID3V2Length(const QString& NewValue) { ID3V2TextFrame(frameId("TLEN"), NewValue); }
QString clsAudioGenie::ID3V2MediaType() const { return ID3V2TextFrame(frameId("TMED")); }
void clsAudioGenie::ID3V2MediaType(const QString& NewValue) { ID3V2TextFrame(frameId("TMED"), NewValue); }
QString clsAudioGenie::ID3V2Mood() const { return ID3V2TextFrame(frameId("TMOO")); }
void clsAudioGenie::ID3V2Mood(const QString& NewValue) { ID3V2TextFrame(frameId("TMOO"), NewValue); }
QString clsAudioGenie::ID3V2MusicianCreditsList() const { return ID3V2TextFrame(frameId("TMCL")); }
void clsAudioGenie::ID3V2MusicianCreditsList(const QString& NewValue) { ID3V2TextFrame(frameId("TMCL"), NewValue); }
// TPE2 is defined as band or orchestra, but many players show it as the album artist, which makes
// TSO2 its matching sort frame.
QString clsAudioGenie::ID3V2Orchestra() const { return ID3V2TextFrame(frameId("TPE2")); }
void clsAudioGenie::ID3V2Orchestra(const QString& NewValue) { ID3V2TextFrame(frameId("TPE2"), NewValue); }
QString clsAudioGenie::ID3V2OriginalAlbum() const { return ID3V2TextFrame(frameId("TOAL")); }
void clsAudioGenie::ID3V2OriginalAlbum(const QString& NewValue) { ID3V2TextFrame(frameId("TOAL"), NewValue); }
QString clsAudioGenie::ID3V2OriginalArtist() const { return ID3V2TextFrame(frameId("TOPE")); }
void clsAudioGenie::ID3V2OriginalArtist(const QString& NewValue) { ID3V2TextFrame(frameId("TOPE"), NewValue); }
QString clsAudioGenie::ID3V2OriginalFilename() const { return ID3V2TextFrame(frameId("TOFN")); }
void clsAudioGenie::ID3V2OriginalFilename(const QString& NewValue) { ID3V2TextFrame(frameId("TOFN"), NewValue); }
// TORY is the older form, a four-digit year. TDOR, the next property, is its successor and can
// hold a full timestamp.
QString clsAudioGenie::ID3V2OriginalReleaseYear() const { return ID3V2TextFrame(frameId("TORY")); }
void clsAudioGenie::ID3V2OriginalReleaseYear(const QString& NewValue) { ID3V2TextFrame(frameId("TORY"), NewValue); }
QString clsAudioGenie::ID3V2OriginalReleaseTime() const { return ID3V2TextFrame(frameId("TDOR")); }
void clsAudioGenie::ID3V2OriginalReleaseTime(const QString& NewValue) { ID3V2TextFrame(frameId("TDOR"), NewValue); }
QString clsAudioGenie::ID3V2OriginalTextwriter() const { return ID3V2TextFrame(frameId("TOLY")); }
void clsAudioGenie::ID3V2OriginalTextwriter(const QString& NewValue) { ID3V2TextFrame(frameId("TOLY"), NewValue); }
// The value may carry a total after a slash: 1/2 is the first of two discs. It is passed as one
// string and not split here.
QString clsAudioGenie::ID3V2PartofSet() const { return ID3V2TextFrame(frameId("TPOS")); }
void clsAudioGenie::ID3V2PartofSet(const QString& NewValue) { ID3V2TextFrame(frameId("TPOS"), NewValue); }
QString clsAudioGenie::ID3V2PaymentURL() const { return ID3V2URLFrame(frameId("WPAY")); }
void clsAudioGenie::ID3V2PaymentURL(const QString& NewValue) { ID3V2URLFrame(frameId("WPAY"), NewValue); }
QString clsAudioGenie::ID3V2PlaylistDelay() const { return ID3V2TextFrame(frameId("TDLY")); }
void clsAudioGenie::ID3V2PlaylistDelay(const QString& NewValue) { ID3V2TextFrame(frameId("TDLY"), NewValue); }
QString clsAudioGenie::ID3V2ProducedNotice() const { return ID3V2TextFrame(frameId("TPRO")); }
void clsAudioGenie::ID3V2ProducedNotice(const QString& NewValue) { ID3V2TextFrame(frameId("TPRO"), NewValue); }
QString clsAudioGenie::ID3V2Publisher() const { return ID3V2TextFrame(frameId("TPUB")); }
void clsAudioGenie::ID3V2Publisher(const QString& NewValue) { ID3V2TextFrame(frameId("TPUB"), NewValue); }
QString clsAudioGenie::ID3V2PublisherURL() const { return ID3V2URLFrame(frameId("WPUB")); }
void clsAudioGenie::ID3V2PublisherURL(const QString& NewValue) { ID3V2URLFrame(frameId("WPUB"), NewValue); }
QString clsAudioGenie::ID3V2RadiostationURL() const { return ID3V2URLFrame(frameId("WORS")); }
void clsAudioGenie::ID3V2RadiostationURL(const QString& NewValue) { ID3V2URLFrame(frameId("WORS"), NewValue); }
// TRDA is the older format's free text for recording dates, kept beside TDAT and TIME. TDRC took
// over from these frames.
QString clsAudioGenie::ID3V2RecordingDate() const { return ID3V2TextFrame(frameId("TRDA")); }
void clsAudioGenie::ID3V2RecordingDate(const QString& NewValue) { ID3V2TextFrame(frameId("TRDA"), NewValue); }
// A timestamp in the newer format may stop early, from yyyy alone up to yyyy-MM-ddTHH:mm:ss, so
// code that parses the string has to accept different lengths.
QString clsAudioGenie::ID3V2RecordingTime() const { return ID3V2TextFrame(frameId("TDRC")); }
void clsAudioGenie::ID3V2RecordingTime(const QString& NewValue) { ID3V2TextFrame(frameId("TDRC"), NewValue); }
QString clsAudioGenie::ID3V2ReleaseTime() const { return ID3V2TextFrame(frameId("TDRL")); }
void clsAudioGenie::ID3V2ReleaseTime(const QString& NewValue) { ID3V2TextFrame(frameId("TDRL"), NewValue); }
// TSIZ is a size recorded as text inside the tag. ID3V2GetSize is a separate library query that
// returns a number.
QString clsAudioGenie::ID3V2Size() const { return ID3V2TextFrame(frameId("TSIZ")); }
void clsAudioGenie::ID3V2Size(const QString& NewValue) { ID3V2TextFrame(frameId("TSIZ"), NewValue); }
QString clsAudioGenie::ID3V2Subtitle() const { return ID3V2TextFrame(frameId("TIT3")); }
void clsAudioGenie::ID3V2Subtitle(const QString& NewValue) { ID3V2TextFrame(frameId("TIT3"), NewValue); }
QString clsAudioGenie::ID3V2SubtitleSet() const { return ID3V2TextFrame(frameId("TSST")); }
void clsAudioGenie::ID3V2SubtitleSet(const QString& NewValue) { ID3V2TextFrame(frameId("TSST"), NewValue); }
QString clsAudioGenie::ID3V2TaggingTime() const { return ID3V2TextFrame(frameId("TDTG")); }
void clsAudioGenie::ID3V2TaggingTime(const QString& NewValue) { ID3V2TextFrame(frameId("TDTG"), NewValue); }
// TEXT is the literal id of the lyricist frame, not a placeholder for some text frame.
QString clsAudioGenie::ID3V2TextWriter() const { return ID3V2TextFrame(frameId("TEXT")); }
void clsAudioGenie::ID3V2TextWriter(const QString& NewValue) { ID3V2TextFrame(frameId("TEXT"), NewValue); }
// TIME is the recording's time of day as HHMM, so half past nine in the morning is 0930. The
// duration is in TLEN.
QString clsAudioGenie::ID3V2Time() const { return ID3V2TextFrame(frameId("TIME")); }
void clsAudioGenie::ID3V2Time(const QString& NewValue) { ID3V2TextFrame(frameId("TIME"), NewValue); }
QString clsAudioGenie::ID3V2TitleSort() const { return ID3V2TextFrame(frameId("TSOT")); }
void clsAudioGenie::ID3V2TitleSort(const QString& NewValue) { ID3V2TextFrame(frameId("TSOT"), NewValue); }

// This generic form takes the numeric frame id, so it also serves link frames without a property
// of their own. WXXX has separate methods, because its links carry a description too.
QString clsAudioGenie::ID3V2URLFrame(qint32 frameID) const { return pt::ID3V2GetURLFrameW(*s_, frameID); }
// Returns nothing, so a caller who wants to know what was stored has to read the frame back.
void clsAudioGenie::ID3V2URLFrame(qint32 frameID, const QString& textString)
{
    pt::ID3V2SetURLFrameW(*s_, frameID, textString);
}

// This count is a number, not text, so it bypasses ID3V2TextFrame. The popularimeter counter is a
// different value, held in each POPM frame.
qint32 clsAudioGenie::ID3V2PlayCounter() const { return pt::ID3V2GetPlayCounterW(*s_); }
// Takes the new count rather than an increment, so adding one play means reading the counter first
// and writing that value plus one.
void clsAudioGenie::ID3V2PlayCounter(qint32 Counter) { pt::ID3V2SetPlayCounterW(*s_, Counter); }

} // namespace sonavi
