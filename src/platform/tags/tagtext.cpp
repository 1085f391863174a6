#include "platform/tags/tagtext.h"

#include "core/textcodec.h"

#include <mutex>
#include <taglib/id3v1tag.h>

namespace sonavi::platform::tags {

TagLib::String toTagString(const QString& text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

QString fromTagString(const TagLib::String& text)
{
    return QString::fromStdString(text.to8Bit(true));
}

namespace {

class Id3v1TextForm : public TagLib::ID3v1::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override
    {
        QByteArray bytes(data.data(), qsizetype(data.size()));
        const qsizetype zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        return toTagString(fromSystemBytes(bytes).trimmed());
    }
    TagLib::ByteVector render(const TagLib::String& text) const override
    {
        const std::string bytes = text.to8Bit(true);
        return TagLib::ByteVector(bytes.data(), static_cast<unsigned int>(bytes.size()));
    }
};

} // namespace

void installId3v1TextForm()
{
    static Id3v1TextForm form;
    static std::once_flag once;
    std::call_once(once, [] { TagLib::ID3v1::Tag::setStringHandler(&form); });
}

} // namespace sonavi::platform::tags
