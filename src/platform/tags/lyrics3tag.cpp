/*
 * Finds, parses and builds Lyrics3 tags as plain bytes, without touching a file itself.
 * lyrics3TagStart recognises a tag by its last bytes and works back to LYRICSBEGIN through a read
 * function; parseLyrics3 calls it on a tail already in memory and splits the tag into fields.
 * serializeLyrics3 does the reverse, in version 2 form only. The field list keeps its order, and
 * setField leaves one field at most under the id it sets.
 */
#include "platform/tags/lyrics3tag.h"

#include "core/textcodec.h"
#include "platform/tags/tagtext.h"

#include <algorithm>

namespace sonavi::platform::tags {

namespace {

// The longest version 1 text that is searched for its LYRICSBEGIN, in bytes.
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
    // first is still valid, since erasing from a vector only invalidates what lies from the erased
    // place on.
    if (text.isEmpty())
        fields.erase(first);
    else
        first->second = text;
}

qint64 lyrics3TagStart(const std::function<QByteArray(qint64 offset, qint64 size)>& read, qint64 end)
{
    // A version 2 trailer has 15 bytes: six size digits and LYRICS200.
    if (end < 15)
        return -1;
    const QByteArray trailer = read(end - 15, 15);
    if (trailer.size() == 15 && trailer.endsWith("LYRICS200")) {
        const qint64 size = digits(trailer.left(6));
        // The size counts from LYRICSBEGIN up to the digits, without the trailer. With end 1000
        // and "000100LYRICS200", the tag begins at 1000 - 15 - 100 = 885.
        const qint64 begin = end - 15 - size;
        return size >= kBegin.size() && begin >= 0 && read(begin, kBegin.size()) == kBegin ? begin : -1;
    }
    if (trailer.endsWith("LYRICSEND")) {
        const qint64 from = qMax<qint64>(0, end - 9 - kLyrics1Max - kBegin.size());
        // Version 1 stores no size, so the LYRICSBEGIN nearest to the end marker is taken.
        const qsizetype at = read(from, end - 9 - from).lastIndexOf(kBegin);
        return at >= 0 ? from + at : -1;
    }
    return -1;
}

Lyrics3Tag parseLyrics3(const QByteArray& tail, qint64 tailOffset)
{
    Lyrics3Tag tag;
    // Stays so when no tag is found: writeLyrics3 inserts a new tag at the end of the tail.
    tag.start = tailOffset + tail.size();
    const bool version2 = tail.endsWith("LYRICS200") && tail.size() >= 15;
    if (!version2 && !tail.endsWith("LYRICSEND"))
        return tag;
    const qint64 start = lyrics3TagStart([&](qint64 offset, qint64 size) { return tail.mid(offset - tailOffset, size); },
                                         tailOffset + tail.size());
    const qsizetype begin = qsizetype(start - tailOffset);
    if (start < 0 || begin < 0) {
        tag.malformed = true;
        return tag;
    }
    if (version2) {
        // Collected apart from tag, so that a broken field leaves a malformed tag without half of
        // its fields.
        std::vector<std::pair<QByteArray, QString>> fields;
        for (qsizetype pos = begin + kBegin.size(); pos < tail.size() - 15;) {
            // A field is three id letters, five length digits and the text: "ETT00005Hello" moves
            // pos by 13. Neither header nor text may reach into the trailer.
            const qint64 length = pos + 8 <= tail.size() - 15 ? digits(tail.mid(pos + 3, 5)) : -1;
            if (length < 0 || pos + 8 + length > tail.size() - 15) {
                tag.malformed = true;
                return tag;
            }
            fields.emplace_back(tail.mid(pos, 3), fromWindows1252(tail.mid(pos + 8, qsizetype(length))));
            pos += 8 + qsizetype(length);
        }
        tag.fields = std::move(fields);
        tag.version = 2;
    } else {
        tag.setField("LYR", fromWindows1252(tail.mid(begin + kBegin.size(), tail.size() - 9 - begin - kBegin.size())));
        tag.version = 1;
    }
    tag.onDisk = true;
    tag.start = start;
    // Includes the trailer, so it is 15 more than the size a version 2 trailer states.
    tag.size = tail.size() - begin;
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
        // rightJustified pads but does not cut, so kLyrics3FieldBytes must not exceed 99999, the
        // most that five digits hold.
        body += id.left(3).leftJustified(3, ' ') + QByteArray::number(bytes.size()).rightJustified(5, '0') + bytes;
    }
    if (body.size() > 999999)
        return {};
    // A lone title "Hello" makes 11 + 13 = 24 bytes, followed by "000024LYRICS200".
    return body + QByteArray::number(body.size()).rightJustified(6, '0') + "LYRICS200";
}

} // namespace sonavi::platform::tags
