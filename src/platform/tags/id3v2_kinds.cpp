/*
 * Reads and adds ID3v2 frames of several kinds on the session's file, and answers or removes the
 * tag as a whole. The adding functions check their arguments first and only then hand addKindFrame
 * a lambda that builds one frame and gives it to the tag, so refused input never reaches the tag.
 * Those lambdas remove nothing, so several frames of one kind can stand side by side, which is why
 * the readers take a number and look it up through kindFrameAt. Byte contents pass through
 * takeBytes on the way in and giveBytes on the way out. TagLib's frame classes do the parsing,
 * except for USER, whose body is put together and taken apart here.
 */
#include "platform/tags/id3v2_kinds.h"

#include "platform/tags/filenow.h"
#include "platform/tags/id3v2_access.h"
#include "platform/tags/id3v2_textprops.h"
#include "platform/tags/picturedata.h"
#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"

#include <QStringList>
#include <taglib/attachedpictureframe.h>
#include <taglib/generalencapsulatedobjectframe.h>
#include <taglib/id3v2header.h>
#include <taglib/mpegfile.h>
#include <taglib/popularimeterframe.h>
#include <taglib/privateframe.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/uniquefileidentifierframe.h>
#include <taglib/unknownframe.h>
#include <taglib/urllinkframe.h>

