#include "platform/tags/lyrics3tag.h"

#include "core/textcodec.h"
#include "platform/tags/tagtext.h"

#include <algorithm>

namespace sonavi::platform::tags {

namespace {

constexpr qsizetype kLyrics1Max = 5100;
const QByteArray kBegin = "LYRICSBEGIN";

// A run of decimal digits; -1 when any byte is no digit.
qint64 digits(const QByteArray& bytes)
{
    qint64 value = 0;
    for (char c : bytes) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return bytes.isEmpty() ? -1 : value;
}

} // namespace

QString Lyrics3Tag::field(const char* id) const
{
    for (const auto& [key, text] : fields)
        if (key == id)
            return text;
    return {};
}

void Lyrics3Tag::setField(const char* id, const QString& text)
{
    const auto isId = [id](const auto& f) { return f.first == id; };
    const auto first = std::find_if(fields.begin(), fields.end(), isId);
    if (first == fields.end()) {
        if (!text.isEmpty())
            fields.emplace_back(QByteArray(id), text);
        return;
    }
    // A field found twice in a file is one field: the first copy takes the text, the others go.
    fields.erase(std::remove_if(std::next(first), fields.end(), isId), fields.end());
    if (text.isEmpty())
        fields.erase(first);
    else
        first->second = text;
}

Lyrics3Tag parseLyrics3(const QByteArray& tail, qint64 tailOffset)
{
    Lyrics3Tag tag;
    tag.start = tailOffset + tail.size();
    if (tail.endsWith("LYRICS200") && tail.size() >= 15) {
        const qint64 size = digits(tail.mid(tail.size() - 15, 6));
        const qsizetype begin = tail.size() - 15 - qsizetype(size);
        if (size < kBegin.size() || begin < 0 || tail.mid(begin, kBegin.size()) != kBegin) {
            tag.malformed = true;
            return tag;
        }
        std::vector<std::pair<QByteArray, QString>> fields;
        for (qsizetype pos = begin + kBegin.size(); pos < tail.size() - 15;) {
            const qint64 length = pos + 8 <= tail.size() - 15 ? digits(tail.mid(pos + 3, 5)) : -1;
            if (length < 0 || pos + 8 + length > tail.size() - 15) {
                tag.malformed = true;
                return tag;
            }
            fields.emplace_back(tail.mid(pos, 3), fromWindows1252(tail.mid(pos + 8, qsizetype(length))));
            pos += 8 + qsizetype(length);
        }
        tag.fields = std::move(fields);
        tag.onDisk = true;
        tag.version = 2;
        tag.start = tailOffset + begin;
        tag.size = size + 15;
        return tag;
    }
    if (tail.endsWith("LYRICSEND")) {
        const qsizetype end = tail.size() - 9;
        const qsizetype from = qMax<qsizetype>(0, end - kLyrics1Max - kBegin.size());
        const qsizetype begin = tail.lastIndexOf(kBegin, end - kBegin.size());
        if (begin < from || begin < 0) {
            tag.malformed = true;
            return tag;
        }
        tag.setField("LYR", fromWindows1252(tail.mid(begin + kBegin.size(), end - begin - kBegin.size())));
        tag.onDisk = true;
        tag.version = 1;
        tag.start = tailOffset + begin;
        tag.size = tail.size() - begin;
    }
    return tag;
}

QByteArray serializeLyrics3(const Lyrics3Tag& tag)
{
    if (!tag.hasFields())
        return {};
    QByteArray body = kBegin;
    // The indication field comes first, as readers expect it.
    auto ordered = tag.fields;
    std::stable_partition(ordered.begin(), ordered.end(), [](const auto& f) { return f.first == "IND"; });
    for (const auto& [id, text] : ordered) {
        const QByteArray bytes = windows1252Bytes(text, kLyrics3FieldBytes);
        body += id.left(3).leftJustified(3, ' ') + QByteArray::number(bytes.size()).rightJustified(5, '0') + bytes;
    }
    if (body.size() > 999999)
        return {};
    return body + QByteArray::number(body.size()).rightJustified(6, '0') + "LYRICS200";
}

} // namespace sonavi::platform::tags
