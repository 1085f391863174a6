/*
 * Reads and edits the items of an MP4 file's tag through TagLib, with text as the common form for
 * everything but pictures. Readers go from the session's current file to its tag and choose the
 * conversion by the item's key. Writers hand the session a lambda that works on the file it is
 * given, together with mp4Kind, which holds the test for this family and the step that writes to
 * disk. Pictures live as one list in the covr item, so adding or deleting one means taking the
 * list out, altering it and setting it again.
 */
#include "platform/tags/mp4.h"

#include "platform/tags/frameid.h"
#include "platform/tags/picturedata.h"
#include "platform/tags/refusal.h"
#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"

#include <iterator>
#include <utility>
#include <taglib/mp4atom.h>
#include <taglib/id3v1genres.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>

namespace sonavi::platform::tags {

namespace {

using TagLib::MP4::CoverArt;
using TagLib::MP4::CoverArtList;
using TagLib::MP4::Item;

// Null when either the recorded format or the TagLib type differs. The callers that dereference
// the result at once rely on mp4Kind's first test having accepted the file.
TagLib::MP4::File* mp4Of(const TagFile& f)
{
    return f.format() == FormatMp4 ? dynamic_cast<TagLib::MP4::File*>(&f.file()) : nullptr;
}

// True when every chunk-offset table holds no more entries than its atom has room for. TagLib rewrites
// each entry a table claims when a save moves the audio: a count of four billion in a few bytes would
// keep it writing offsets for hours.
bool offsetTablesFit(TagLib::MP4::File& file)
{
    // The atom tree is parsed from the file here, apart from the tag that TagLib holds.
    TagLib::MP4::Atoms atoms(&file);
    TagLib::MP4::Atom* moov = atoms.find("moov");
    // Without a moov atom there are no tables to check, so nothing speaks against saving.
    if (!moov)
        return true;
    for (const auto& [name, entrySize] : {std::pair("stco", 4L), std::pair("co64", 8L)}) {
        for (const TagLib::MP4::Atom* table : moov->findall(name, true)) {
            // The count stands behind 8 bytes of atom size and name and 4 of version and flags.
            // With the count itself that makes 16 bytes before the first entry: an stco atom of 56
            // bytes has room for (56 - 16) / 4 = 10 entries, and a count of 11 is refused.
            file.seek(table->offset + 12);
            const TagLib::ByteVector count = file.readBlock(4);
            if (count.size() != 4 || long(count.toUInt()) > (table->length - 16) / entrySize)
                return false;
        }
    }
    return true;
}

// The first lambda tells whether a file belongs here, the second saves it. The order in the second
// matters: the file is written last, after the refusal and the table check have both let it
// through.
const TagKind mp4Kind{
    [](const TagFile& f) { return mp4Of(f) != nullptr; },
    [](TagFile& f) { return !saveRefused(f) && offsetTablesFit(*mp4Of(f)) && mp4Of(f)->save(); },
};

// Null when no file is open or the current one is of another family, so readers can answer with an
// empty result.
const TagLib::MP4::Tag* mp4TagOf(TagSession& s)
{
    TagLib::MP4::File* mp4 = s.current() ? mp4Of(*s.current()) : nullptr;
    return mp4 ? mp4->tag() : nullptr;
}

// Has no null check, unlike the overload for a session: it is for lambdas passed along with
// mp4Kind.
TagLib::MP4::Tag& mp4TagOf(TagFile& f) { return *mp4Of(f)->tag(); }

const TagLib::String mp4Covr("covr");
// Octal 251 is the byte 0xA9, a single Latin-1 character, so this key equals the one mp4ItemKey
// builds from a four-byte id.
const TagLib::String mp4GenreKey("\251gen", TagLib::String::Latin1);
const TagLib::String mp4GenreNumberKey("gnre");
const TagLib::String mp4TrackKey("trkn");

TagLib::String mp4ItemKey(qint32 frameID)
{
    // Latin-1 turns each byte into one character, which keeps ids that start with 0xA9 intact. The
    // id " dsk" has to become "disk" here, since the conversions below compare against that key.
    // Four bytes are taken from the id, so frameIdText must supply that many.
    const QByteArray id = frameIdText(frameID);
    if (id == " dsk")
        return "disk";
    return TagLib::String(TagLib::ByteVector(id.constData(), 4), TagLib::String::Latin1);
}

// TagLib names free-form items by "----", a domain and a name, joined by colons. The domain is
// fixed here, so an entry of the same name under another domain is not reached.
TagLib::String mp4FreeFormKey(const QString& name) { return "----:com.apple.iTunes:" + toTagString(name); }

// A total of zero means none was given: 3 and 12 become "3/12", 3 and 0 become "3".
QString mp4PairText(const Item::IntPair& pair)
{
    if (pair.second > 0)
        return QStringLiteral("%1/%2").arg(pair.first).arg(pair.second);
    return QString::number(pair.first);
}

QString mp4ItemText(const TagLib::String& key, const Item& item)
{
    if (!item.isValid())
        return {};
    // The key alone decides how the item is read, not the type the item was stored with. Keep the
    // pair, tempo and flag keys in step with mp4TextItem, or a value is written as one type and
    // read as another.
    if (key == mp4TrackKey || key == "disk")
        return mp4PairText(item.toIntPair());
    if (key == "tmpo" || key == mp4GenreNumberKey)
        return QString::number(item.toInt());
    if (key == "cpil" || key == "pgap" || key == "pcst")
        return item.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Several values are joined for display: "Rock" and "Pop" read as "Rock / Pop". Writing that
    // text back stores one value, not two.
    return fromTagString(item.toStringList().toString(" / "));
}

// The text as the item of key holds it; an invalid item when the text does not fit.
Item mp4TextItem(const TagLib::String& key, const QString& text)
{
    if (key == mp4TrackKey || key == "disk") {
        // Just the first number decides validity. "3/12" gives 3 and 12; "3" and "3/x" give a
        // total of 0; "/12" has no first number and gives an invalid item.
        const QStringList parts = text.split(u'/');
        bool ok = false;
        const int first = parts.value(0).trimmed().toInt(&ok);
        const int second = parts.size() > 1 ? parts.value(1).trimmed().toInt() : 0;
        return ok ? Item(first, second) : Item();
    }
    if (key == "tmpo") {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        return ok ? Item(value) : Item();
    }
    // Anything but "0" and blank text sets the flag, so "false" counts as set too.
    if (key == "cpil" || key == "pgap" || key == "pcst")
        return Item(text.trimmed() != QLatin1String("0") && !text.trimmed().isEmpty());
    return Item(TagLib::StringList(toTagString(text)));
}

QString readMp4Item(TagSession& s, const TagLib::String& key)
{
    const TagLib::MP4::Tag* tag = mp4TagOf(s);
    return tag && tag->contains(key) ? mp4ItemText(key, tag->item(key)) : QString();
}

// The empty text removes the item; one the item can't hold (a number that is none) is refused.
void writeMp4Item(TagSession& s, const TagLib::String& key, const QString& text)
{
    // The conversion is tried out before the session is asked for a change, so a refused text
    // leaves the item as it was. The lambda converts again from its own copies of key and text.
    if (!text.isEmpty() && !mp4TextItem(key, text).isValid()) {
        refuseEdit(s, mp4Kind, TagError::EditRefused);
        return;
    }
    s.change(mp4Kind, [key, text](TagFile& f) {
        if (text.isEmpty())
            mp4TagOf(f).removeItem(key);
        else
            mp4TagOf(f).setItem(key, mp4TextItem(key, text));
    });
}

CoverArtList mp4Pictures(TagSession& s)
{
    const TagLib::MP4::Tag* tag = mp4TagOf(s);
    return tag && tag->contains(mp4Covr) ? tag->item(mp4Covr).toCoverArtList() : CoverArtList();
}

// Index counts from 1. The pointer leads into list, so the caller must keep the list in a variable
// for as long as it uses the picture.
const CoverArt* mp4Picture(const CoverArtList& list, qint16 Index)
{
    if (Index < 1 || unsigned(Index) > list.size())
        return nullptr;
    return &list[unsigned(Index - 1)];
}

qint16 addMp4Picture(TagSession& s, const QByteArray& data)
{
    // The format comes from the data itself. A picture of another type is still added, marked
    // Unknown, and MP4GetPictureMimeW looks at its bytes again later.
    const QString mime = pictureMime(data);
    const CoverArt::Format format = mime == QLatin1String("image/jpeg") ? CoverArt::JPEG
                                    : mime == QLatin1String("image/png") ? CoverArt::PNG
                                    : mime == QLatin1String("image/bmp") ? CoverArt::BMP
                                    : mime == QLatin1String("image/gif") ? CoverArt::GIF
                                                                         : CoverArt::Unknown;
    return s.change(mp4Kind, [data, format](TagFile& f) {
        TagLib::MP4::Tag& tag = mp4TagOf(f);
        // The list is taken from the file handed to the lambda, so the new picture goes behind
        // those already there.
        CoverArtList list = tag.contains(mp4Covr) ? tag.item(mp4Covr).toCoverArtList() : CoverArtList();
        list.append(CoverArt(format, TagLib::ByteVector(data.constData(), unsigned(data.size()))));
        tag.setItem(mp4Covr, list);
    }) ? 1 : 0;
}

} // namespace

QString MP4GetGenreW(TagSession& s)
{
    // The text genre wins over the numeric one when a file has both.
    const QString name = readMp4Item(s, mp4GenreKey);
    if (!name.isEmpty())
        return name;
    // A stored 18 stands for ID3v1 genre 17, "Rock".
    const TagLib::MP4::Tag* tag = mp4TagOf(s);
    // The old form: the ID3v1 genre number plus one.
    if (tag && tag->contains(mp4GenreNumberKey))
        return fromTagString(TagLib::ID3v1::genre(tag->item(mp4GenreNumberKey).toInt() - 1));
    return {};
}

void MP4SetGenreW(TagSession& s, const QString& textString)
{
    s.change(mp4Kind, [textString](TagFile& f) {
        // The number goes in either case: if it stayed after the text was cleared, MP4GetGenreW
        // would fall back to it and show the old genre.
        mp4TagOf(f).removeItem(mp4GenreNumberKey);
        if (textString.isEmpty())
            mp4TagOf(f).removeItem(mp4GenreKey);
        else
            mp4TagOf(f).setItem(mp4GenreKey, Item(TagLib::StringList(toTagString(textString))));
    });
}

QString MP4GetTrackW(TagSession& s) { return readMp4Item(s, mp4TrackKey); }
void MP4SetTrackW(TagSession& s, const QString& textString) { writeMp4Item(s, mp4TrackKey, textString); }

void MP4DeletePicturesW(TagSession& s)
{
    s.change(mp4Kind, [](TagFile& f) { mp4TagOf(f).removeItem(mp4Covr); });
}

qint16 MP4DeletePictureW(TagSession& s, qint16 Index)
{
    // A wrong index ends here, before the session is asked for a change.
    if (!mp4Picture(mp4Pictures(s), Index))
        return 0;
    return s.change(mp4Kind, [Index](TagFile& f) {
        TagLib::MP4::Tag& tag = mp4TagOf(f);
        CoverArtList list = tag.contains(mp4Covr) ? tag.item(mp4Covr).toCoverArtList() : CoverArtList();
        // Checked again because the lambda reads the list anew from its own file.
        if (Index < 1 || unsigned(Index) > list.size())
            return;
        list.erase(std::next(list.begin(), Index - 1));
        // Deleting the last picture removes the item, so that no empty covr stays behind.
        if (list.isEmpty())
            tag.removeItem(mp4Covr);
        else
            tag.setItem(mp4Covr, list);
    }) ? 1 : 0;
}

qint32 MP4GetPictureArrayW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index)
{
    const CoverArtList list = mp4Pictures(s);
    const CoverArt* pic = mp4Picture(list, Index);
    // A missing picture is passed on as empty data, which leaves arr and the result to
    // copyPictureBytes.
    return copyPictureBytes(s, arr, maxLen, pic ? pic->data() : TagLib::ByteVector());
}