namespace sonavi::platform::tags {

using namespace TagLib::ID3v2;
using TagLib::ByteVector;

namespace {

// The language field is exactly three bytes in the frame, so the code is cut or padded with spaces
// to that length: "deutsch" becomes "deu", "de" becomes "de " and an empty string three spaces. A
// shorter field would shift the bytes behind it.
ByteVector kindLanguage(const QString& l)
{
    const QByteArray code = l.left(3).toLatin1().leftJustified(3, ' ');
    return ByteVector(code.constData(), 3);
}


// The frame with this number among those stored under id, as FrameType, or null. The caller gets a
// pointer to a frame the tag owns and must not delete it.
template <class FrameType>
const FrameType* kindFrameAt(TagSession& s, const char* id, qint16 Index)
{
    const auto* frame = nthFrameOf<FrameType>(s, id, Index);
    // The number is reported as out of range only when there is a tag to count in. Without one
    // this function sets no error of its own.
    if (!frame && currentId3v2(s))
        s.fail(TagError::IndexOutOfRange);
    return frame;
}

// Turns the success of changeId3v2 into the 1 or 0 the adding functions answer. Their lambdas
// capture by value, so the change holds its own copies of strings and bytes that came in as
// references.
qint16 addKindFrame(TagSession& s, std::function<void(Tag&)> change) { return changeId3v2(s, std::move(change)) ? 1 : 0; }

// USER: encoding, language, text; TagLib keeps it as raw bytes.
struct TermsOfUse {
    QString language;
    QString text;
};

const UnknownFrame* termsFrame(TagSession& s, qint16 Index) { return kindFrameAt<UnknownFrame>(s, "USER", Index); }

// Splits a USER body into its language and its text. A null frame gives two empty strings and adds
// no error, since kindFrameAt has already dealt with that case.
TermsOfUse termsOf(TagSession& s, const UnknownFrame* frame)
{
    if (!frame)
        return {};
    const ByteVector body = frame->data();
    // One encoding byte and three language bytes must be there before the slices below make sense.
    // A body of exactly 4 bytes passes and has an empty text.
    if (body.size() < 4) {
        s.fail(TagError::MalformedTag, s.currentPath());
        return {};
    }
    // The language sits between the encoding byte and the text, so it is cut out before decoding:
    // 01 "deu" FF FE 48 00 is passed on as 01 FF FE 48 00, the encoding byte directly followed by
    // its text.
    return {languageText(body.mid(1, 3)), decodeId3v2TextBody(body.mid(0, 1) + body.mid(4))};
}

} // namespace

// Copies the first length bytes of arr to out. A length of 0 is accepted and gives an empty array;
// on refusal out is left as it was, so callers must stop on false.
bool takeBytes(TagSession& s, const QByteArray& arr, qint32 length, QByteArray* out)
{
    if (length < 0 || length > arr.size()) {
        refuseId3v2(s, TagError::BadByteArray);
        return false;
    }
    *out = arr.left(length);
    return true;
}

// Copies up to maxLen bytes into the caller's array, which is neither grown nor shrunk: 10 bytes
// of data with a maxLen of 4 copy 4 and answer 4, and what lies behind them in arr stays. An
// answer of 0 can mean a refused maxLen, no frame or a frame without data.
qint32 giveBytes(TagSession& s, QByteArray& arr, qint32 maxLen, const char* data, qsizetype size, bool found)
{
    // Checked before found, so a bad maxLen is reported even when there is no frame. It also keeps
    // the copy below inside arr.
    if (maxLen < 0 || maxLen > arr.size()) {
        s.fail(TagError::BadByteArray);
        return 0;
    }
    if (!found)
        return 0;
    const qint32 count = qint32(qMin<qsizetype>(maxLen, size));
    std::copy_n(data, count, arr.data());
    return count;
}

// Parses the whole text before the tag is touched, so one line without a valid time refuses the
// call and no partial frame is added. "1500 Hello" becomes the time 1500 with the text "Hello".
qint16 ID3V2AddSyncLyricW(TagSession& s, const QString& Language, const QString& Description, const QString& text,
                          qint16 ContentType, qint16 TimestampFormat)
{
    // These bounds keep the casts to TagLib's enums further down within the values those enums
    // define.
    if (ContentType < 0 || ContentType > 8 || TimestampFormat < 0 || TimestampFormat > 2) {
        refuseId3v2(s, TagError::ValueOutOfRange);
        return 0;
    }
    SynchronizedLyricsFrame::SynchedTextList lines;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        // Without a space indexOf answers -1, and left(-1) returns the whole line, so "1500" alone
        // is a time with an empty text. A line that begins with a space has nothing in front of it
        // to read as a time and is refused.
        const uint time = line.left(space).trimmed().toUInt(&ok);
        if (!ok) {
            refuseId3v2(s, TagError::ValueOutOfRange);
            return 0;
        }
        // Carriage returns are dropped from the text, so lines ending in CR LF store the same text
        // as lines ending in LF. For the time, trimmed() above does this.
        lines.append({time, toTagString(space < 0 ? QString() : line.mid(space + 1).remove(QLatin1Char('\r')))});
    }
    return addKindFrame(s, [=](Tag& tag) {
        auto* frame = new SynchronizedLyricsFrame(TagLib::String::UTF16);
        frame->setLanguage(kindLanguage(Language));
        frame->setDescription(toTagString(Description));
        frame->setType(SynchronizedLyricsFrame::Type(ContentType));
        frame->setTimestampFormat(SynchronizedLyricsFrame::TimestampFormat(TimestampFormat));
        frame->setSynchedText(lines);
        // The tag takes ownership of the frame here, as in the other adding functions, so it is
        // not deleted.
        tag.addFrame(frame);
    });
}

// A stored type of 0 gives the same answer as a missing frame.
qint16 ID3V2GetSyncLyricContentTypeW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<SynchronizedLyricsFrame>(s, "SYLT", Index);
    return f ? qint16(f->type()) : 0;
}

QString ID3V2GetSyncLyricDescriptionW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<SynchronizedLyricsFrame>(s, "SYLT", Index);
    return f ? fromTagString(f->description()) : QString();
}

QString ID3V2GetSyncLyricLanguageW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<SynchronizedLyricsFrame>(s, "SYLT", Index);
    return f ? languageText(f->language()) : QString();
}

qint16 ID3V2GetSyncLyricTimeFormatW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<SynchronizedLyricsFrame>(s, "SYLT", Index);
    return f ? qint16(f->timestampFormat()) : 0;
}

// Writes the lines in the form ID3V2AddSyncLyricW reads. An entry with an empty text keeps the
// space behind its time ("1500 "), which reads back as an empty text.
QString ID3V2GetSyncLyricW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<SynchronizedLyricsFrame>(s, "SYLT", Index);
    if (!f)
        return {};
    QStringList lines;
    for (const auto& line : f->synchedText())
        lines << QString::number(line.time) + QLatin1Char(' ') + fromTagString(line.text);
    return lines.join(QLatin1Char('\n'));
}

