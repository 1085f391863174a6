/*
 * Ties each item of an Ogg Vorbis comment to its field key and passes reads and writes on to the
 * helpers shared by Xiph comments. A getter looks into the session's current file through
 * oggComment; a setter hands TagSession::change a function that edits the comment, and no setter
 * saves. One of the two save calls has to follow, and it names oggKind, whose write function
 * refuses a file marked with a refused edit. Removing the tag is the exception: it goes through
 * removeTagFromFile and is written at once.
 */
#include "platform/tags/ogg.h"

#include "platform/tags/tagsession.h"
#include "platform/tags/refusal.h"
#include "platform/tags/removetag.h"
#include "platform/tags/tagtext.h"
#include "platform/tags/xiph.h"

#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

namespace sonavi::platform::tags {

namespace {

// The first function tells whether a file is of this kind, the second writes it. saveRefused
// stands first, so a file that carries a refused edit fails the save before saveVorbis is reached.
const TagKind oggKind{
    [](const TagFile& f) { return f.vorbis() != nullptr; },
    [](TagFile& f) { return !saveRefused(f) && saveVorbis(f); },
};

// Null when the session has no current file or the file is no Ogg Vorbis file. The callers pass
// that null straight on, so readXiphItem and xiphItemKeys have to accept it.
const TagLib::Ogg::XiphComment* oggComment(TagSession& s)
{
    const TagFile* f = s.current();
    return f && f->vorbis() ? f->vorbis()->tag() : nullptr;
}

QString readOggItem(TagSession& s, const QString& key) { return readXiphItem(oggComment(s), key); }

void writeOggItem(TagSession& s, const QString& key, const QString& text)
{
    // A Vorbis comment stores an item as KEY=value, so a key that is empty or contains "=", such
    // as "A=B", can't be held. It becomes a refused edit instead of a change.
    if (!TagLib::Ogg::XiphComment::checkKey(toTagString(key))) {
        refuseEdit(s, oggKind, TagError::EditRefused);
        return;
    }
    // key and text are captured by value because the function may run again after this call has
    // returned, when the edits are replayed on a file.
    s.change(oggKind, [key, text](TagFile& f) { writeXiphItem(*f.vorbis()->tag(), key, text); });
}

// The getter and the setter of an item share one constant, so that both address the same field.
// The field name can differ from the function's name: the track is kept under TRACKNUMBER.
const QString album = QStringLiteral("ALBUM");
const QString artist = QStringLiteral("ARTIST");
const QString commentKey = QStringLiteral("COMMENT");
const QString date = QStringLiteral("DATE");
const QString genre = QStringLiteral("GENRE");
const QString title = QStringLiteral("TITLE");
const QString track = QStringLiteral("TRACKNUMBER");
const QString contact = QStringLiteral("CONTACT");
const QString copyright = QStringLiteral("COPYRIGHT");
const QString description = QStringLiteral("DESCRIPTION");
const QString isrc = QStringLiteral("ISRC");
const QString license = QStringLiteral("LICENSE");
const QString location = QStringLiteral("LOCATION");
const QString organization = QStringLiteral("ORGANIZATION");
const QString performer = QStringLiteral("PERFORMER");
const QString version = QStringLiteral("VERSION");

// Needs a file for which oggKind holds, as vorbis() is used unchecked.
void removeOggComment(TagFile& f)
{
    f.vorbis()->tag()->removeAllFields();
    // TagLib keeps pictures apart from the text fields, so removing the fields alone would leave
    // the cover art in the tag.
    f.vorbis()->tag()->removeAllPictures();
}

} // namespace

QString OGGGetAlbumW(TagSession& s) { return readOggItem(s, album); }
void OGGSetAlbumW(TagSession& s, const QString& textString) { writeOggItem(s, album, textString); }
QString OGGGetArtistW(TagSession& s) { return readOggItem(s, artist); }
void OGGSetArtistW(TagSession& s, const QString& textString) { writeOggItem(s, artist, textString); }
QString OGGGetCommentW(TagSession& s) { return readOggItem(s, commentKey); }
void OGGSetCommentW(TagSession& s, const QString& textString) { writeOggItem(s, commentKey, textString); }
QString OGGGetDateW(TagSession& s) { return readOggItem(s, date); }
void OGGSetDateW(TagSession& s, const QString& textString) { writeOggItem(s, date, textString); }
QString OGGGetGenreW(TagSession& s) { return readOggItem(s, genre); }
void OGGSetGenreW(TagSession& s, const QString& textString) { writeOggItem(s, genre, textString); }
QString OGGGetTitleW(TagSession& s) { return readOggItem(s, title); }
void OGGSetTitleW(TagSession& s, const QString& textString) { writeOggItem(s, title, textString); }
QString OGGGetTrackW(TagSession& s) { return readOggItem(s, track); }
void OGGSetTrackW(TagSession& s, const QString& textString) { writeOggItem(s, track, textString); }
QString OGGGetUserItemW(TagSession& s, const QString& ItemKey) { return readOggItem(s, ItemKey); }
// The one setter whose key comes from the caller, and so the one where the key check in
// writeOggItem can refuse the edit; the fixed keys above and below pass it.
void OGGSetUserItemW(TagSession& s, const QString& ItemKey, const QString& textString)
{
    writeOggItem(s, ItemKey, textString);
}

qint16 OGGSaveChangesToFileW(TagSession& s, const QString& Filename) { return s.save(oggKind, Filename); }
qint16 OGGSaveChangesW(TagSession& s) { return s.saveCurrent(oggKind); }

QString OGGGetContactW(TagSession& s) { return readOggItem(s, contact); }
void OGGSetContactW(TagSession& s, const QString& textString) { writeOggItem(s, contact, textString); }
QString OGGGetCopyrightW(TagSession& s) { return readOggItem(s, copyright); }
void OGGSetCopyrightW(TagSession& s, const QString& textString) { writeOggItem(s, copyright, textString); }
QString OGGGetDescriptionW(TagSession& s) { return readOggItem(s, description); }
void OGGSetDescriptionW(TagSession& s, const QString& textString) { writeOggItem(s, description, textString); }
QString OGGGetISRCW(TagSession& s) { return readOggItem(s, isrc); }
void OGGSetISRCW(TagSession& s, const QString& textString) { writeOggItem(s, isrc, textString); }
QString OGGGetLicenseW(TagSession& s) { return readOggItem(s, license); }
void OGGSetLicenseW(TagSession& s, const QString& textString) { writeOggItem(s, license, textString); }
QString OGGGetLocationW(TagSession& s) { return readOggItem(s, location); }
void OGGSetLocationW(TagSession& s, const QString& textString) { writeOggItem(s, location, textString); }
QString OGGGetOrganizationW(TagSession& s) { return readOggItem(s, organization); }
void OGGSetOrganizationW(TagSession& s, const QString& textString) { writeOggItem(s, organization, textString); }
QString OGGGetPerformerW(TagSession& s) { return readOggItem(s, performer); }
void OGGSetPerformerW(TagSession& s, const QString& textString) { writeOggItem(s, performer, textString); }
QString OGGGetVersionW(TagSession& s) { return readOggItem(s, version); }
void OGGSetVersionW(TagSession& s, const QString& textString) { writeOggItem(s, version, textString); }

// The vendor is no field of the comment but a text of its own in the comment header, so
// readOggItem can't reach it. xiphVendor gets the file besides the tag, since setPendingVendor
// puts a new vendor on the file.
QString OGGGetVendorW(TagSession& s)
{
    const TagFile* f = s.current();
    return f && f->vorbis() ? xiphVendor(*f, f->vorbis()->tag()) : QString();
}

void OGGSetVendorW(TagSession& s, const QString& textString)
{
    s.change(oggKind, [textString](TagFile& f) { setPendingVendor(f, textString); });
}

// 0 when there is no current Ogg Vorbis file; a stream header that leaves the nominal rate unset
// gives 0 as well.
qint32 OGGGetBitRateNominalW(TagSession& s)
{
    const TagFile* f = s.current();
    return f && f->vorbis() ? f->vorbis()->audioProperties()->bitrateNominal() : 0;
}

QString OGGGetItemKeysW(TagSession& s) { return xiphItemKeys(oggComment(s)); }

qint16 OGGRemoveTagFromFileW(TagSession& s, const QString& Filename)
{
    return removeTagFromFile(s, oggKind, Filename, removeOggComment);
}

// While the current file exists on disk, this takes the branch of removeTagFromFile that goes
// through the session's edits.
qint16 OGGRemoveTagW(TagSession& s) { return OGGRemoveTagFromFileW(s, s.currentPath()); }

} // namespace sonavi::platform::tags
