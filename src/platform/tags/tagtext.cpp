#include "platform/tags/tagtext.h"

#include <QStringDecoder>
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

QString cutToUtf8Bytes(const QString& text, int maxBytes)
{
    int bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size()
                          && text.at(end + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(text.at(end), text.at(end + 1)) : text.at(end).unicode();
        const int width = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

QString decodeLegacyText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Windows-1252: Latin-1 except for 0x80..0x9F.
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString result;
    result.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = quint8(c);
        result.append(b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b));
    }
    return result;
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
        return toTagString(decodeLegacyText(bytes).trimmed());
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