qint16 ID3V2AddUserURLW(TagSession& s, const QString& Description, const QString& URL)
{
    return addKindFrame(s, [=](Tag& tag) {
        auto* frame = new UserUrlLinkFrame(TagLib::String::UTF16);
        frame->setDescription(toTagString(Description));
        // ID3v2 stores URLs as Latin-1 whatever the frame's encoding byte says; that byte covers
        // the description alone.
        frame->setUrl(TagLib::String(URL.toLatin1().constData(), TagLib::String::Latin1));
        tag.addFrame(frame);
    });
}

QString ID3V2GetUserURLDescriptionW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<UserUrlLinkFrame>(s, "WXXX", Index);
    return f ? fromTagString(f->description()) : QString();
}

QString ID3V2GetUserURLW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<UserUrlLinkFrame>(s, "WXXX", Index);
    return f ? fromTagString(f->url()) : QString();
}

qint16 ID3V2AddUserFrameW(TagSession& s, const QString& Language, const QString& text)
{
    return addKindFrame(s, [=](Tag& tag) {
        const TagLib::String t = toTagString(text);
        // The counterpart of termsOf, in the same order: encoding byte, language, text. TagLib's
        // UTF16 data starts with a byte order mark, so "deu" and "Hi" give 01 64 65 75 FF FE 48 00
        // 69 00.
        const ByteVector body = ByteVector(1, char(TagLib::String::UTF16)) + kindLanguage(Language) + t.data(TagLib::String::UTF16);
        tag.addFrame(new UnknownFrame(rawId3v2Frame("USER", body)));
    });
}

QString ID3V2GetUserFrameLanguageW(TagSession& s, qint16 Index) { return termsOf(s, termsFrame(s, Index)).language; }
QString ID3V2GetUserFrameW(TagSession& s, qint16 Index) { return termsOf(s, termsFrame(s, Index)).text; }

qint16 ID3V2AddPopularimeterW(TagSession& s, const QString& Email, qint16 Rating, qint32 Counter)
{
    // The rating is a single byte in the frame, hence 0 to 255. A negative counter would turn into
    // a huge number in the unsigned cast below.
    if (Rating < 0 || Rating > 255 || Counter < 0) {
        refuseId3v2(s, TagError::ValueOutOfRange);
        return 0;
    }
    return addKindFrame(s, [=](Tag& tag) {
        auto* frame = new PopularimeterFrame;
        frame->setEmail(toTagString(Email));
        frame->setRating(Rating);
        frame->setCounter(unsigned(Counter));
        tag.addFrame(frame);
    });
}

qint32 ID3V2GetPopularimeterCounterW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<PopularimeterFrame>(s, "POPM", Index);
    // The stored counter is unsigned and can exceed what qint32 holds. It is capped, so 3000000000
    // is answered as 2147483647 and not as a negative number.
    return f ? qint32(qMin<unsigned>(f->counter(), 0x7FFFFFFF)) : 0;
}

QString ID3V2GetPopularimeterEmailW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<PopularimeterFrame>(s, "POPM", Index);
    return f ? fromTagString(f->email()) : QString();
}

qint16 ID3V2GetPopularimeterRatingW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<PopularimeterFrame>(s, "POPM", Index);
    return f ? qint16(f->rating()) : 0;
}

// maxLen is the exact number of bytes to store, not a mere upper limit: with 10 bytes in arr, 4
// stores the first four and 11 is refused.
qint16 ID3V2AddGeneralObjectW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& Mime,
                              const QString& Filename, const QString& Description)
{
    QByteArray data;
    if (!takeBytes(s, arr, maxLen, &data))
        return 0;
    return addKindFrame(s, [=](Tag& tag) {
        auto* frame = new GeneralEncapsulatedObjectFrame;
        frame->setTextEncoding(TagLib::String::UTF16);
        // The MIME type has no encoding of its own and is Latin-1 in the frame, while file name
        // and description follow the encoding set above.
        frame->setMimeType(TagLib::String(Mime.toLatin1().constData(), TagLib::String::Latin1));
        frame->setFileName(toTagString(Filename));
        frame->setDescription(toTagString(Description));
        frame->setObject(toByteVector(data));
        tag.addFrame(frame);
    });
}

