// The ID3V2 text-frame properties of the binding. Named text-frame properties and the year go through the
// generic ID3V2TextFrame with their frame id; ID3V2Genre calls the library itself.
//
// A value set to what was read for it is no edit: its frame stays as the file holds it. Written, a frame of
// several values would become the one text they read as, and a frame the library can only read would be made
// anew.
#include "tags/clsAudioGenie.h"

#include "platform/tags/frameid.h"
#include "platform/tags/id3v2_textframes.h"

#include <algorithm>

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
    // A 2.3 tag whose date is a time stamp alone (a tagger's 2.4 frame saved as 2.3 unconverted) has its year
    // there: the stamp takes the new year, and the save writes 2.3's year, date and time from it. A year
    // beside the stamp would leave two dates, and readers would each take another.
    const qint32 stamp = frameId("TDRC");
    if (frameID == frameId("TYER") && ID3V2GetVersion() == QLatin1String("2.3")
        && ID3V2GetFrameCount(frameID) == 0 && ID3V2GetFrameCount(stamp) > 0) {
        const bool isYear = textString.size() == 4 && std::all_of(textString.begin(), textString.end(), [](QChar c) {
                                return c >= u'0' && c <= u'9';
                            });
        const QString old = ID3V2TextFrame(stamp);
        const QString dateAndTime = old.size() > 4 && old.at(4) == u'-' ? old.mid(4) : QString();
        // Without a year of its own the stamp goes, its date and time with it.
        pt::ID3V2SetTextFrameW(*s_, stamp, isYear ? textString + dateAndTime : QString());
        if (isYear)
            return;
    }
    pt::ID3V2SetTextFrameW(*s_, frameID, textString);
}

QString clsAudioGenie::ID3V2Year() const { return ID3V2TextFrame(frameId("TYER")); }
void clsAudioGenie::ID3V2Year(const QString& NewValue) { ID3V2TextFrame(frameId("TYER"), NewValue); }

} // namespace sonavi
