// The WAV INFO members of the binding.
#include "tags/clsAudioGenie.h"

#include "platform/tags/frameid.h"
#include "platform/tags/riffinfo.h"

namespace sonavi {

namespace pt = platform::tags;

// Reads and writes the text chunks of a WAV INFO list and reports values from the WAV format
// header. The two WAVTextFrame() overloads are the common path: nearly all named fields turn a
// four-character chunk id into a number with frameId() and call them, and they alone pass it on to
// the library with *s_. The display text and the header queries call the library directly. A new
// INFO field therefore needs only an id, used identically in its getter and setter.
QString clsAudioGenie::WAVTextFrame(qint32 frameID) const { return pt::WAVGetTextFrameW(*s_, frameID); }
// Writing is told apart from reading by the second argument alone. This overload is not const, so
// the const getters below can reach only the reading one.
void clsAudioGenie::WAVTextFrame(qint32 frameID, const QString& textString)
{
    pt::WAVSetTextFrameW(*s_, frameID, textString);
}

// Pattern for the fields that follow: reading this gives the same text as WAVTextFrame() called
// with frameId("IARL"), because both end in the same library call.
QString clsAudioGenie::WAVArchivalLocation() const { return WAVTextFrame(pt::frameId("IARL")); }
void clsAudioGenie::WAVArchivalLocation(const QString& textString) { WAVTextFrame(pt::frameId("IARL"), textString); }
QString clsAudioGenie::WAVArtist() const { return WAVTextFrame(pt::frameId("IART")); }
void clsAudioGenie::WAVArtist(const QString& textString) { WAVTextFrame(pt::frameId("IART"), textString); }
QString clsAudioGenie::WAVComissioned() const { return WAVTextFrame(pt::frameId("ICMS")); }
void clsAudioGenie::WAVComissioned(const QString& textString) { WAVTextFrame(pt::frameId("ICMS"), textString); }
QString clsAudioGenie::WAVComment() const { return WAVTextFrame(pt::frameId("ICMT")); }
void clsAudioGenie::WAVComment(const QString& textString) { WAVTextFrame(pt::frameId("ICMT"), textString); }
QString clsAudioGenie::WAVCopyright() const { return WAVTextFrame(pt::frameId("ICOP")); }
void clsAudioGenie::WAVCopyright(const QString& textString) { WAVTextFrame(pt::frameId("ICOP"), textString); }
QString clsAudioGenie::WAVCreationDate() const { return WAVTextFrame(pt::frameId("ICRD")); }
void clsAudioGenie::WAVCreationDate(const QString& textString) { WAVTextFrame(pt::frameId("ICRD"), textString); }
QString clsAudioGenie::WAVCropped() const { return WAVTextFrame(pt::frameId("ICRP")); }
void clsAudioGenie::WAVCropped(const QString& textString) { WAVTextFrame(pt::frameId("ICRP"), textString); }
QString clsAudioGenie::WAVDimension() const { return WAVTextFrame(pt::frameId("IDIM")); }
void clsAudioGenie::WAVDimension(const QString& textString) { WAVTextFrame(pt::frameId("IDIM"), textString); }
// Display text does not go through WAVTextFrame(); it has its own library calls and no chunk id
// here, so a change to the common path does not affect it.
QString clsAudioGenie::WAVDisplayText() const { return pt::WAVGetDisplayTextW(*s_); }
void clsAudioGenie::WAVDisplayText(const QString& textString) { pt::WAVSetDisplayTextW(*s_, textString); }
// Resolution is exchanged as text like the other INFO fields, so a caller that needs a number has
// to convert it.
QString clsAudioGenie::WAVDotsPerInch() const { return WAVTextFrame(pt::frameId("IDPI")); }
void clsAudioGenie::WAVDotsPerInch(const QString& textString) { WAVTextFrame(pt::frameId("IDPI"), textString); }
QString clsAudioGenie::WAVEngineer() const { return WAVTextFrame(pt::frameId("IENG")); }
void clsAudioGenie::WAVEngineer(const QString& textString) { WAVTextFrame(pt::frameId("IENG"), textString); }
QString clsAudioGenie::WAVGenre() const { return WAVTextFrame(pt::frameId("IGNR")); }
void clsAudioGenie::WAVGenre(const QString& textString) { WAVTextFrame(pt::frameId("IGNR"), textString); }
QString clsAudioGenie::WAVKeywords() const { return WAVTextFrame(pt::frameId("IKEY")); }
void clsAudioGenie::WAVKeywords(const QString& textString) { WAVTextFrame(pt::frameId("IKEY"), textString); }
QString clsAudioGenie::WAVLightness() const { return WAVTextFrame(pt::frameId("ILGT")); }
void clsAudioGenie::WAVLightness(const QString& textString) { WAVTextFrame(pt::frameId("ILGT"), textString); }
QString clsAudioGenie::WAVMedium() const { return WAVTextFrame(pt::frameId("IMED")); }
void clsAudioGenie::WAVMedium(const QString& textString) { WAVTextFrame(pt::frameId("IMED"), textString); }
QString clsAudioGenie::WAVName() const { return WAVTextFrame(pt::frameId("INAM")); }
void clsAudioGenie::WAVName(const QString& textString) { WAVTextFrame(pt::frameId("INAM"), textString); }
QString clsAudioGenie::WAVPaletteSetting() const { return WAVTextFrame(pt::frameId("IPLT")); }
void clsAudioGenie::WAVPaletteSetting(const QString& textString) { WAVTextFrame(pt::frameId("IPLT"), textString); }
// INAM above holds the title of the work itself, while IPRD holds the product it belongs to, which
// for music is commonly the album.
QString clsAudioGenie::WAVProduct() const { return WAVTextFrame(pt::frameId("IPRD")); }
void clsAudioGenie::WAVProduct(const QString& textString) { WAVTextFrame(pt::frameId("IPRD"), textString); }
QString clsAudioGenie::WAVSharpness() const { return WAVTextFrame(pt::frameId("ISHP")); }
void clsAudioGenie::WAVSharpness(const QString& textString) { WAVTextFrame(pt::frameId("ISHP"), textString); }
QString clsAudioGenie::WAVSoftware() const { return WAVTextFrame(pt::frameId("ISFT")); }
void clsAudioGenie::WAVSoftware(const QString& textString) { WAVTextFrame(pt::frameId("ISFT"), textString); }
// ISRF and ISRC differ in one letter only: the first is the form of the source material, the
// second its supplier. Swapping them would compile and silently exchange the two fields.
QString clsAudioGenie::WAVSourceForm() const { return WAVTextFrame(pt::frameId("ISRF")); }
void clsAudioGenie::WAVSourceForm(const QString& textString) { WAVTextFrame(pt::frameId("ISRF"), textString); }
// In a WAV INFO list ISRC means the source; it is not the recording code that OGGISRC() and
// WMAISRC() exchange.
QString clsAudioGenie::WAVSource() const { return WAVTextFrame(pt::frameId("ISRC")); }
void clsAudioGenie::WAVSource(const QString& textString) { WAVTextFrame(pt::frameId("ISRC"), textString); }
QString clsAudioGenie::WAVSubject() const { return WAVTextFrame(pt::frameId("ISBJ")); }
void clsAudioGenie::WAVSubject(const QString& textString) { WAVTextFrame(pt::frameId("ISBJ"), textString); }
QString clsAudioGenie::WAVTechnician() const { return WAVTextFrame(pt::frameId("ITCH")); }
void clsAudioGenie::WAVTechnician(const QString& textString) { WAVTextFrame(pt::frameId("ITCH"), textString); }
QString clsAudioGenie::WAVTrack() const { return WAVTextFrame(pt::frameId("ITRK")); }
void clsAudioGenie::WAVTrack(const QString& textString) { WAVTextFrame(pt::frameId("ITRK"), textString); }

// The header values are related in plain PCM: 2 channels of 16 bits give a block align of 4 bytes,
// and at 44100 samples a second that makes 176400 bytes per second.
qint32 clsAudioGenie::WAVGetBitsPerSample() { return pt::WAVGetBitsPerSampleW(*s_); }
qint32 clsAudioGenie::WAVGetBlockAlign() { return pt::WAVGetBlockAlignW(*s_); }
qint32 clsAudioGenie::WAVGetBytesPerSecond() { return pt::WAVGetBytesPerSecondW(*s_); }
qint32 clsAudioGenie::WAVGetChannels() { return pt::WAVGetChannelsW(*s_); }
// The format code is a 16-bit field but comes back as a signed qint16, so codes above 32767 appear
// negative: 0xFFFE reads as -2. WAVGetFormat() gives the format as text instead.
qint16 clsAudioGenie::WAVGetFormatID() { return pt::WAVGetFormatIDW(*s_); }
QString clsAudioGenie::WAVGetFormat() { return pt::WAVGetFormatW(*s_); }
qint32 clsAudioGenie::WAVGetHeaderSize() { return pt::WAVGetHeaderSizeW(*s_); }
// Saves with no file name beyond what the library finds through *s_; the next member names the
// file. Both return a result, which the void field setters cannot do.
qint16 clsAudioGenie::WAVSaveChanges() { return pt::WAVSaveChangesW(*s_); }
qint16 clsAudioGenie::WAVSaveChangesToFile(const QString& Filename) { return pt::WAVSaveChangesToFileW(*s_, Filename); }
// The ids come back joined in one string, whereas WAVTextFrame() expects a single id as a number,
// so a caller has to cut out one id and convert it first.
QString clsAudioGenie::WAVGetInfoChunkIDs() { return pt::WAVGetInfoChunkIDsW(*s_); }

} // namespace sonavi
