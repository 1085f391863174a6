#include "platform/tags/savecheck.h"

#include "platform/tags/id3v2_dates.h"
#include "platform/tags/id3v2_textprops.h"
#include "platform/tags/riffinfo.h"
#include "platform/tags/tagfile.h"
#include "platform/tags/tagtext.h"


#include <QFile>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>
#include <vector>

namespace sonavi::platform::tags {

namespace {

// TagLib keeps a frame's header flags to itself; a member pointer taken through a derived class reads them.
class FrameFlags : public TagLib::ID3v2::Frame {
public:
    static bool encrypted(const TagLib::ID3v2::Frame& frame) { return headerOf(frame)->encryption(); }
    // Compressed or "discard when the tag is altered".
    static bool rewritten(const TagLib::ID3v2::Frame& frame)
    {
        return headerOf(frame)->compression() || headerOf(frame)->tagAlterPreservation();
    }
    // The text encoding as the frame holds it, the first byte of its fields. TagLib keeps it in an enum that
    // can't hold every byte a file gives: it is taken from the rendered frame, never through the enum.
    static int encodingByte(const TagLib::ID3v2::Frame& frame)
    {
        const TagLib::ByteVector bytes = frame.render(); // sets the frame size to that of the fields
        const unsigned int fields = headerOf(frame)->frameSize();
        return fields > 0 && fields <= bytes.size() ? quint8(bytes[bytes.size() - fields]) : 0;
    }

private:
    static Header* headerOf(const TagLib::ID3v2::Frame& frame)
    {
        const auto header = &FrameFlags::header;
        return (frame.*header)();
    }
};

template <class FrameType>
bool setKnownEncoding(TagLib::ID3v2::Frame* frame)
{
    auto* typed = dynamic_cast<FrameType*>(frame);
    if (!typed)
        return false;
    // Latin-1, UTF-16, UTF-16BE and UTF-8 are the encodings a file may name.
    if (FrameFlags::encodingByte(*frame) > 3)
        typed->setTextEncoding(TagLib::String::UTF16);
    return true;
}

// The same for a picture, whose bytes play no part in it: they are set aside (shared, not copied) while
// the frame is rendered, so that a large picture is not rendered for every edit.
template <>
bool setKnownEncoding<TagLib::ID3v2::AttachedPictureFrame>(TagLib::ID3v2::Frame* frame)
{
    auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
    if (!picture)
        return false;
    const TagLib::ByteVector bytes = picture->picture();
    picture->setPicture(TagLib::ByteVector());
    const int encoding = FrameFlags::encodingByte(*frame);
    picture->setPicture(bytes);
    if (encoding > 3)
        picture->setTextEncoding(TagLib::String::UTF16);
    return true;
}

} // namespace

bool id3v2TagAwayFromStart(const TagFile& file)
{
    if (!file.mpeg() || !file.mpeg()->hasID3v2Tag())
        return false;
    QFile f(file.path());
    return !f.open(QIODevice::ReadOnly) || f.read(3) != "ID3";
}

void prepareId3v2ForSave(TagLib::MPEG::File& file)
{
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    if (!tag)
        return;
    // A plain copy of the pointers: a copy of TagLib's list would share (and at its end free) the tag's own.
    const std::vector<TagLib::ID3v2::Frame*> frames(tag->frameList().begin(), tag->frameList().end());
    for (TagLib::ID3v2::Frame* frame : frames) {
        if (FrameFlags::encrypted(*frame)) {
            tag->removeFrame(frame);
            continue;
        }
        if (FrameFlags::rewritten(*frame)) {
            // TagLib renders the decoded fields under a header without flags: read that back as a new frame.
            TagLib::ID3v2::Frame* fresh =
                Id3v2FrameFactory::instance()->createFrame(frame->render(), tag->header());
            tag->removeFrame(frame);
            if (!fresh)
                continue;
            tag->addFrame(fresh);
            frame = fresh;
        }
        setKnownEncoding<TagLib::ID3v2::TextIdentificationFrame>(frame)
            || setKnownEncoding<TagLib::ID3v2::CommentsFrame>(frame)
            || setKnownEncoding<TagLib::ID3v2::UnsynchronizedLyricsFrame>(frame)
            || setKnownEncoding<TagLib::ID3v2::AttachedPictureFrame>(frame);
    }
}

QStringList tagValues(const TagFile& file)
{
    QStringList values;
    if (TagLib::MPEG::File* mpeg = file.mpeg()) {
        if (const TagLib::ID3v2::Tag* id3v2 = mpeg->ID3v2Tag()) {
            // Years, date and time are compared as read: a save moves them into the form of the version it writes.
            values << id3v2DateValues(*id3v2);
            for (const TagLib::ID3v2::Frame* frame : id3v2->frameList()) {
                if (isDateFrame(frame->frameID()))
                    continue;
                const QString text = id3v2FrameText(*frame);
                QString value = QString::fromLatin1(frame->frameID().data(), int(frame->frameID().size())) + u' ' + text;
                if (const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame))
                    value += u' ' + QString::number(picture->picture().size());
                values << value;
            }
        }
        if (const TagLib::ID3v1::Tag* id3v1 = mpeg->ID3v1Tag()) {
            QStringList texts;
            for (const TagLib::String& text : {id3v1->title(), id3v1->artist(), id3v1->album(), id3v1->genre()})
                // TagLib strips the blanks around an ID3v1 field when it reads one.
                texts << fromTagString(text).trimmed();
            texts << id3v1Comment(*id3v1);
            for (const QString& text : texts)
                values << QStringLiteral("ID3v1 ") + text;
            values << QStringLiteral("ID3v1 %1 %2").arg(id3v1->year()).arg(id3v1->track());
        }
    } else if (TagLib::Vorbis::File* vorbis = file.vorbis()) {
        const TagLib::Ogg::FieldListMap fields = vorbis->tag()->fieldListMap();
        for (const auto& [key, texts] : fields)
            for (const TagLib::String& text : texts)
                values << fromTagString(key) + u'=' + fromTagString(text);
        values << QStringLiteral("pictures %1").arg(vorbis->tag()->pictureList().size());
    } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(&file.file())) {
        // The INFO list as TagLib finds it: it stops at a chunk it cannot read, and a list written behind
        // such a chunk is lost to it (and to other readers).
        for (const auto& [id, text] : wav->InfoTag()->fieldListMap())
            values << QStringLiteral("INFO ") + QString::fromLatin1(id.data(), int(id.size())) + u'=' + fromTagString(text);
        for (const char* id : {"DISP", "cart"}) {
            bool pending = false;
            values << QLatin1String(id) + u' ' + QString::fromLatin1(pendingRiffChunk(file, id, &pending).toHex());
        }
    }
    values.sort();
    return values;
}

} // namespace sonavi::platform::tags
