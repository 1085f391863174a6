/*
 * Reads and edits the ID3v1 tag of the session's current MPEG file. Getters read the tag in
 * memory; setters first check that the text can be held in Windows-1252, then hand the session a
 * change that writeId3v1Field applies, and a save of id3v1Kind takes it to disk. The track number
 * ties two fields together: while it isn't 0, the comment has 28 bytes instead of 30, so both the
 * check and the write look at the track.
 */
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
    [](TagFile& f) { return !saveRefused(f) && saveMpegTags(f, TagLib::MPEG::File::ID3v1); },
    "ID3v1 ", // as tagValues gives them
};

// Asks for the tag without creating it, so reading a field never adds a tag. The pointer belongs
// to TagLib's file object.
const TagLib::ID3v1::Tag* currentTag(TagSession& s)
{
    const TagFile* f = s.current();
    return f && f->mpeg() ? f->mpeg()->ID3v1Tag() : nullptr;
}

QString readId3v1Field(TagSession& s, CommonField field)
{
    const TagLib::ID3v1::Tag* tag = currentTag(s);
    return tag ? id3v1FieldText(*tag, field) : QString();
}

constexpr int kCommentWidth = 30;
constexpr int kCommentWidthWithTrack = 28;

// Bytes of a text field; the comment of a 1.1 tag leaves its last two to the track.
int textWidth(CommonField field, bool track)
{
    switch (field) {
    case CommonField::Album:
    case CommonField::Artist:
    case CommonField::Title: return 30;
    case CommonField::Comment: return track ? kCommentWidthWithTrack : kCommentWidth;
    // Genre, track and year have no text width: with 0, no character of theirs is kept, so none is
    // checked.
    default: return 0;
    }
}

void changeField(TagSession& s, CommonField field, const QString& text)
{
    // A character the code page lacks is not written as "?" in silence: the save fails, naming the cause.
    const TagLib::ID3v1::Tag* tag = currentTag(s);
    // The width follows the track held now, and without a tag it is the full one. A character
    // beyond the cut doesn't matter: with track 5, one at byte 29 of a comment is dropped anyway.
    if (!id3v1Holds(field, text, tag && tag->track() != 0)) {
        refuseEdit(s, id3v1Kind, TagError::NotWindows1252);
        return;
    }
    // The session keeps the change for the save, so field and text are captured by value.
    // ID3v1Tag(true) creates a missing tag, which is why its result can be dereferenced.
    s.change(id3v1Kind, [field, text](TagFile& f) { writeId3v1Field(*f.mpeg()->ID3v1Tag(true), field, text); });
}

} // namespace

bool id3v1Holds(CommonField field, const QString& text, bool withTrack)
{
    bool whole = true;
    windows1252Bytes(text, textWidth(field, withTrack), &whole);
    return whole;
}

const TagKind& id3v1TagKind() { return id3v1Kind; }

bool changeId3v1(TagSession& s, std::function<void(TagLib::ID3v1::Tag&)> change)
{
    return s.change(id3v1Kind, [change = std::move(change)](TagFile& f) { change(*f.mpeg()->ID3v1Tag(true)); });
}

QString id3v1FieldText(const TagLib::ID3v1::Tag& tag, CommonField field)
{
    // Blanks around a text do not come back from the file.
    switch (field) {
    case CommonField::Album: return fromTagString(tag.album()).trimmed();
    case CommonField::Artist: return fromTagString(tag.artist()).trimmed();
    case CommonField::Comment: return id3v1Comment(tag);
    case CommonField::Genre: return fromTagString(tag.genre()).trimmed();
    case CommonField::Title: return fromTagString(tag.title()).trimmed();
    // 0 means that no number is set, so it reads as "" and not as "0".
    case CommonField::Track: return tag.track() ? QString::number(tag.track()) : QString();
    case CommonField::Year: return tag.year() ? QString::number(tag.year()) : QString();
    // ID3v1 has no place for a composer: it reads as "", and writeId3v1Field leaves the tag as it
    // was.
    case CommonField::Composer: break;
    }
    return {};
}

void writeId3v1Field(TagLib::ID3v1::Tag& tag, CommonField field, const QString& text)
{
    // The tag in memory holds what the file will hold.
    const TagLib::String fitted = toTagString(windows1252Text(text, textWidth(field, tag.track() != 0)));
    switch (field) {
    case CommonField::Album: tag.setAlbum(fitted); break;
    case CommonField::Artist: tag.setArtist(fitted); break;
    case CommonField::Comment: tag.setComment(fitted); break;
    // Takes text itself, because fitted was cut to the genre's width of 0.
    case CommonField::Genre: tag.setGenre(toTagString(text)); break;
    case CommonField::Title: tag.setTitle(fitted); break;
    case CommonField::Track: {
        const unsigned int track = leadingNumber(text);
        // The track is a single byte: 300 becomes 0, meaning no track, instead of wrapping round
        // to 44.
        tag.setTrack(track <= 255 ? track : 0);
        // The track takes the last two bytes of the comment, so a comment of 30 bytes set earlier
        // is cut to 28 now. Clearing the track later doesn't bring them back.
        if (tag.track() != 0)
            tag.setComment(toTagString(windows1252Text(id3v1Comment(tag), kCommentWidthWithTrack)));
        break;
    }
    case CommonField::Year: {
        const unsigned int year = leadingNumber(text);
        // The field has four digits: 12024 becomes 0 and reads back as no year.
        tag.setYear(year <= 9999 ? year : 0);
        break;
    }
    case CommonField::Composer: break;
    }
}

void restoreId3v10Layout(TagLib::MPEG::File& file)
{
    // TagLib writes every tag in the 1.1 layout: the comment cut to 28 bytes, a zero and the track.
    const TagLib::ID3v1::Tag* tag = file.hasID3v1Tag() ? file.ID3v1Tag() : nullptr;
    if (!tag || tag->track() != 0)
        return;
    // The tag is the last 128 bytes of the file, so this must run after the save, when the length
    // is final.
    const long start = long(file.length()) - 128;
    file.seek(start);
    // Without the marker these bytes aren't a tag, and writing there would damage other data.
    if (file.readBlock(3) != TagLib::ByteVector("TAG", 3))
        return;
    // Padded with zeros or cut to exactly 30 bytes, so that bytes 28 and 29 exist even for a short
    // comment.
    const QByteArray comment = id3v1FieldBytes(tag->comment()).leftJustified(kCommentWidth, '\0', true);
    constexpr long kCommentAt = 97;
    // 97 + 28 = 125: the two bytes written are 125 and 126 of the tag, just before the genre byte
    // at 127.
    file.seek(start + kCommentAt + kCommentWidthWithTrack);
    file.writeBlock(TagLib::ByteVector(comment.constData() + kCommentWidthWithTrack, 2));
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
    // TagLib can hold an empty tag in memory for a file that has none, so an empty tag counts only
    // if the file has it. A tag with fields set but not yet saved does report a version.
    if (!tag || (!f->mpeg()->hasID3v1Tag() && tag->isEmpty()))
        return {};
    // A track number is what makes a tag 1.1.
    return tag->track() ? QStringLiteral("1.1") : QStringLiteral("1.0");
}

qint16 ID3V1SaveChangesToFileW(TagSession& s, const QString& Filename) { return s.save(id3v1Kind, Filename); }

qint16 ID3V1SaveChangesW(TagSession& s) { return s.saveCurrent(id3v1Kind); }

} // namespace sonavi::platform::tags
