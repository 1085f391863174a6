// The ID3V2 text-frame properties of the binding. Named text-frame properties and the year go through the
// generic ID3V2TextFrame with their frame id; ID3V2Genre calls the library itself.
//
// A value set to what was read for it is no edit: its frame stays as the file holds it. Written, a frame of
// several values would become the one text they read as, and a frame the library can only read would be made
// anew.
#include "tags/clsAudioGenie.h"

#include "platform/tags/frameid.h"
#include "platform/tags/id3v2_textframes.h"

namespace sonavi {

namespace pt = platform::tags;
using pt::frameId;

QString clsAudioGenie::ID3V2Album() const { return ID3V2TextFrame(frameId("TALB")); }
void clsAudioGenie::ID3V2Album(const QString& NewValue) { ID3V2TextFrame(frameId("TALB"), NewValue); }
QString clsAudioGenie::ID3V2Artist() const { return ID3V2TextFrame(frameId("TPE1")); }
void clsAudioGenie::ID3V2Artist(const QString& NewValue) { ID3V2TextFrame(frameId("TPE1"), NewValue); }
QString clsAudioGenie::ID3V2BeatsPerMinute() const { return ID3V2TextFrame(frameId("TBPM")); }
void clsAudioGenie::ID3V2BeatsPerMinute(const QString& NewValue) { ID3V2TextFrame(frameId("TBPM"), NewValue); }
QString clsAudioGenie::ID3V2Encoder() const { return ID3V2TextFrame(frameId("TENC")); }
void clsAudioGenie::ID3V2Encoder(const QString& NewValue) { ID3V2TextFrame(frameId("TENC"), NewValue); }
QString clsAudioGenie::ID3V2Genre() const { return pt::ID3V2GetGenreW(*s_); }
void clsAudioGenie::ID3V2Genre(const QString& textString)
{
    if (textString != ID3V2Genre())
        pt::ID3V2SetGenreW(*s_, textString);
}
QString clsAudioGenie::ID3V2Title() const { return ID3V2TextFrame(frameId("TIT2")); }
void clsAudioGenie::ID3V2Title(const QString& NewValue) { ID3V2TextFrame(frameId("TIT2"), NewValue); }
QString clsAudioGenie::ID3V2Track() const { return ID3V2TextFrame(frameId("TRCK")); }
void clsAudioGenie::ID3V2Track(const QString& NewValue) { ID3V2TextFrame(frameId("TRCK"), NewValue); }

QString clsAudioGenie::ID3V2TextFrame(qint32 frameID) const { return pt::ID3V2GetTextFrameW(*s_, frameID); }
void clsAudioGenie::ID3V2TextFrame(qint32 frameID, const QString& textString)
{
    if (textString == ID3V2TextFrame(frameID))
        return;
    pt::ID3V2SetTextFrameW(*s_, frameID, textString);
}

QString clsAudioGenie::ID3V2Year() const { return ID3V2TextFrame(frameId("TYER")); }
void clsAudioGenie::ID3V2Year(const QString& NewValue) { ID3V2TextFrame(frameId("TYER"), NewValue); }

} // namespace sonavi
