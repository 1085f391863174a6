#include "platform/tags/wma.h"

#include "platform/tags/picturedata.h"
#include "platform/tags/refusal.h"
#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"

#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/asftag.h>
#include <iterator>
#include <optional>
#include <vector>

namespace sonavi::platform::tags {

namespace {

TagLib::ASF::File* asfOf(const TagFile& f)
{
    return f.format() == FormatWma ? dynamic_cast<TagLib::ASF::File*>(&f.file()) : nullptr;
}

const TagKind wmaKind{
    [](const TagFile& f) { return asfOf(f) != nullptr; },
    [](TagFile& f) { return !saveRefused(f) && asfOf(f)->save(); },
};

const TagLib::ASF::Tag* asfTag(TagSession& s)
{
    TagLib::ASF::File* asf = s.current() ? asfOf(*s.current()) : nullptr;
    return asf ? asf->tag() : nullptr;
}

const TagLib::String asfPictureKey("WM/Picture");

enum class ContentField { None, Title, Artist, Comment };

ContentField contentField(const QString& key)
{
    if (key == QLatin1String("WM/Title"))
        return ContentField::Title;
    if (key == QLatin1String("WM/Author"))
        return ContentField::Artist;
    if (key == QLatin1String("WM/Description"))
        return ContentField::Comment;
    return ContentField::None;
}

QString asfAttributeText(const TagLib::ASF::Attribute& a)
{
    switch (a.type()) {
    case TagLib::ASF::Attribute::UnicodeType: return fromTagString(a.toString());
    case TagLib::ASF::Attribute::BoolType: return QString::number(a.toBool());
    case TagLib::ASF::Attribute::DWordType: return QString::number(a.toUInt());
    case TagLib::ASF::Attribute::QWordType: return QString::number(a.toULongLong());
    case TagLib::ASF::Attribute::WordType: return QString::number(a.toUShort());
    default: return {};
    }
}

std::vector<TagLib::ASF::Picture> asfPictures(const TagLib::ASF::Tag* tag)
{
    std::vector<TagLib::ASF::Picture> out;
    if (tag && tag->contains(asfPictureKey))
        for (const TagLib::ASF::Attribute& a : tag->attribute(asfPictureKey))
            out.push_back(a.toPicture());
    return out;
}

std::optional<TagLib::ASF::Picture> asfPicture(TagSession& s, qint16 Index)
{
    const std::vector<TagLib::ASF::Picture> list = asfPictures(asfTag(s));
    if (Index < 1 || size_t(Index) > list.size())
        return std::nullopt;
    return list[size_t(Index - 1)];
}

qint16 addAsfPicture(TagSession& s, const QByteArray& data, const QString& description, qint16 type)
{
    return s.change(wmaKind, [data, description, type](TagFile& f) {
        TagLib::ASF::Picture pic;
        pic.setPicture(TagLib::ByteVector(data.constData(), unsigned(data.size())));
        pic.setMimeType(toTagString(pictureMime(data)));
        pic.setDescription(toTagString(description));
        pic.setType(TagLib::ASF::Picture::Type(type));
        asfOf(f)->tag()->addAttribute(asfPictureKey, TagLib::ASF::Attribute(pic));
    }) ? 1 : 0;
}

} // namespace

QString WMAGetUserItemW(TagSession& s, const QString& ItemKey)
{
    const TagLib::ASF::Tag* tag = asfTag(s);
    if (!tag || ItemKey.isEmpty())
        return {};
    switch (contentField(ItemKey)) {
    case ContentField::Title: return fromTagString(tag->title());
    case ContentField::Artist: return fromTagString(tag->artist());
    case ContentField::Comment: return fromTagString(tag->comment());
    case ContentField::None: break;
    }
    const TagLib::String key = toTagString(ItemKey);
    if (!tag->contains(key))
        return {};
    QStringList values;
    for (const TagLib::ASF::Attribute& a : tag->attribute(key))
        if (const QString text = asfAttributeText(a); !text.isEmpty())
            values << text;
    return values.join(QStringLiteral(" / "));
}

// The empty text removes the attribute; a number stays a number where the file held one.
void WMASetUserItemW(TagSession& s, const QString& ItemKey, const QString& textString)
{
    if (ItemKey.isEmpty())
        return;
    if (ItemKey == QLatin1String("WM/Picture")) {
        refuseEdit(s, wmaKind, TagError::EditRefused);
        return;
    }
    s.change(wmaKind, [ItemKey, textString](TagFile& f) {
        TagLib::ASF::Tag& tag = *asfOf(f)->tag();
        const TagLib::String text = toTagString(textString);
        switch (contentField(ItemKey)) {
        case ContentField::Title: tag.setTitle(text); return;
        case ContentField::Artist: tag.setArtist(text); return;
        case ContentField::Comment: tag.setComment(text); return;
        case ContentField::None: break;
        }
        const TagLib::String key = toTagString(ItemKey);
        if (textString.isEmpty()) {
            tag.removeItem(key);
            return;
        }
        bool number = false;
        const uint value = textString.toUInt(&number);
        const bool wasNumber = tag.contains(key) && !tag.attribute(key).isEmpty()
                               && tag.attribute(key).front().type() == TagLib::ASF::Attribute::DWordType;
        tag.setAttribute(key, number && wasNumber ? TagLib::ASF::Attribute(value) : TagLib::ASF::Attribute(text));
    });
}

qint16 WMADeletePictureW(TagSession& s, qint16 Index)
{
    if (!asfPicture(s, Index))
        return 0;
    return s.change(wmaKind, [Index](TagFile& f) {
        TagLib::ASF::Tag& tag = *asfOf(f)->tag();
        TagLib::ASF::AttributeList list = tag.attribute(asfPictureKey);
        if (Index < 1 || unsigned(Index) > list.size())
            return;
        list.erase(std::next(list.begin(), Index - 1));
        if (list.isEmpty())
            tag.removeItem(asfPictureKey);
        else
            tag.setAttribute(asfPictureKey, list);
    }) ? 1 : 0;
}

void WMADeletePicturesW(TagSession& s)
{
    s.change(wmaKind, [](TagFile& f) { asfOf(f)->tag()->removeItem(asfPictureKey); });
}

QString WMAGetItemKeysW(TagSession& s)
{
    QStringList keys;
    if (const TagLib::ASF::Tag* tag = asfTag(s)) {
        if (!tag->title().isEmpty())
            keys << QStringLiteral("WM/Title");
        if (!tag->artist().isEmpty())
            keys << QStringLiteral("WM/Author");
        if (!tag->comment().isEmpty())
            keys << QStringLiteral("WM/Description");
        for (const auto& [key, values] : tag->attributeListMap())
            keys << fromTagString(key);
    }
    return keys.join(u',');
}

qint32 WMAGetPictureArrayW(TagSession& s, QByteArray& arr, qint32 maxLen, qint16 Index)
{
    const std::optional<TagLib::ASF::Picture> pic = asfPicture(s, Index);
    return copyPictureBytes(s, arr, maxLen, pic ? pic->picture() : TagLib::ByteVector());
}

QString WMAGetPictureDescriptionW(TagSession& s, qint16 Index)
{
    const std::optional<TagLib::ASF::Picture> pic = asfPicture(s, Index);
    return pic ? fromTagString(pic->description()) : QString();
}

QString WMAGetPictureMimeW(TagSession& s, qint16 Index)
{
    const std::optional<TagLib::ASF::Picture> pic = asfPicture(s, Index);
    return pic ? fromTagString(pic->mimeType()) : QString();
}

qint32 WMAGetPictureSizeW(TagSession& s, qint16 Index)
{
    const std::optional<TagLib::ASF::Picture> pic = asfPicture(s, Index);
    return pic ? qint32(pic->picture().size()) : 0;
}

qint16 WMAGetPictureTypeW(TagSession& s, qint16 Index)
{
    const std::optional<TagLib::ASF::Picture> pic = asfPicture(s, Index);
    return pic ? qint16(pic->type()) : 0;
}

qint16 WMAGetPictureFileW(TagSession& s, const QString& Filename, qint16 Index)
{
    const std::optional<TagLib::ASF::Picture> pic = asfPicture(s, Index);
    return pic ? writePictureFile(s, Filename, pic->picture()) : qint16(0);
}

qint16 WMAGetPictureCountW(TagSession& s)
{
    return qint16(qMin<size_t>(asfPictures(asfTag(s)).size(), 32767));
}

qint16 WMAIsVBRW(TagSession& s)
{
    const TagLib::ASF::Tag* tag = asfTag(s);
    if (!tag || !tag->contains("IsVBR") || tag->attribute("IsVBR").isEmpty())
        return 0;
    const TagLib::ASF::Attribute& a = tag->attribute("IsVBR").front();
    return a.type() == TagLib::ASF::Attribute::BoolType ? qint16(a.toBool() ? 1 : 0)
                                                        : qint16(asfAttributeText(a).toUInt() != 0);
}

qint16 WMASaveChangesToFileW(TagSession& s, const QString& Filename) { return s.save(wmaKind, Filename); }
qint16 WMASaveChangesW(TagSession& s) { return s.saveCurrent(wmaKind); }

qint16 WMAAddPictureArrayW(TagSession& s, const QByteArray& arr, qint32 maxLen, const QString& Description,
                           qint16 PictureType, qint16 /*Index*/)
{
    QByteArray data;
    return takePictureBytes(s, arr, maxLen, &data) ? addAsfPicture(s, data, Description, PictureType) : qint16(0);
}

qint16 WMAAddPictureFileW(TagSession& s, const QString& Filename, const QString& Description, qint16 PictureType,
                          qint16 /*Index*/)
{
    QByteArray data;
    return readPictureFile(s, Filename, &data) ? addAsfPicture(s, data, Description, PictureType) : qint16(0);
}

} // namespace sonavi::platform::tags
