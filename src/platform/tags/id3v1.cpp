#include "platform/tags/id3v1.h"

#include "platform/tags/fields.h"
#include "platform/tags/refusal.h"
#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"

#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>

namespace sonavi::platform::tags {

namespace {

// Only the ID3v1 tag is written; ID3v2, APE and what they hold stay as they are on disk.
const TagKind id3v1Kind{
    [](const TagFile& f) { return f.mpeg() != nullptr; },
    [](TagFile& f) { return !saveRefused(f) && saveMpegTags(*f.mpeg(), TagLib::MPEG::File::ID3v1); },
};

const TagLib::ID3v1::Tag* currentTag(TagSession& s)
{
    const TagFile* f = s.current();
    return f && f->mpeg() ? f->mpeg()->ID3v1Tag() : nullptr;
}

QString readId3v1Field(TagSession& s, CommonField field)
{
    const TagLib::ID3v1::Tag* tag = currentTag(s);
    if (!tag)
        return {};
    switch (field) {
    case CommonField::Album: return fromTagString(tag->album());
    case CommonField::Artist: return fromTagString(tag->artist());
    case CommonField::Comment: return id3v1Comment(*tag);
    case CommonField::Genre: return fromTagString(tag->genre());
    case CommonField::Title: return fromTagString(tag->title());
    case CommonField::Track: return tag->track() ? QString::number(tag->track()) : QString();
    case CommonField::Year: return tag->year() ? QString::number(tag->year()) : QString();
    case CommonField::Composer: break;
    }
    return {};
}

// Bytes of a text field; TagLib writes 30 and 28 for the comment (the track takes the last two).
int textWidth(CommonField field)
{
    switch (field) {
    case CommonField::Album:
    case CommonField::Artist:
    case CommonField::Title: return 30;
    case CommonField::Comment: return 28;
    default: return 0;
    }
}

void changeField(TagSession& s, CommonField field, const QString& text)
{
    // A character the code page lacks is not written as "?" in silence: the save fails, naming the cause.
    bool whole = true;
    windows1252Bytes(text, textWidth(field), &whole);
    if (!whole) {
        refuseEdit(s, id3v1Kind, TagError::NotWindows1252);
        return;
    }
    s.change(id3v1Kind, [field, text](TagFile& f) { writeId3v1Field(*f.mpeg()->ID3v1Tag(true), field, text); });
}

} // namespace

const TagKind& id3v1TagKind() { return id3v1Kind; }

bool changeId3v1(TagSession& s, std::function<void(TagLib::ID3v1::Tag&)> change)
{
    return s.change(id3v1Kind, [change = std::move(change)](TagFile& f) { change(*f.mpeg()->ID3v1Tag(true)); });
}

void writeId3v1Field(TagLib::ID3v1::Tag& tag, CommonField field, const QString& text)
{
    // The tag in memory holds what the file will hold.
    const TagLib::String fitted = toTagString(windows1252Text(text, textWidth(field)));
    switch (field) {
    case CommonField::Album: tag.setAlbum(fitted); break;
    case CommonField::Artist: tag.setArtist(fitted); break;
    case CommonField::Comment: tag.setComment(fitted); break;
    case CommonField::Genre: tag.setGenre(toTagString(text)); break;
    case CommonField::Title: tag.setTitle(fitted); break;
    case CommonField::Track: {
        const unsigned int track = leadingNumber(text);
        tag.setTrack(track <= 255 ? track : 0);
        break;
    }
    case CommonField::Year: {
        const unsigned int year = leadingNumber(text);
        tag.setYear(year <= 9999 ? year : 0);
        break;
    }
    case CommonField::Composer: break;
    }
}

QString ID3V1GetAlbumW(TagSession& s) { return readId3v1Field(s, CommonField::Album); }
void ID3V1SetAlbumW(TagSession& s, const QString& textString) { changeField(s, CommonField::Album, textString); }
QString ID3V1GetArtistW(TagSession& s) { return readId3v1Field(s, CommonField::Artist); }
void ID3V1SetArtistW(TagSession& s, const QString& textString) { changeField(s, CommonField::Artist, textString); }
QString ID3V1GetCommentW(TagSession& s) { return readId3v1Field(s, CommonField::Comment); }
void ID3V1SetCommentW(TagSession& s, const QString& textString) { changeField(s, CommonField::Comment, textString); }
QString ID3V1GetGenreW(TagSession& s) { return readId3v1Field(s, CommonField::Genre); }
void ID3V1SetGenreW(TagSession& s, const QString& textString) { changeField(s, CommonField::Genre, textString); }
QString ID3V1GetTitleW(TagSession& s) { return readId3v1Field(s, CommonField::Title); }
void ID3V1SetTitleW(TagSession& s, const QString& textString) { changeField(s, CommonField::Title, textString); }
QString ID3V1GetTrackW(TagSession& s) { return readId3v1Field(s, CommonField::Track); }
void ID3V1SetTrackW(TagSession& s, const QString& textString) { changeField(s, CommonField::Track, textString); }
QString ID3V1GetYearW(TagSession& s) { return readId3v1Field(s, CommonField::Year); }
void ID3V1SetYearW(TagSession& s, const QString& textString) { changeField(s, CommonField::Year, textString); }

QString ID3V1GetGenreItemW(TagSession& s, qint16 number)
{
    if (number < 0 || number >= ID3V1GetGenresW(s)) {
        s.fail(TagError::IndexOutOfRange);
        return {};
    }
    return fromTagString(TagLib::ID3v1::genre(number));
}

qint16 ID3V1GetGenresW(TagSession&) { return qint16(TagLib::ID3v1::genreList().size()); }

QString ID3V1GetVersionW(TagSession& s)
{
    const TagFile* f = s.current();
    const TagLib::ID3v1::Tag* tag = currentTag(s);
    if (!tag || (!f->mpeg()->hasID3v1Tag() && tag->isEmpty()))
        return {};
    // A track number is what makes a tag 1.1.
    return tag->track() ? QStringLiteral("1.1") : QStringLiteral("1.0");
}

qint16 ID3V1SaveChangesToFileW(TagSession& s, const QString& Filename) { return s.save(id3v1Kind, Filename); }

qint16 ID3V1SaveChangesW(TagSession& s) { return s.saveCurrent(id3v1Kind); }

} // namespace sonavi::platform::tags
