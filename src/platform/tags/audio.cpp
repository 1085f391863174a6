#include "platform/tags/audio.h"

#include "platform/tags/blockstream.h"
#include "platform/tags/fields.h"
#include "platform/tags/frameid.h"
#include "platform/tags/general.h"
#include "platform/tags/mpegstream.h"
#include "platform/tags/refusal.h"
#include "platform/tags/riffinfo.h"
#include "platform/tags/tagfile.h"
#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"
#include "platform/tags/xiph.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <limits>
#include <taglib/apefooter.h>
#include <taglib/apetag.h>
#include <taglib/asftag.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4tag.h>
#include <taglib/wavfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/xingheader.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

namespace sonavi::platform::tags {

namespace {

TagLib::FLAC::File* flacFile(const TagFile& f) { return f.format() == FormatFlac ? dynamic_cast<TagLib::FLAC::File*>(&f.file()) : nullptr; }
TagLib::RIFF::WAV::File* wavFile(const TagFile& f) { return f.format() == FormatWav ? dynamic_cast<TagLib::RIFF::WAV::File*>(&f.file()) : nullptr; }

// The common fields live in ID3v2 (and in ID3v1 where the file has one) of an MPEG file, in the Vorbis
// comment of an Ogg Vorbis or FLAC file, in the INFO list of a WAV file, in the tag of an MP4 or WMA file.
bool saveCommonFields(TagFile& f)
{
    if (saveRefused(f))
        return false;
    if (TagLib::MPEG::File* mpeg = f.mpeg())
        return saveMpegTags(f, TagLib::MPEG::File::ID3v2 | (mpeg->hasID3v1Tag() ? TagLib::MPEG::File::ID3v1 : 0));
    if (flacFile(f))
        return saveFlac(f);
    if (wavFile(f))
        return wavKind().write(f);
    return f.file().save();
}

const TagKind audioKind{
    [](const TagFile&) { return true; },
    saveCommonFields,
};

QString numberText(unsigned int n) { return n == 0 ? QString() : QString::number(n); }

// The tags that hold the common fields, in the order they are read: a field missing from one comes from
// the next.
std::vector<const TagLib::Tag*> commonTags(const TagFile& f)
{
    if (TagLib::MPEG::File* mpeg = f.mpeg())
        return {mpeg->ID3v2Tag(), mpeg->APETag(), mpeg->ID3v1Tag()};
    if (TagLib::FLAC::File* flac = flacFile(f))
        return {flac->xiphComment(), flac->ID3v2Tag(), flac->ID3v1Tag()};
    if (TagLib::RIFF::WAV::File* wav = wavFile(f))
        return {wav->InfoTag(), wav->ID3v2Tag()};
    return {f.file().tag()};
}

// TagLib's tags hide Tag::properties() rather than override it.
TagLib::PropertyMap propertiesOf(const TagLib::Tag& tag)
{
    if (const auto* xiph = dynamic_cast<const TagLib::Ogg::XiphComment*>(&tag))
        return xiph->properties();
    if (const auto* ape = dynamic_cast<const TagLib::APE::Tag*>(&tag))
        return ape->properties();
    if (const auto* mp4 = dynamic_cast<const TagLib::MP4::Tag*>(&tag))
        return mp4->properties();
    if (const auto* asf = dynamic_cast<const TagLib::ASF::Tag*>(&tag))
        return asf->properties();
    if (const auto* id3v1 = dynamic_cast<const TagLib::ID3v1::Tag*>(&tag))
        return id3v1->properties();
    return tag.properties();
}

const char* propertyKey(CommonField field)
{
    switch (field) {
    case CommonField::Album: return "ALBUM";
    case CommonField::Artist: return "ARTIST";
    case CommonField::Composer: return "COMPOSER";
    case CommonField::Genre: return "GENRE";
    case CommonField::Title: return "TITLE";
    case CommonField::Comment:
    case CommonField::Track:
    case CommonField::Year: break;
    }
    return nullptr;
}

QString id3v2Field(const TagLib::ID3v2::Tag& tag, CommonField field)
{
    switch (field) {
    case CommonField::Album: return readId3v2TextFrame(tag, frameId("TALB"));
    case CommonField::Artist: return readId3v2TextFrame(tag, frameId("TPE1"));
    case CommonField::Composer: return readId3v2TextFrame(tag, frameId("TCOM"));
    case CommonField::Genre: return readId3v2Genre(tag);
    case CommonField::Title: return readId3v2TextFrame(tag, frameId("TIT2"));
    case CommonField::Year: return readId3v2TextFrame(tag, frameId("TYER"));
    case CommonField::Comment: return fromTagString(tag.comment());
    case CommonField::Track: return numberText(tag.track());
    }
    return {};
}

QString fieldOf(const TagLib::Tag& tag, CommonField field)
{
    if (const auto* id3v2 = dynamic_cast<const TagLib::ID3v2::Tag*>(&tag))
        return id3v2Field(*id3v2, field);
    switch (field) {
    case CommonField::Comment: return fromTagString(tag.comment());
    case CommonField::Track: return numberText(tag.track());
    case CommonField::Year: return numberText(tag.year());
    default: return joinedTagValues(propertiesOf(tag)[propertyKey(field)]);
    }
}

QString readField(TagSession& s, CommonField field)
{
    if (!s.current())
        return {};
    for (const TagLib::Tag* tag : commonTags(*s.current()))
        if (tag)
            if (const QString text = fieldOf(*tag, field); !text.isEmpty())
                return text;
    return {};
}

void writeGeneric(TagLib::Tag& tag, CommonField field, const QString& text)
{
    switch (field) {
    case CommonField::Album: tag.setAlbum(toTagString(text)); break;
    case CommonField::Artist: tag.setArtist(toTagString(text)); break;
    case CommonField::Comment: tag.setComment(toTagString(text)); break;
    case CommonField::Composer: break;
    case CommonField::Genre: tag.setGenre(toTagString(text)); break;
    case CommonField::Title: tag.setTitle(toTagString(text)); break;
    case CommonField::Track: tag.setTrack(leadingNumber(text)); break;
    case CommonField::Year: tag.setYear(leadingNumber(text)); break;
    }
}

void writeXiphField(TagLib::Ogg::XiphComment& xiph, CommonField field, const QString& text)
{
    if (field != CommonField::Composer)
        writeGeneric(xiph, field, text);
    else if (text.isEmpty())
        xiph.removeFields("COMPOSER");
    else
        xiph.addField("COMPOSER", toTagString(text), true);
}

void writeCommonField(TagFile& f, CommonField field, const QString& text)
{
    if (TagLib::MPEG::File* mpeg = f.mpeg()) {
        TagLib::ID3v2::Tag& id3v2 = *mpeg->ID3v2Tag(true);
        if (field == CommonField::Composer)
            writeId3v2TextFrame(id3v2, frameId("TCOM"), text);
        else if (field == CommonField::Year)
            writeId3v2TextFrame(id3v2, frameId("TYER"), text);
        else
            writeGeneric(id3v2, field, text);
        if (mpeg->hasID3v1Tag())
            writeId3v1Field(*mpeg->ID3v1Tag(true), field, text);
    } else if (TagLib::Vorbis::File* vorbis = f.vorbis()) {
        writeXiphField(*vorbis->tag(), field, text);
    } else if (TagLib::FLAC::File* flac = flacFile(f)) {
        writeXiphField(*flac->xiphComment(true), field, text);
    } else if (wavFile(f)) {
        writeGeneric(editedInfoTag(f), field, text);
    } else if (auto* mp4 = dynamic_cast<TagLib::MP4::Tag*>(f.file().tag()); mp4 && field == CommonField::Composer) {
        if (text.isEmpty())
            mp4->removeItem("\251wrt");
        else
            mp4->setItem("\251wrt", TagLib::StringList(toTagString(text)));
    } else if (auto* asf = dynamic_cast<TagLib::ASF::Tag*>(f.file().tag()); asf && field == CommonField::Composer) {
        if (text.isEmpty())
            asf->removeItem("WM/Composer");
        else
            asf->setAttribute("WM/Composer", toTagString(text));
    } else if (TagLib::Tag* tag = f.file().tag()) {
        writeGeneric(*tag, field, text);
    }
}

void writeField(TagSession& s, CommonField field, const QString& text)
{
    // The INFO list has no composer.
    if (field == CommonField::Composer && s.current() && wavFile(*s.current())) {
        refuseEdit(s, audioKind, TagError::EditRefused);
        return;
    }
    s.change(audioKind, [field, text](TagFile& f) { writeCommonField(f, field, text); });
}

const TagLib::AudioProperties* properties(TagSession& s)
{
    return s.current() ? s.current()->file().audioProperties() : nullptr;
}

// The window's thread walks no further into a stream than the decks count one in place when they open it;
// the rest is measured by the part walked.
constexpr qint64 kWalkOnWindowThread = qint64(32) << 20;

bool onWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

// The bytes of the file as TagLib is shown it.
MpegRead readerOf(const TagFile& f)
{
    return [&file = f.file()](qint64 offset, qint64 size) {
        file.seek(long(offset));
        const TagLib::ByteVector bytes = file.readBlock(static_cast<unsigned long>(size));
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    };
}

// Where the MPEG stream's sound ends at the latest: before the tags at the end of the file.
qint64 soundEnd(const TagFile& f) { return mpegSoundEnd(readerOf(f), qint64(f.mpeg()->length())); }

// Whether the frames of an MPEG stream at its start, in its middle and before the tags at its end all stand on the
// grid of a constant bit rate set by the first frame, by which TagLib measures the stream from its size. A look
// reads one block of the file, two at the end where the last holds few bytes of sound.
bool constantBitrate(const TagFile& f)
{
    TagLib::File& file = f.file();
    const qint64 first = f.mpeg()->firstFrameOffset();
    const qint64 end = soundEnd(f);
    file.seek(long(first));
    const TagLib::ByteVector head = file.readBlock(4);
    const MpegHeader stream = head.size() == 4 ? parseMpegHeader(head.data()) : MpegHeader{};
    if (!stream.valid || end - first < kThreeMpegFrames)
        return false;
    MpegGrid grid(stream);
    const auto onGrid = [&](qint64 from, qint64 to) {
        from = qMax(from, first);
        if (from >= end)
            return false; // tags at the end larger than the sound: no middle to look at
        file.seek(long(from));
        const TagLib::ByteVector bytes = file.readBlock(static_cast<unsigned long>(qMin(to, end) - from));
        return grid.holds(bytes.data(), qsizetype(bytes.size()), from - first);
    };
    constexpr qint64 block = BlockReadStream::BlockSize;
    const qint64 middle = (first + end) / 2 / block * block;
    const qint64 last = (end - kThreeMpegFrames * 4 / 3) / block * block;
    return onGrid(first, first + block) && onGrid(middle, middle + block) && onGrid(last, end);
}

// The length of an MPEG stream without a frame count, from its frame headers; 0 when it has none.
qint64 walkedMillis(const TagFile& f, int sampleRate)
{
    const qint64 first = f.mpeg()->firstFrameOffset();
    const MpegWalk walk = walkMpegFrames(readerOf(f), first, qint64(f.file().length()),
                                         onWindowThread() ? kWalkOnWindowThread : -1);
    if (walk.seconds <= 0 || walk.bytes <= 0 || sampleRate <= 0)
        return 0;
    double seconds = walk.seconds;
    if (!walk.whole)
        seconds *= double(soundEnd(f) - first) / double(walk.bytes);
    if (f.firstFrame().hasGap)
        seconds -= double(f.firstFrame().encoderDelay + f.firstFrame().encoderPadding) / sampleRate;
    return seconds > 0 ? qint64(seconds * 1000 + 0.5) : 0;
}

// Whether the frame count the first frame states speaks for the file: not where files were joined behind it or
// where it was cut short. Bad bytes between its frames, more than a player passes over, leave it standing where
// the frames behind them make up the count.
bool statedCountFits(const TagFile& f)
{
    // TagLib may be shown the file without a long stretch behind the frames: that stretch is the file's.
    const qint64 hidden = f.size() - qint64(f.mpeg()->length());
    const MpegStatedFrames& stated = f.firstFrame().stated;
    const qint64 first = f.mpeg()->firstFrameOffset();
    const qint64 end = soundEnd(f);
    return statedMpegFramesHold(readerOf(f), stated, first, end + hidden, hidden)
           || statedMpegFramesReached(readerOf(f), stated, first, end, onWindowThread() ? kWalkOnWindowThread : -1);
}

} // namespace

QString AUDIOGetAlbumW(TagSession& s) { return readField(s, CommonField::Album); }
void AUDIOSetAlbumW(TagSession& s, const QString& textString) { writeField(s, CommonField::Album, textString); }
QString AUDIOGetArtistW(TagSession& s) { return readField(s, CommonField::Artist); }
void AUDIOSetArtistW(TagSession& s, const QString& textString) { writeField(s, CommonField::Artist, textString); }
QString AUDIOGetCommentW(TagSession& s) { return readField(s, CommonField::Comment); }
void AUDIOSetCommentW(TagSession& s, const QString& textString) { writeField(s, CommonField::Comment, textString); }
QString AUDIOGetComposerW(TagSession& s) { return readField(s, CommonField::Composer); }
void AUDIOSetComposerW(TagSession& s, const QString& textString) { writeField(s, CommonField::Composer, textString); }
QString AUDIOGetGenreW(TagSession& s) { return readField(s, CommonField::Genre); }
void AUDIOSetGenreW(TagSession& s, const QString& textString) { writeField(s, CommonField::Genre, textString); }
QString AUDIOGetTitleW(TagSession& s) { return readField(s, CommonField::Title); }
void AUDIOSetTitleW(TagSession& s, const QString& textString) { writeField(s, CommonField::Title, textString); }
QString AUDIOGetTrackW(TagSession& s) { return readField(s, CommonField::Track); }
void AUDIOSetTrackW(TagSession& s, const QString& textString) { writeField(s, CommonField::Track, textString); }
QString AUDIOGetYearW(TagSession& s) { return readField(s, CommonField::Year); }
void AUDIOSetYearW(TagSession& s, const QString& textString) { writeField(s, CommonField::Year, textString); }

qint16 AUDIOAnalyzeFileW(TagSession& s, const QString& Filename) { return s.analyze(Filename); }

qint16 AUDIOIsValidFormatW(TagSession& s) { return s.current() ? 1 : 0; }

qint32 AUDIOGetBitrateW(TagSession& s)
{
    const TagFile* f = s.current();
    if (!f)
        return 0;
    // TagLib averages over the whole file, Info frame and padding included.
    if (f->mpeg() && f->firstFrame().constantBitrate && f->firstFrame().frameBitrate > 0)
        return f->firstFrame().frameBitrate;
    return f->file().audioProperties()->bitrate();
}

QString AUDIOGetChannelModeW(TagSession& s)
{
    const TagFile* f = s.current();
    if (!f)
        return {};
    if (f->mpeg()) {
        switch (f->mpeg()->audioProperties()->channelMode()) {
        case TagLib::MPEG::Header::Stereo: return QStringLiteral("Stereo");
        case TagLib::MPEG::Header::JointStereo: return QStringLiteral("Joint Stereo");
        case TagLib::MPEG::Header::DualChannel: return QStringLiteral("Dual Channel");
        case TagLib::MPEG::Header::SingleChannel: return QStringLiteral("Mono");
        }
        return {};
    }
    const int channels = f->file().audioProperties()->channels();
    return channels == 1 ? QStringLiteral("Mono") : channels == 2 ? QStringLiteral("Stereo") : QStringLiteral("Mehrkanal");
}

qint32 AUDIOGetChannelsW(TagSession& s)
{
    const TagLib::AudioProperties* p = properties(s);
    return p ? p->channels() : 0;
}

qint32 AUDIOGetDurationMillisW(TagSession& s)
{
    const TagFile* f = s.current();
    if (!f)
        return 0;
    const TagLib::AudioProperties& p = *f->file().audioProperties();
    if (!f->mpeg())
        return qMax(p.lengthInMilliseconds(), 0);
    // A frame count from a crafted header can claim more than the file holds: no MPEG stream is slower than
    // 8 kbit/s, a byte a millisecond.
    const qint64 longest = f->size();
    const auto plausible = [longest](qint64 ms) { return ms > 0 && ms <= longest; };
    const TagLib::MPEG::XingHeader* xing = f->mpeg()->audioProperties()->xingHeader();
    const bool stated = xing && statedCountFits(*f);
    if (stated && f->firstFrame().hasGap) {
        // Counted in samples without the encoder's delay and padding.
        const qint64 perFrame = f->mpeg()->audioProperties()->version() == TagLib::MPEG::Header::Version1 ? 1152 : 576;
        if (xing->totalFrames() > 0 && p.sampleRate() > 0) {
            const qint64 samples = qint64(xing->totalFrames()) * perFrame - f->firstFrame().encoderDelay
                                   - f->firstFrame().encoderPadding;
            const qint64 ms = (samples * 1000 + p.sampleRate() / 2) / p.sampleRate();
            if (samples > 0 && plausible(ms))
                return qint32(ms);
        }
    }
    // The bit rate of the first frame says little of a VBR stream or of streams joined into one; a stream whose
    // frames stand on the grid of a constant bit rate is as long as TagLib measures it by its size. A count the
    // first frame states that does not fit the file is no count.
    if (!stated && !constantBitrate(*f))
        if (const qint64 ms = walkedMillis(*f, p.sampleRate()); plausible(ms))
            return qint32(ms);
    if ((stated || !xing) && plausible(p.lengthInMilliseconds()))
        return p.lengthInMilliseconds();
    // The length measured from the size of the stream and the first frame's bit rate.
    const int kbps = f->firstFrame().frameBitrate;
    const qint64 stream = soundEnd(*f) - qMax<qint64>(f->mpeg()->firstFrameOffset(), 0);
    return kbps > 0 && stream > 0 ? qint32(stream * 8 / kbps) : 0;
}

float AUDIOGetDurationW(TagSession& s) { return float(AUDIOGetDurationMillisW(s)) / 1000.0f; }

qint32 AUDIOGetFileSizeW(TagSession& s)
{
    if (!s.current())
        return 0;
    return qint32(qMin<qint64>(QFileInfo(s.currentPath()).size(), std::numeric_limits<qint32>::max()));
}

qint32 AUDIOGetLastErrorNumberW(TagSession& s) { return s.lastErrorNumber(); }

QString AUDIOGetLastErrorTextW(TagSession& s) { return s.lastErrorText(); }

QString AUDIOGetLastFileW(TagSession& s) { return s.currentPath(); }

QString AUDIOGetMD5ValueW(TagSession& s) { return s.current() ? md5OfFile(s.currentPath()) : QString(); }

qint32 AUDIOGetSampleRateW(TagSession& s)
{
    const TagLib::AudioProperties* p = properties(s);
    return p ? p->sampleRate() : 0;
}

QString AUDIOGetVersionW(TagSession& s)
{
    const TagFile* f = s.current();
    if (!f)
        return {};
    if (f->mpeg()) {
        switch (f->mpeg()->audioProperties()->version()) {
        case TagLib::MPEG::Header::Version1: return QStringLiteral("MPEG 1.0");
        case TagLib::MPEG::Header::Version2: return QStringLiteral("MPEG 2.0");
        case TagLib::MPEG::Header::Version2_5: return QStringLiteral("MPEG 2.5");
        }
        return {};
    }
    if (!f->vorbis())
        return {};
    return QString::number(f->vorbis()->audioProperties()->vorbisVersion());
}

qint16 AUDIOSaveChangesToFileW(TagSession& s, const QString& Filename) { return s.save(audioKind, Filename); }

qint16 AUDIOSaveChangesW(TagSession& s) { return s.saveCurrent(audioKind); }

} // namespace sonavi::platform::tags
