#include "platform/tags/ogg.h"

#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"

#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

namespace sonavi::platform::tags {

namespace {

const TagKind oggKind{
    [](const TagFile& f) { return f.vorbis() != nullptr; },
    [](TagFile& f) { return f.vorbis()->save(); },
};

// The empty key names no item (a Vorbis comment key has at least one character).
TagLib::String itemKey(const QString& key) { return toTagString(key).upper(); }

QString readItem(TagSession& s, const QString& key)
{
    const TagFile* f = s.current();
    if (!f || !f->vorbis() || key.isEmpty())
        return {};
    const TagLib::Ogg::FieldListMap& items = f->vorbis()->tag()->fieldListMap();
    const auto it = items.find(itemKey(key));
    return it == items.end() ? QString() : fromTagString(it->second.toString(" / "));
}

// The empty text removes the item.
void writeItem(TagSession& s, const QString& key, const QString& text)
{
    if (key.isEmpty())
        return;
    s.change(oggKind, [key, text](TagFile& f) {
        TagLib::Ogg::XiphComment& comment = *f.vorbis()->tag();
        if (text.isEmpty())
            comment.removeFields(itemKey(key));
        else
            comment.addField(itemKey(key), toTagString(text), true);
    });
}

const QString album = QStringLiteral("ALBUM");
const QString artist = QStringLiteral("ARTIST");
const QString commentKey = QStringLiteral("COMMENT");
const QString date = QStringLiteral("DATE");
const QString genre = QStringLiteral("GENRE");
const QString title = QStringLiteral("TITLE");
const QString track = QStringLiteral("TRACKNUMBER");

} // namespace

QString OGGGetAlbumW(TagSession& s) { return readItem(s, album); }
void OGGSetAlbumW(TagSession& s, const QString& textString) { writeItem(s, album, textString); }
QString OGGGetArtistW(TagSession& s) { return readItem(s, artist); }
void OGGSetArtistW(TagSession& s, const QString& textString) { writeItem(s, artist, textString); }
QString OGGGetCommentW(TagSession& s) { return readItem(s, commentKey); }
void OGGSetCommentW(TagSession& s, const QString& textString) { writeItem(s, commentKey, textString); }
QString OGGGetDateW(TagSession& s) { return readItem(s, date); }
void OGGSetDateW(TagSession& s, const QString& textString) { writeItem(s, date, textString); }
QString OGGGetGenreW(TagSession& s) { return readItem(s, genre); }
void OGGSetGenreW(TagSession& s, const QString& textString) { writeItem(s, genre, textString); }
QString OGGGetTitleW(TagSession& s) { return readItem(s, title); }
void OGGSetTitleW(TagSession& s, const QString& textString) { writeItem(s, title, textString); }
QString OGGGetTrackW(TagSession& s) { return readItem(s, track); }
void OGGSetTrackW(TagSession& s, const QString& textString) { writeItem(s, track, textString); }
QString OGGGetUserItemW(TagSession& s, const QString& ItemKey) { return readItem(s, ItemKey); }
void OGGSetUserItemW(TagSession& s, const QString& ItemKey, const QString& textString)
{
    writeItem(s, ItemKey, textString);
}

qint16 OGGSaveChangesToFileW(TagSession& s, const QString& Filename) { return s.save(oggKind, Filename); }
qint16 OGGSaveChangesW(TagSession& s) { return s.saveCurrent(oggKind); }

} // namespace sonavi::platform::tags