QString MP4GetAllFrameIDsW(TagSession& s)
{
    QStringList ids;
    // Lists the keys as TagLib holds them: covr is among them, the disc number appears as "disk",
    // and free-form items carry their full key.
    if (const TagLib::MP4::Tag* tag = mp4TagOf(s))
        for (const auto& [key, item] : tag->itemMap())
            ids << fromTagString(key);
    return ids.join(u',');
}

qint32 MP4GetPictureCountW(TagSession& s) { return qint32(mp4Pictures(s).size()); }

qint16 MP4GetPictureFileW(TagSession& s, const QString& Filename, qint16 Index)
{
    const CoverArtList list = mp4Pictures(s);
    const CoverArt* pic = mp4Picture(list, Index);
    return pic ? writePictureFile(s, Filename, pic->data()) : qint16(0);
}

qint32 MP4GetPictureSizeW(TagSession& s, qint16 Index)
{
    const CoverArtList list = mp4Pictures(s);
    const CoverArt* pic = mp4Picture(list, Index);
    return pic ? qint32(pic->data().size()) : 0;
}

qint16 MP4AddPictureArrayW(TagSession& s, const QByteArray& arr, qint32 maxLen)
{
    QByteArray data;
    return takePictureBytes(s, arr, maxLen, &data) ? addMp4Picture(s, data) : qint16(0);
}