qint32 ID3V2GetGeneralObjectDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index)
{
    const auto* f = kindFrameAt<GeneralEncapsulatedObjectFrame>(s, "GEOB", Index);
    // Held in a local variable so that the pointer passed to giveBytes stays valid during the
    // copy. The same goes for the private frame and file identifier readers.
    const ByteVector data = f ? f->object() : ByteVector();
    return giveBytes(s, arr, maxLen, data.data(), qsizetype(data.size()), f != nullptr);
}

QString ID3V2GetGeneralObjectDescriptionW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<GeneralEncapsulatedObjectFrame>(s, "GEOB", Index);
    return f ? fromTagString(f->description()) : QString();
}

QString ID3V2GetGeneralObjectFilenameW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<GeneralEncapsulatedObjectFrame>(s, "GEOB", Index);
    return f ? fromTagString(f->fileName()) : QString();
}

QString ID3V2GetGeneralObjectMimeW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<GeneralEncapsulatedObjectFrame>(s, "GEOB", Index);
    return f ? fromTagString(f->mimeType()) : QString();
}

qint16 ID3V2AddPrivateFrameW(TagSession& s, const QByteArray& arr, qint32 Length, const QString& URL)
{
    QByteArray data;
    if (!takeBytes(s, arr, Length, &data))
        return 0;
    return addKindFrame(s, [=](Tag& tag) {
        auto* frame = new PrivateFrame;
        // The owner field of a PRIV frame carries no encoding byte and is Latin-1.
        frame->setOwner(TagLib::String(URL.toLatin1().constData(), TagLib::String::Latin1));
        frame->setData(toByteVector(data));
        tag.addFrame(frame);
    });
}

qint32 ID3V2GetPrivateFrameDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index)
{
    const auto* f = kindFrameAt<PrivateFrame>(s, "PRIV", Index);
    const ByteVector data = f ? f->data() : ByteVector();
    return giveBytes(s, arr, maxLen, data.data(), qsizetype(data.size()), f != nullptr);
}

QString ID3V2GetPrivateFrameURLW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<PrivateFrame>(s, "PRIV", Index);
    return f ? fromTagString(f->owner()) : QString();
}

qint16 ID3V2AddUniqueFileIdentifierW(TagSession& s, const QByteArray& arr, qint32 Length, const QString& Owner)
{
    QByteArray data;
    // The standard allows at most 64 bytes of identifier.
    if (!takeBytes(s, arr, Length, &data))
        return 0;
    // Measured after takeBytes, so a length beyond the array is reported as BadByteArray and one
    // that fits but exceeds the limit as ValueOutOfRange. 64 bytes pass, 65 do not.
    if (data.size() > 64) {
        refuseId3v2(s, TagError::ValueOutOfRange);
        return 0;
    }
    return addKindFrame(s, [=](Tag& tag) {
        tag.addFrame(new UniqueFileIdentifierFrame(TagLib::String(Owner.toLatin1().constData(), TagLib::String::Latin1),
                                                   toByteVector(data)));
    });
}

qint32 ID3V2GetUniqueFileIdentifierDataW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index)
{
    const auto* f = kindFrameAt<UniqueFileIdentifierFrame>(s, "UFID", Index);
    const ByteVector data = f ? f->identifier() : ByteVector();
    return giveBytes(s, arr, maxLen, data.data(), qsizetype(data.size()), f != nullptr);
}

QString ID3V2GetUniqueFileIdentifierOwnerW(TagSession& s, qint16 Index)
{
    const auto* f = kindFrameAt<UniqueFileIdentifierFrame>(s, "UFID", Index);
    return f ? fromTagString(f->owner()) : QString();
}

qint16 ID3V2GetPictureFileW(TagSession& s, const QString& Filename, qint16 Index)
{
    const auto* f = kindFrameAt<AttachedPictureFrame>(s, "APIC", Index);
    if (!f)
        return 0;
    return writePictureFile(s, Filename, f->picture());
}

