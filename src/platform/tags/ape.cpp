/*
 * Reads and edits the APE tag of the session's current MPEG file through TagLib. The getters share
 * readApeItem() and the setters share writeApeItem(), which passes its edit to the session under
 * apeKind; the save functions name the same kind, so the session knows which tag is meant.
 * Existence, size and version depend on the tag on disk, while item reads use the tag object in
 * memory.
 */
#include "platform/tags/ape.h"

#include "platform/tags/refusal.h"
#include "platform/tags/removetag.h"
#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"

#include <taglib/apefooter.h>
#include <taglib/apeitem.h>
#include <taglib/apetag.h>
#include <taglib/mpegfile.h>

namespace sonavi::platform::tags {

namespace {

// The first function accepts only files opened as MPEG. The second tests for a refusal before it
// saves, so a refused file never reaches saveMpegTags(), and it names the APE tag alone.
const TagKind apeKind{
    [](const TagFile& f) { return f.mpeg() != nullptr; },
    [](TagFile& f) { return !saveRefused(f) && saveMpegTags(f, TagLib::MPEG::File::APE); },
};

// Passing false keeps TagLib from creating a tag, so merely reading leaves the file's tags as they
// are. The result is nullptr without a current file, for a file that is not MPEG, and when there
// is no APE tag.
TagLib::APE::Tag* apeTag(TagSession& s)
{
    const TagFile* f = s.current();
    return f && f->mpeg() ? f->mpeg()->APETag(false) : nullptr;
}

QString readApeItem(TagSession& s, const QString& key)
{
    const TagLib::APE::Tag* tag = apeTag(s);
    if (!tag || key.isEmpty())
        return {};
    const TagLib::APE::ItemListMap& items = tag->itemListMap();
    // TagLib files the items under upper-case keys and the map's search is exact, so "Title" must
    // become "TITLE" to be found.
    const auto it = items.find(toTagString(key).upper());
    return it == items.end() ? QString() : fromTagString(it->second.values().toString(" / "));
}

// The empty text removes the item; a key the APE tag can't hold is refused.
void writeApeItem(TagSession& s, const QString& key, const QString& text)
{
    // The key is checked before the text is looked at, so removing an item under an invalid key is
    // refused as well.
    if (!TagLib::APE::Tag::checkKey(toTagString(key))) {
        refuseEdit(s, apeKind, TagError::EditRefused);
        return;
    }
    // The edit captures copies of key and text, so it does not depend on the caller's strings.
    // Passing true to APETag() creates a missing tag, and the true given to addValue() replaces
    // all earlier values of the item instead of adding one more.
    s.change(apeKind, [key, text](TagFile& f) {
        TagLib::APE::Tag& tag = *f.mpeg()->APETag(true);
        if (text.isEmpty())
            tag.removeItem(toTagString(key));
        else
            tag.addValue(toTagString(key), toTagString(text), true);
    });
}

// Empties the tag item by item; a file without an APE tag is left alone.
void removeApeItems(TagFile& f)
{
    if (TagLib::APE::Tag* tag = f.mpeg()->APETag(false)) {
        // The keys are gathered first because removeItem() erases from the very map being walked,
        // which would invalidate the loop's iterator.
        TagLib::StringList keys;
        for (const auto& [key, item] : tag->itemListMap())
            keys.append(key);
        for (const TagLib::String& key : keys)
            tag->removeItem(key);
    }
}

// These fixed keys take the same path as a caller's own, so APESetUserItemW() with "title" changes
// the same item as APESetTitleW().
const QString apeAlbum = QStringLiteral("ALBUM");
const QString apeArtist = QStringLiteral("ARTIST");
const QString apeComment = QStringLiteral("COMMENT");
const QString apeCopyright = QStringLiteral("COPYRIGHT");
const QString apeGenre = QStringLiteral("GENRE");
const QString apeTitle = QStringLiteral("TITLE");
const QString apeTrack = QStringLiteral("TRACK");
const QString apeYear = QStringLiteral("YEAR");

} // namespace

QString APEGetAlbumW(TagSession& s) { return readApeItem(s, apeAlbum); }
void APESetAlbumW(TagSession& s, const QString& textString) { writeApeItem(s, apeAlbum, textString); }
QString APEGetArtistW(TagSession& s) { return readApeItem(s, apeArtist); }
void APESetArtistW(TagSession& s, const QString& textString) { writeApeItem(s, apeArtist, textString); }
QString APEGetCommentW(TagSession& s) { return readApeItem(s, apeComment); }
void APESetCommentW(TagSession& s, const QString& textString) { writeApeItem(s, apeComment, textString); }
QString APEGetCopyrightW(TagSession& s) { return readApeItem(s, apeCopyright); }
void APESetCopyrightW(TagSession& s, const QString& textString) { writeApeItem(s, apeCopyright, textString); }
QString APEGetGenreW(TagSession& s) { return readApeItem(s, apeGenre); }
void APESetGenreW(TagSession& s, const QString& textString) { writeApeItem(s, apeGenre, textString); }
QString APEGetTitleW(TagSession& s) { return readApeItem(s, apeTitle); }
void APESetTitleW(TagSession& s, const QString& textString) { writeApeItem(s, apeTitle, textString); }
QString APEGetTrackW(TagSession& s) { return readApeItem(s, apeTrack); }
void APESetTrackW(TagSession& s, const QString& textString) { writeApeItem(s, apeTrack, textString); }
QString APEGetYearW(TagSession& s) { return readApeItem(s, apeYear); }
void APESetYearW(TagSession& s, const QString& textString) { writeApeItem(s, apeYear, textString); }
QString APEGetUserItemW(TagSession& s, const QString& key) { return readApeItem(s, key); }
void APESetUserItemW(TagSession& s, const QString& key, const QString& textString) { writeApeItem(s, key, textString); }

qint16 APEExistsW(TagSession& s)
{
    const TagFile* f = s.current();
    return f && f->mpeg() && f->mpeg()->hasAPETag() ? 1 : 0;
}

QString APEGetItemKeysW(TagSession& s)
{
    // The list shows each key in the letter case its item keeps, not the map's upper-case form,
    // but follows the map's order.
    QStringList keys;
    if (const TagLib::APE::Tag* tag = apeTag(s))
        for (const auto& [key, item] : tag->itemListMap())
            keys << fromTagString(item.key());
    return keys.join(u',');
}

qint32 APEGetSizeW(TagSession& s)
{
    // An edit may have created a tag in memory only; the check on the disk state makes such a tag
    // count as 0 bytes.
    const TagLib::APE::Tag* tag = APEExistsW(s) ? apeTag(s) : nullptr;
    return tag ? qint32(tag->footer()->completeTagSize()) : 0;
}

QString APEGetVersionW(TagSession& s)
{
    const TagLib::APE::Tag* tag = APEExistsW(s) ? apeTag(s) : nullptr;
    if (!tag)
        return {};
    const unsigned version = tag->footer()->version();
    // The version is stored in thousandths: 2000 gives 2 and 0, so "2.0", and 1000 gives "1.0".
    return QStringLiteral("%1.%2").arg(version / 1000).arg(version % 1000 / 100);
}

qint16 APERemoveTagFromFileW(TagSession& s, const QString& Filename)
{
    return removeTagFromFile(s, apeKind, Filename, removeApeItems);
}

// Works on the session's current path, so it shares all behaviour with the call that names a file.
qint16 APERemoveTagW(TagSession& s) { return APERemoveTagFromFileW(s, s.currentPath()); }

qint16 APESaveChangesToFileW(TagSession& s, const QString& Filename) { return s.save(apeKind, Filename); }
qint16 APESaveChangesW(TagSession& s) { return s.saveCurrent(apeKind); }

} // namespace sonavi::platform::tags
