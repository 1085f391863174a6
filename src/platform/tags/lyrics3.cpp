/*
 * Reads, edits, saves and removes the Lyrics3 tag of an MPEG file. Getters take a field from the
 * tag held in memory, and setters change it there under lyrics3Kind; the file changes only when a
 * save of that kind runs writeLyrics3. A save produces the version 2 form, also where version 1
 * was on disk. Removal is separate: it goes through changeFileNow and cuts the block out of the
 * file. A malformed tag is neither read nor overwritten.
 */
#include "platform/tags/lyrics3.h"

#include "platform/tags/filenow.h"
#include "platform/tags/lyrics3tag.h"
#include "platform/tags/refusal.h"
#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"

#include <taglib/mpegfile.h>

namespace sonavi::platform::tags {

namespace {

// Replaces the tag on disk (or inserts one before the ID3v1 tag) with the tag held in memory.
bool writeLyrics3(TagFile& f)
{
    if (saveRefused(f))
        return false;
    const Lyrics3Tag& tag = f.lyrics3();
    // A new tag behind a broken one (or behind an APE tag of unknown size) would be lost to readers.
    if (tag.malformed)
        return false;
    const QByteArray bytes = serializeLyrics3(tag);
    // Fields without bytes mean that serializeLyrics3 found the tag too large. Going on would
    // replace the tag on disk with nothing.
    if (tag.hasFields() && bytes.isEmpty())
        return false;
    // With a tag of 300 bytes at 1000, bytes 1000 to 1299 give way to the new ones. Without a tag
    // on disk 0 bytes are replaced, a pure insertion. If all fields were cleared, bytes is empty
    // and the insert takes the old tag out.
    const qint64 replaced = tag.onDisk ? tag.size : 0;
    f.file().insert(TagLib::ByteVector(bytes.constData(), unsigned(bytes.size())), static_cast<unsigned long>(tag.start),
                    static_cast<unsigned long>(replaced));
    return true;
}

const TagKind lyrics3Kind{
    [](const TagFile& f) { return f.mpeg() != nullptr; },
    writeLyrics3,
};

const Lyrics3Tag* currentLyrics3(TagSession& s)
{
    const TagFile* f = s.current();
    if (!f || !f->mpeg())
        return nullptr;
    const Lyrics3Tag& tag = f->lyrics3();
    // Unlike a missing tag, a broken one sets an error text; callers get null for both.
    if (tag.malformed) {
        s.fail(TagError::MalformedTag, s.currentPath());
        return nullptr;
    }
    return &tag;
}

QString readField(TagSession& s, const char* id)
{
    const Lyrics3Tag* tag = currentLyrics3(s);
    return tag ? tag->field(id) : QString();
}

// The change keeps id as a bare pointer, so it must outlive the call; the callers here pass string
// literals.
void writeField(TagSession& s, const char* id, const QString& text)
{
    // A character the code page lacks is not written as "?" in silence: the save fails, naming the cause.
    bool whole = true;
    // Called only for whole; the bytes for the file are made at the save.
    windows1252Bytes(text, kLyrics3FieldBytes, &whole);
    if (!whole) {
        refuseEdit(s, lyrics3Kind, TagError::NotWindows1252Lyrics3);
        return;
    }
    // Held as the file will hold it.
    s.change(lyrics3Kind, [id, text = windows1252Text(text, kLyrics3FieldBytes)](TagFile& f) {
        f.lyrics3().setField(id, text);
    });
}

} // namespace

// The getter and setter of a pair must name the same id, and it must have three letters:
// serializeLyrics3 cuts or pads to three, so another length would come back from the file under a
// different key.
QString LYRICSGetAlbumW(TagSession& s) { return readField(s, "EAL"); }
void LYRICSSetAlbumW(TagSession& s, const QString& textString) { writeField(s, "EAL", textString); }
QString LYRICSGetArtistW(TagSession& s) { return readField(s, "EAR"); }
void LYRICSSetArtistW(TagSession& s, const QString& textString) { writeField(s, "EAR", textString); }
QString LYRICSGetAuthorW(TagSession& s) { return readField(s, "AUT"); }
void LYRICSSetAuthorW(TagSession& s, const QString& textString) { writeField(s, "AUT", textString); }
QString LYRICSGetGenreW(TagSession& s) { return readField(s, "GEN"); }
void LYRICSSetGenreW(TagSession& s, const QString& textString) { writeField(s, "GEN", textString); }
QString LYRICSGetImageLinkW(TagSession& s) { return readField(s, "IMG"); }
void LYRICSSetImageLinkW(TagSession& s, const QString& textString) { writeField(s, "IMG", textString); }
QString LYRICSGetIndicationW(TagSession& s) { return readField(s, "IND"); }
void LYRICSSetIndicationW(TagSession& s, const QString& textString) { writeField(s, "IND", textString); }
QString LYRICSGetInformationW(TagSession& s) { return readField(s, "INF"); }
void LYRICSSetInformationW(TagSession& s, const QString& textString) { writeField(s, "INF", textString); }
QString LYRICSGetLyricsW(TagSession& s) { return readField(s, "LYR"); }
void LYRICSSetLyricsW(TagSession& s, const QString& textString) { writeField(s, "LYR", textString); }
QString LYRICSGetTitleW(TagSession& s) { return readField(s, "ETT"); }
void LYRICSSetTitleW(TagSession& s, const QString& textString) { writeField(s, "ETT", textString); }

qint16 LYRICSExistsW(TagSession& s)
{
    const Lyrics3Tag* tag = currentLyrics3(s);
    // Fields not saved yet count as a tag here, while size, start and version below speak only of
    // the tag on disk.
    return tag && (tag->onDisk || tag->hasFields()) ? 1 : 0;
}

qint32 LYRICSGetSizeW(TagSession& s)
{
    const Lyrics3Tag* tag = currentLyrics3(s);
    return tag && tag->onDisk ? qint32(tag->size) : 0;
}

qint32 LYRICSGetStartPositionW(TagSession& s)
{
    const Lyrics3Tag* tag = currentLyrics3(s);
    // The start is a 64-bit offset; one past 2147483647 is answered as that number instead of
    // wrapping to a negative.
    return tag && tag->onDisk ? qint32(qMin<qint64>(tag->start, 0x7FFFFFFF)) : 0;
}

QString LYRICSGetVersionW(TagSession& s)
{
    const Lyrics3Tag* tag = currentLyrics3(s);
    return tag && tag->onDisk ? QStringLiteral("%1.00").arg(tag->version) : QString();
}

qint16 LYRICSRemoveTagFromFileW(TagSession& s, const QString& Filename)
{
    return changeFileNow(s, Filename, [](TagFile& f) {
        if (!f.mpeg())
            return false;
        const Lyrics3Tag& tag = f.lyrics3();
        // Without a tag on disk, start is only the place to insert one, so nothing may be cut. The
        // removal still succeeds.
        if (tag.onDisk)
            f.file().removeBlock(static_cast<unsigned long>(tag.start), static_cast<unsigned long>(tag.size));
        return true;
    });
}

qint16 LYRICSRemoveTagW(TagSession& s) { return LYRICSRemoveTagFromFileW(s, s.currentPath()); }

qint16 LYRICSSaveChangesToFileW(TagSession& s, const QString& Filename) { return s.save(lyrics3Kind, Filename); }

qint16 LYRICSSaveChangesW(TagSession& s) { return s.saveCurrent(lyrics3Kind); }

} // namespace sonavi::platform::tags
