#include "platform/tags/xiph.h"

#include "platform/tags/tagfile.h"
#include "platform/tags/tagtext.h"

#include <taglib/flacfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

namespace sonavi::platform::tags {

namespace {

const QByteArray xiphVendorField = QByteArrayLiteral("xiph.vendor");

TagLib::String xiphKey(const QString& key) { return toTagString(key).upper(); }

quint32 xiphLe32(const TagLib::ByteVector& v, unsigned int at) { return v.toUInt(at, false); }

} // namespace

QString readXiphItem(const TagLib::Ogg::XiphComment* comment, const QString& key)
{
    if (!comment || key.isEmpty())
        return {};
    const TagLib::Ogg::FieldListMap& items = comment->fieldListMap();
    const auto it = items.find(xiphKey(key));
    return it == items.end() ? QString() : fromTagString(it->second.toString(" / "));
}

void writeXiphItem(TagLib::Ogg::XiphComment& comment, const QString& key, const QString& text)
{
    if (key.isEmpty())
        return;
    if (text.isEmpty())
        comment.removeFields(xiphKey(key));
    else
        comment.addField(xiphKey(key), toTagString(text), true);
}

QString xiphItemKeys(const TagLib::Ogg::XiphComment* comment)
{
    QStringList keys;
    if (comment)
        for (const auto& [key, values] : comment->fieldListMap())
            keys << fromTagString(key);
    return keys.join(u',');
}

QString xiphVendor(const TagFile& file, const TagLib::Ogg::XiphComment* comment)
{
    const auto it = file.ownFields.find(xiphVendorField);
    if (it != file.ownFields.end())
        return QString::fromUtf8(it->second);
    return comment ? fromTagString(comment->vendorID()) : QString();
}

void setPendingVendor(TagFile& file, const QString& vendor) { file.ownFields[xiphVendorField] = vendor.toUtf8(); }

TagLib::ByteVector withVendor(const TagLib::ByteVector& rendered, const QString& vendor)
{
    if (rendered.size() < 4)
        return {};
    const quint32 oldLength = xiphLe32(rendered, 0);
    if (oldLength > rendered.size() - 4)
        return {};
    const QByteArray bytes = vendor.toUtf8();
    TagLib::ByteVector out = TagLib::ByteVector::fromUInt(quint32(bytes.size()), false);
    out.append(TagLib::ByteVector(bytes.constData(), unsigned(bytes.size())));
    out.append(rendered.mid(4 + oldLength));
    return out;
}

bool saveVorbis(TagFile& file)
{
    TagLib::Vorbis::File* vorbis = file.vorbis();
    if (!vorbis)
        return false;
    const auto it = file.ownFields.find(xiphVendorField);
    if (it == file.ownFields.end())
        return vorbis->save();
    const TagLib::ByteVector comment = withVendor(vorbis->tag()->render(true), QString::fromUtf8(it->second));
    if (comment.isEmpty())
        return false;
    TagLib::ByteVector packet("\x03vorbis", 7);
    packet.append(comment);
    vorbis->setPacket(1, packet);
    return vorbis->TagLib::Ogg::File::save();
}

bool saveFlac(TagFile& file)
{
    auto* flac = dynamic_cast<TagLib::FLAC::File*>(&file.file());
    if (!flac || !flac->save())
        return false;
    const auto it = file.ownFields.find(xiphVendorField);
    if (it == file.ownFields.end())
        return true;

    // TagLib has just written the comment block; find it and put the vendor text into it.
    const auto fileLength = quint64(flac->length());
    flac->seek(0);
    if (flac->readBlock(4) != TagLib::ByteVector("fLaC", 4))
        return false;
    quint64 at = 4;
    for (;;) {
        if (at + 4 > fileLength)
            return false;
        flac->seek(long(at));
        const TagLib::ByteVector header = flac->readBlock(4);
        if (header.size() != 4)
            return false;
        const bool last = (header[0] & 0x80) != 0;
        const int type = header[0] & 0x7f;
        const quint32 length = header.toUInt(1U, 3U, true);
        if (at + 4 + length > fileLength)
            return false;
        if (type == 4) {
            const TagLib::ByteVector block = flac->readBlock(length);
            const TagLib::ByteVector changed = withVendor(block, QString::fromUtf8(it->second));
            if (changed.isEmpty() || changed.size() >= (1U << 24))
                return false;
            TagLib::ByteVector newHeader(1, char(header[0]));
            newHeader.append(TagLib::ByteVector::fromUInt(changed.size(), true).mid(1));
            flac->insert(newHeader + changed, static_cast<unsigned long>(at), 4 + length);
            return true;
        }
        if (last)
            return false;
        at += 4 + length;
    }
}

} // namespace sonavi::platform::tags
