#include "platform/tags/tagtext.h"

#include "core/textcodec.h"

#include <QStringList>

#include <climits>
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

QString joinedTagValues(const TagLib::StringList& values)
{
    QStringList texts;
    for (const TagLib::String& value : values)
        if (const QString text = fromTagString(value); !text.isEmpty() && !texts.contains(text))
            texts << text;
    return texts.join(QStringLiteral(" / "));
}

QByteArray windows1252Bytes(const QString& text, int maxBytes, bool* whole)
{
    QByteArray bytes;
    if (whole)
        *whole = true;
    for (qsizetype i = 0; i < text.size() && bytes.size() < maxBytes; ++i) {
        const int code = windows1252Code(text.at(i));
        if (code < 0 && whole)
            *whole = false;
        bytes.append(code < 0 ? '?' : char(code));
        // A character beyond the 16-bit range is one "?", not two.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return bytes;
}

QString windows1252Text(const QString& text, int maxBytes) { return fromWindows1252(windows1252Bytes(text, maxBytes)); }

namespace {

// TagLib reads the 30-byte comment of a 1.0 tag past the text handler, as Latin-1: its characters are the
// bytes. Between 80h and 9Fh Windows-1252 has other characters; elsewhere the two agree.
QString latin1AsWindows1252(QString text)
{
    for (QChar& c : text)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = windows1252Char(c.unicode());
    return text;
}

} // namespace

QString id3v1Comment(const TagLib::ID3v1::Tag& tag) { return latin1AsWindows1252(fromTagString(tag.comment())).trimmed(); }

// Such a comment, kept from the file, is written back as the bytes it came from.
QByteArray id3v1FieldBytes(const TagLib::String& text)
{
    return windows1252Bytes(latin1AsWindows1252(fromTagString(text)), INT_MAX);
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
        return toTagString(fromWindows1252(bytes).trimmed());
    }
    TagLib::ByteVector render(const TagLib::String& text) const override
    {
        const QByteArray bytes = id3v1FieldBytes(text);
        return TagLib::ByteVector(bytes.constData(), static_cast<unsigned int>(bytes.size()));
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