qint16 MP4AddPictureFileW(TagSession& s, const QString& Filename)
{
    QByteArray data;
    return readPictureFile(s, Filename, &data) ? addMp4Picture(s, data) : qint16(0);
}

void MP4DeleteEntriesW(TagSession& s)
{
    s.change(mp4Kind, [](TagFile& f) {
        TagLib::MP4::Tag& tag = mp4TagOf(f);
        // The keys are gathered first, since removing an item while looping over the map would
        // invalidate the iterator.
        TagLib::StringList keys;
        for (const auto& [key, item] : tag.itemMap())
            if (key != mp4Covr)
                keys.append(key);
        for (const TagLib::String& key : keys)
            tag.removeItem(key);
    });
}

QString MP4GetPictureMimeW(TagSession& s, qint16 Index)
{
    const CoverArtList list = mp4Pictures(s);
    const CoverArt* pic = mp4Picture(list, Index);
    if (!pic)
        return {};
    // The format stored with the picture is believed; its bytes are looked at when that names none
    // of these four.
    switch (pic->format()) {
    case CoverArt::JPEG: return QStringLiteral("image/jpeg");
    case CoverArt::PNG: return QStringLiteral("image/png");
    case CoverArt::BMP: return QStringLiteral("image/bmp");
    case CoverArt::GIF: return QStringLiteral("image/gif");
    default: break;
    }
    const TagLib::ByteVector data = pic->data();
    return pictureMime(QByteArray(data.data(), qsizetype(data.size())));
}

