#include "platform/tags/id3v2_dates.h"

#include "platform/tags/id3v2_flagged.h"
#include "platform/tags/tagtext.h"

#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <type_traits>
#include <utility>

namespace sonavi::platform::tags {

namespace {

QString frameText(const TagLib::ID3v2::Tag& tag, const char* id)
{
    const TagLib::ID3v2::FrameList& frames = tag.frameList(id);
    return frames.isEmpty() ? QString() : fromTagString(frames.front()->toString());
}

// The text of a frame that is to be converted: one the save keeps as the file held it is no source.
QString sourceText(const TagLib::ID3v2::Tag& tag, const char* id)
{
    for (const TagLib::ID3v2::Frame* frame : tag.frameList(id))
        if (!isKeptFrame(*frame))
            return fromTagString(frame->toString());
    return {};
}

// The frames of the other version go, but for those kept as the file held them.
void removeConverted(TagLib::ID3v2::Tag& tag, const char* id)
{
    const TagLib::ID3v2::FrameList frames = tag.frameList(id);
    for (TagLib::ID3v2::Frame* frame : frames)
        if (!isKeptFrame(*frame))
            tag.removeFrame(frame);
}

void setFrameText(TagLib::ID3v2::Tag& tag, const char* id, const QString& text)
{
    tag.removeFrames(id);
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(TagLib::ByteVector(id, 4), TagLib::String::Latin1);
    frame->setText(toTagString(text));
    tag.addFrame(frame);
}

bool isDigits(const QString& text) { return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }); }

// Of a time stamp "yyyy-MM-ddTHH:mm", what a 2.3 tag holds in TDAT (ddMM) and in TIME (HHmm); empty where the
// stamp has none.
QString stampDate(const QString& stamp)
{
    const QString date = stamp.mid(8, 2) + stamp.mid(5, 2);
    return stamp.size() >= 10 && date.size() == 4 && isDigits(date) ? date : QString();
}

QString stampTime(const QString& stamp)
{
    const QString time = stamp.mid(11, 2) + stamp.mid(14, 2);
    return stamp.size() >= 16 && time.size() == 4 && isDigits(time) ? time : QString();
}

bool isFourDigits(const QString& text) { return text.size() == 4 && isDigits(text); }

// A stamp's first value takes the year; its date and time stay, and so do its other values. Where the
// stamp has no date, one of a 2.3 tag (ddMM, HHmm) takes its place. Nothing else of the frame changes; a
// second frame of the stamp, with the old year, goes.
void setStampYear(TagLib::ID3v2::Tag& tag, const char* id, const QString& year, const QString& ddMM = {},
                  const QString& hhmm = {})
{
    const TagLib::ID3v2::FrameList frames = tag.frameList(id);
    for (auto it = frames.begin(); it != frames.end(); ++it)
        if (it != frames.begin())
            tag.removeFrame(*it);
    auto* stamp = frames.isEmpty() ? nullptr : dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frames.front());
    TagLib::StringList values = stamp ? stamp->fieldList() : TagLib::StringList(toTagString(frameText(tag, id)));
    if (values.isEmpty())
        values.append(TagLib::String());
    const QString first = fromTagString(values.front());
    QString dateAndTime = first.size() > 4 && first.at(4) == u'-' ? first.mid(4) : QString();
    if (dateAndTime.isEmpty() && isFourDigits(ddMM))
        dateAndTime = u'-' + ddMM.mid(2, 2) + u'-' + ddMM.left(2);
    if (dateAndTime.size() == 6 && isFourDigits(hhmm))
        dateAndTime += u'T' + hhmm.left(2) + u':' + hhmm.mid(2, 2);
    values.front() = toTagString(year + dateAndTime);
    if (stamp) {
        stamp->setText(values);
        return;
    }
    setFrameText(tag, id, year + dateAndTime);
}

} // namespace

Id3v2FrameFactory* Id3v2FrameFactory::instance()
{
    static Id3v2FrameFactory factory;
    return &factory;
}

TagLib::ByteVector Id3v2FrameFactory::laterFrameId(const TagLib::ByteVector& id)
{
    // TagLib reads a picture under its own class, not through an id it converts.
    if (id == "PIC")
        return "APIC";
    std::remove_pointer_t<HeaderPointer> header(id + TagLib::ByteVector(3, '\0'), 2u);
    if (id.size() != 3 || !instance()->updateFrame(&header) || header.frameID().size() != 4)
        return {};
    return header.frameID();
}

bool Id3v2FrameFactory::updateFrame(HeaderPointer header) const
{
    if (header->version() == 2) {
        // TagLib's own table also takes TOA (original artist) for 2.3's original album and TXT (lyricist) for
        // its original lyricist.
        static const char* const kKept[][2] = {{"TYE", "TYER"}, {"TDA", "TDAT"}, {"TIM", "TIME"}, {"TRD", "TRDA"},
                                               {"TOR", "TORY"}, {"TSI", "TSIZ"}, {"RVA", "RVAD"}, {"EQU", "EQUA"},
                                               {"TOA", "TOPE"}, {"TXT", "TEXT"}};
        for (const auto& [old, now] : kKept)
            if (header->frameID() == old) {
                header->setFrameID(now);
                return true;
            }
    }
    if (header->version() == 3) {
        const TagLib::ByteVector id = header->frameID();
        for (const char* kept : {"TYER", "TORY", "TDAT", "TIME", "TRDA", "TSIZ"})
            if (id == kept)
                return true;
    }
    return FrameFactory::updateFrame(header);
}

