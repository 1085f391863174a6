#include "platform/tags/id3v2_dates.h"

#include "platform/tags/id3v2_flagged.h"
#include "platform/tags/tagtext.h"

#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>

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

} // namespace

Id3v2FrameFactory* Id3v2FrameFactory::instance()
{
    static Id3v2FrameFactory factory;
    return &factory;
}

bool Id3v2FrameFactory::updateFrame(HeaderPointer header) const
{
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
        // "yyyy-MM-ddTHH:mm": TDAT is ddMM, TIME HHmm.
        if (!stamp.isEmpty() && tag.frameList("TYER").isEmpty())
            setFrameText(tag, "TYER", stamp.left(4));
        const QString date = stamp.mid(8, 2) + stamp.mid(5, 2);
        if (stamp.size() >= 10 && date.size() == 4 && isDigits(date) && tag.frameList("TDAT").isEmpty())
            setFrameText(tag, "TDAT", date);
        const QString time = stamp.mid(11, 2) + stamp.mid(14, 2);
        if (stamp.size() >= 16 && time.size() == 4 && isDigits(time) && tag.frameList("TIME").isEmpty())
            setFrameText(tag, "TIME", time);
        if (!originalStamp.isEmpty() && tag.frameList("TORY").isEmpty())
            setFrameText(tag, "TORY", originalStamp.left(4));
        removeConverted(tag, "TDRC");
        removeConverted(tag, "TDOR");
        return;
    }
    // The year written last, kept in TYER, takes the place of the stamp's year; its date and time stay.
    const QString fullStamp = frameText(tag, "TDRC");
    const QString fullOriginalStamp = frameText(tag, "TDOR");
    const QString year = sourceText(tag, "TYER");
    if (!year.isEmpty())
        setFrameText(tag, "TDRC", year + (fullStamp.size() > 4 && fullStamp.at(4) == u'-' ? fullStamp.mid(4) : QString()));
    const QString originalYear = sourceText(tag, "TORY");
    if (!originalYear.isEmpty())
        setFrameText(tag, "TDOR", originalYear
                                      + (fullOriginalStamp.size() > 4 && fullOriginalStamp.at(4) == u'-'
                                             ? fullOriginalStamp.mid(4)
                                             : QString()));
    removeConverted(tag, "TYER");
    removeConverted(tag, "TORY");
}

std::vector<QByteArray> dateFramesSetBy(const QByteArray& id, int version)
{
    if (version == 4)
        return id == "TYER" ? std::vector<QByteArray> {"TDRC", "TRDC"} : id == "TORY" ? std::vector<QByteArray> {"TDOR"}
                                                                                       : std::vector<QByteArray> {};
    return {};
}

QStringList id3v2DateValues(const TagLib::ID3v2::Tag& tag)
{
    const QString stamp = frameText(tag, "TDRC");
    QString date = frameText(tag, "TDAT");
    if (date.isEmpty() && stamp.size() >= 10)
        date = stamp.mid(8, 2) + stamp.mid(5, 2);
    QString time = frameText(tag, "TIME");
    if (time.isEmpty() && stamp.size() >= 16)
        time = stamp.mid(11, 2) + stamp.mid(14, 2);
    return {QStringLiteral("year ") + id3v2Year(tag, false), QStringLiteral("date ") + date,
            QStringLiteral("time ") + time, QStringLiteral("original year ") + id3v2Year(tag, true)};
}

bool isDateFrame(const TagLib::ByteVector& id)
{
    for (const char* date : {"TYER", "TDAT", "TIME", "TDRC", "TORY", "TDOR"})
        if (id == date)
            return true;
    return false;
}

} // namespace sonavi::platform::tags