QString ID3V2GetPictureTypeTextW(TagSession& s, qint16 Index)
{
    // The position in the array is the picture type, so the order must not change: type 3 is
    // "Cover (vorne)". The names contain umlauts, which is why they are read as UTF-8 below.
    static const char* const names[21] = {
        "Sonstiges", "Dateisymbol (32x32 PNG)", "Anderes Dateisymbol", "Cover (vorne)", "Cover (hinten)",
        "Beiblatt", "Medium (z. B. CD)", "Solist", "Interpret", "Dirigent", "Band/Orchester", "Komponist",
        "Texter", "Aufnahmeort", "Während der Aufnahme", "Während der Aufführung", "Filmausschnitt",
        "Ein farbiger Fisch", "Illustration", "Logo des Interpreten", "Logo des Verlags",
    };
    const auto* f = kindFrameAt<AttachedPictureFrame>(s, "APIC", Index);
    if (!f)
        return {};
    const int type = int(f->type());
    // The type comes from a byte in the file and can lie outside the table, so both ends are
    // checked before indexing. Such a type gives an empty string.
    return type >= 0 && type < 21 ? QString::fromUtf8(names[type]) : QString();
}

// hasID3v2Tag tells what TagLib found in the file on disk, not what edits have since put into the
// tag in memory.
qint16 ID3V2ExistsW(TagSession& s)
{
    const TagFile* f = s.current();
    return f && f->mpeg() && f->mpeg()->hasID3v2Tag() ? 1 : 0;
}

qint32 ID3V2GetSizeW(TagSession& s)
{
    const TagFile* f = s.current();
    if (!f || !f->mpeg() || !f->mpeg()->hasID3v2Tag())
        return 0;
    // The size comes from the tag header, so frames added or removed in memory do not change it.
    // It includes a footer where the tag has one.
    return qint32(f->mpeg()->ID3v2Tag()->header()->completeTagSize());
}

// Each frame contributes its id, so ids repeat: two pictures give "APIC,APIC".
QString ID3V2GetAllFrameIDsW(TagSession& s)
{
    const Tag* tag = currentId3v2(s);
    if (!tag)
        return {};
    QStringList ids;
    for (const Frame* frame : tag->frameList())
        ids << QString::fromLatin1(frame->frameID().data(), qsizetype(frame->frameID().size()));
    return ids.join(QLatin1Char(','));
}

qint16 ID3V2GetEncodingW(TagSession& s, qint32 id)
{
    const Tag* tag = currentId3v2(s);
    if (!tag || tag->frameList(storedFrameId(id)).isEmpty())
        return 0;
    const Frame* frame = tag->frameList(storedFrameId(id)).front();
    // TagLib has no common accessor for the encoding of its frame kinds, so the frame is rendered
    // and the first byte behind the header taken. This is the encoding TagLib would write, which
    // need not be the byte the file held.
    const ByteVector fields = frame->render().mid(Frame::headerSize());
    // Every frame kind with text begins its fields with the encoding byte, except URL and private frames.
    const char kind = frame->frameID()[0];
    // In these frames the first byte can belong to a URL or an owner string, and must not be taken
    // for an encoding.
    if (fields.isEmpty() || kind == 'W' || frame->frameID() == "PRIV" || frame->frameID() == "UFID")
        return 0;
    // The bytes are plain char, which may be signed, so the lower bound matters too. 0 is also the
    // value for Latin-1 and does not by itself tell that a frame is missing.
    return fields[0] >= 0 && fields[0] <= 3 ? qint16(fields[0]) : 0;
}

qint16 ID3V2RemoveTagFromFileW(TagSession& s, const QString& Filename)
{
    return changeFileNow(s, Filename, [](TagFile& f) {
        // A file without the tag counts as done and strip is not called; a file that is not MPEG
        // fails. strip changes the file itself, with no separate save.
        return f.mpeg() && (!f.mpeg()->hasID3v2Tag() || f.mpeg()->strip(TagLib::MPEG::File::ID3v2));
    });
}

qint16 ID3V2RemoveTagW(TagSession& s) { return ID3V2RemoveTagFromFileW(s, s.currentPath()); }

} // namespace sonavi::platform::tags