QString MP4GetVersionW(TagSession& s)
{
    TagLib::MP4::File* mp4 = s.current() ? mp4Of(*s.current()) : nullptr;
    // Sixteen bytes are the least that hold size, name, brand and minor version.
    if (!mp4 || mp4->length() < 16)
        return {};
    // The file-type atom opens the file (that is how it was known): size, "ftyp", brand, minor version.
    mp4->seek(8);
    const TagLib::ByteVector bytes = mp4->readBlock(8);
    if (bytes.size() != 8)
        return {};
    // The brand is padded with blanks to four characters: "M4A " followed by the bytes 00 00 02 00
    // gives "M4A 512".
    const QString brand = QString::fromLatin1(bytes.data(), 4).trimmed();
    return brand + u' ' + QString::number(bytes.toUInt(4U, true));
}

qint16 MP4SaveChangesToFileW(TagSession& s, const QString& Filename) { return s.save(mp4Kind, Filename); }
qint16 MP4SaveChangesW(TagSession& s) { return s.saveCurrent(mp4Kind); }

void MP4SetTextFrameW(TagSession& s, qint32 frameID, const QString& textString)
{
    writeMp4Item(s, mp4ItemKey(frameID), textString);
}

QString MP4GetTextFrameW(TagSession& s, qint32 frameID) { return readMp4Item(s, mp4ItemKey(frameID)); }

void MP4SetiTuneFrameW(TagSession& s, const QString& frameID, const QString& textString)
{
    // An empty name would make a key that ends in a bare colon, so the call does nothing.
    if (!frameID.isEmpty())
        writeMp4Item(s, mp4FreeFormKey(frameID), textString);
}

QString MP4GetiTuneFrameW(TagSession& s, const QString& frameID)
{
    return frameID.isEmpty() ? QString() : readMp4Item(s, mp4FreeFormKey(frameID));
}

} // namespace sonavi::platform::tags