QString id3v2Year(const TagLib::ID3v2::Tag& tag, bool original)
{
    const QString year = frameText(tag, original ? "TORY" : "TYER");
    return year.isEmpty() ? frameText(tag, original ? "TDOR" : "TDRC").left(4) : year;
}

void fitYearsToVersion(TagLib::ID3v2::Tag& tag, int version)
{
    const QString stamp = sourceText(tag, "TDRC");
    const QString originalStamp = sourceText(tag, "TDOR");
    if (version == 3) {
        if (!stamp.isEmpty() && tag.frameList("TYER").isEmpty())
            setFrameText(tag, "TYER", stamp.left(4));
        if (!stampDate(stamp).isEmpty() && tag.frameList("TDAT").isEmpty())
            setFrameText(tag, "TDAT", stampDate(stamp));
        if (!stampTime(stamp).isEmpty() && tag.frameList("TIME").isEmpty())
            setFrameText(tag, "TIME", stampTime(stamp));
        if (!originalStamp.isEmpty() && tag.frameList("TORY").isEmpty())
            setFrameText(tag, "TORY", originalStamp.left(4));
        removeConverted(tag, "TDRC");
        removeConverted(tag, "TDOR");
        return;
    }
    // The year written last, kept in TYER, takes the place of the stamp's year; its date and time stay, or
    // come from TDAT and TIME beside the year.
    const QString year = sourceText(tag, "TYER");
    if (!year.isEmpty()) {
        setStampYear(tag, "TDRC", year, sourceText(tag, "TDAT"), sourceText(tag, "TIME"));
        removeConverted(tag, "TDAT");
        removeConverted(tag, "TIME");
    }
    const QString originalYear = sourceText(tag, "TORY");
    if (!originalYear.isEmpty())
        setStampYear(tag, "TDOR", originalYear);
    removeConverted(tag, "TYER");
    removeConverted(tag, "TORY");
}

void putYearIntoDates(TagLib::ID3v2::Tag& tag, bool original, const QString& text)
{
    const char* stampId = original ? "TDOR" : "TDRC";
    if (text != id3v2Year(tag, original)) {
        // TRDA names the old date in words. A text that is no year, or none, leaves month, day and time no
        // year: the whole date goes, every value of the stamp with it.
        std::vector<const char*> gone;
        if (!original)
            gone.push_back("TRDA");
        if (!isFourDigits(text)) {
            gone.push_back(stampId);
            if (!original)
                gone.insert(gone.end(), {"TDAT", "TIME"});
        }
        for (const char* id : gone)
            tag.removeFrames(id);
    }
    if (isFourDigits(text) && tag.header()->majorVersion() == 3 && !tag.frameList(stampId).isEmpty())
        setStampYear(tag, stampId, text);
}

std::vector<QByteArray> dateFramesSetBy(const QByteArray& id, const QString& text, int version)
{
    std::vector<QByteArray> set;
    if (version == 4 && id == "TYER")
        set = {"TDRC", "TRDC", "TDAT", "TIME"};
    else if (version == 4 && id == "TORY")
        set = {"TDOR"};
    else if (version == 3 && id == "TDOR")
        set = {"TORY"};
    else if (version == 3 && id == "TDRC") {
        set = {"TYER"};
        if (!stampDate(text).isEmpty())
            set.push_back("TDAT");
        if (!stampTime(text).isEmpty())
            set.push_back("TIME");
    }
    return set;
}

QStringList id3v2DateValues(const TagLib::ID3v2::Tag& tag)
{
    // A 2.3 tag holds time stamps only as edits, which its save turns into its years, date and time: they
    // count before those. In a 2.4 tag a year is the edit, which its save puts into the stamp.
    const bool stampsFirst = tag.header()->majorVersion() == 3;
    const auto either = [stampsFirst](QString own, QString fromStamp) {
        if (stampsFirst)
            std::swap(own, fromStamp);
        return own.isEmpty() ? fromStamp : own;
    };
    const QString stamp = frameText(tag, "TDRC");
    return {QStringLiteral("year ") + either(frameText(tag, "TYER"), stamp.left(4)),
            QStringLiteral("date ") + either(frameText(tag, "TDAT"), stampDate(stamp)),
            QStringLiteral("time ") + either(frameText(tag, "TIME"), stampTime(stamp)),
            QStringLiteral("original year ") + either(frameText(tag, "TORY"), frameText(tag, "TDOR").left(4))};
}

bool isDateFrame(const TagLib::ByteVector& id)
{
    for (const char* date : {"TYER", "TDAT", "TIME", "TDRC", "TORY", "TDOR"})
        if (id == date)
            return true;
    return false;
}

} // namespace sonavi::platform::tags
