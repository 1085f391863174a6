#pragma once
// The year, date and time of a recording and the original release year as ID3v2 holds them: version 2.3 in
// TYER, TDAT, TIME and TORY, version 2.4 in the time stamps TDRC and TDOR. Each member reads and writes a
// frame of its own; only a year read falls back from one form to the other, and a save puts the years into
// the form of the version it writes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <taglib/id3v2framefactory.h>
#include <vector>

namespace TagLib::ID3v2 { class Tag; }

namespace sonavi::platform::tags {

// TagLib would rename TYER and TORY of a 2.3 tag on reading and drop TDAT, TIME, TRDA and TSIZ on the next
// save; this factory keeps each as the text frame it is. A 2.2 tag's TYE, TDA, TIM, TRD, TOR and TSI, which
// TagLib would make 2.4's stamps or drop, become those frames too, and its RVA and EQU 2.3's RVAD and EQUA of
// the same fields: the tag is saved as 2.3 with its date. TOA and TXT get the ids 2.3 gives them, not TagLib's.
template <class>
struct FirstParameter;
template <class R, class C, class P>
struct FirstParameter<R (C::*)(P) const> {
    using type = P;
};

class Id3v2FrameFactory : public TagLib::ID3v2::FrameFactory {
public:
    static Id3v2FrameFactory* instance();
    // The id of a 2.2 tag's frame in the tag this factory reads (PIC: APIC, TYE: TYER); empty for a frame no
    // later version knows.
    static TagLib::ByteVector laterFrameId(const TagLib::ByteVector& id);

protected:
    // TagLib's frame header type, whose name only its own classes may use.
    using HeaderPointer = FirstParameter<decltype(&Id3v2FrameFactory::updateFrame)>::type;
    bool updateFrame(HeaderPointer header) const override;
};

// TYER (original: TORY), else the year of TDRC (TDOR).
QString id3v2Year(const TagLib::ID3v2::Tag& tag, bool original);

// Before a save as version 3 or 4: a 2.3 tag gets TYER, TDAT, TIME and TORY from the time stamps where it
// lacks them, a 2.4 tag gets the years of TYER and TORY into its time stamps (with TDAT and TIME where the
// stamp has no date); the frames of the other version go.
void fitYearsToVersion(TagLib::ID3v2::Tag& tag, int version);

// A year written into TYER (original: TORY) goes as well into the time stamp TDRC (TDOR) that a 2.3 tag holds (a
// tagger's 2.4 frame, saved as 2.3 unconverted): the save writes 2.3's year, date and time from it, so the tag
// keeps one date. The parts of the old date go with a year that changes: TRDA, and where the text is no year
// (or none) the stamp, TDAT and TIME. A 2.4 tag's stamp takes the year at the save.
void putYearIntoDates(TagLib::ID3v2::Tag& tag, bool original, const QString& text);

// The frames of a version 2.<version> tag that a save sets from an edit of the frame id to text (a 2.4 tag's
// time stamp from a year, a 2.3 tag's year, date and time from a time stamp), none where it sets only that frame.
std::vector<QByteArray> dateFramesSetBy(const QByteArray& id, const QString& text, int version);

// The years, date and time as a save check compares them, whichever form holds them; true for the frames
// they stand for.
QStringList id3v2DateValues(const TagLib::ID3v2::Tag& tag);
bool isDateFrame(const TagLib::ByteVector& id);

} // namespace sonavi::platform::tags
