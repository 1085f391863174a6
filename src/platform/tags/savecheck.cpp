#include "platform/tags/savecheck.h"

#include "platform/tags/fields.h"
#include "platform/tags/id3v2_dates.h"
#include "platform/tags/id3v2_flagged.h"
#include "platform/tags/id3v2_frameflags.h"
#include "platform/tags/id3v2_textprops.h"
#include "platform/tags/lyrics3tag.h"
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
                // A 2.2 frame that no later version holds (CRM, a link to such a frame) keeps its three
                // letters: no save writes it.
                if (isDateFrame(frame->frameID()) || frame->frameID().size() != 4)
                    continue;
                const QByteArray kept = keptFrameValue(*frame);
                const QString text = kept.isEmpty() ? id3v2FrameText(*frame) : QString::fromLatin1(kept.toHex());
                QString value = QString::fromLatin1(frame->frameID().data(), int(frame->frameID().size())) + u' ' + text;
                if (const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame))
                    value += u' ' + QString::number(picture->picture().size());
                values << value;
            }
        }
        // A Lyrics3 tag written where no reader finds it reads back empty.
        const Lyrics3Tag& lyrics3 = file.lyrics3();
        for (const auto& [id, text] : lyrics3.fields)
            if (!lyrics3.malformed && !text.isEmpty())
                values << QStringLiteral("Lyrics3 ") + QString::fromLatin1(id) + u' ' + text;
        if (const TagLib::ID3v1::Tag* id3v1 = mpeg->ID3v1Tag()) {
            // As the program reads them.
            for (const CommonField field : {CommonField::Title, CommonField::Artist, CommonField::Album,
                                            CommonField::Genre, CommonField::Comment, CommonField::Year,
                                            CommonField::Track})
                values << QStringLiteral("ID3v1 ") + id3v1FieldText(*id3v1, field);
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
