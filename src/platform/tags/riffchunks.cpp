/*
 * Lists, reads, replaces, adds and removes the chunks of a RIFF/WAVE file through TagLib's plain
 * file access. riffChunks walks the chunk headers, and the other functions build on its list of
 * offsets. That list is valid only until the next insert, so writeRiffChunks fetches it anew for
 * each key and sets the RIFF size once at the end.
 */
#include "platform/tags/riffchunks.h"

#include <algorithm>
#include <taglib/tfile.h>

namespace sonavi::platform::tags {

std::vector<RiffChunk> riffChunks(TagLib::File& file)
{
    std::vector<RiffChunk> chunks;
    const auto length = quint64(file.length());
    file.seek(0);
    const TagLib::ByteVector head = file.readBlock(12);
    if (head.size() != 12 || !head.startsWith("RIFF") || head.mid(8, 4) != TagLib::ByteVector("WAVE", 4))
        return chunks;
    quint64 at = 12;
    while (at + 8 <= length) {
        file.seek(long(at));
        const TagLib::ByteVector header = file.readBlock(8);
        if (header.size() != 8)
            break;
        RiffChunk chunk;
        chunk.id = QByteArray(header.data(), 4);
        chunk.offset = at;
        chunk.claimed = header.toUInt(4U, false);
        // A size that runs past the end of the file is cut to what is there: a chunk at 100 that
        // claims 1000 bytes in a file of 500 gets 392.
        chunk.size = quint32(qMin<quint64>(chunk.claimed, length - at - 8));
        chunks.push_back(chunk);
        // Chunks start at even offsets, so an odd size is followed by a pad byte that the size
        // leaves out: 5 bytes of data move on by 14.
        at += 8 + quint64(chunk.size) + (chunk.size & 1);
    }
    return chunks;
}

// Reads the first chunk with this id. An empty chunk gives an empty array, a missing one nullopt.
std::optional<QByteArray> riffChunkData(TagLib::File& file, const QByteArray& id)
{
    for (const RiffChunk& chunk : riffChunks(file)) {
        if (chunk.id != id)
            continue;
        file.seek(long(chunk.offset + 8));
        const TagLib::ByteVector data = file.readBlock(chunk.size);
        return QByteArray(data.data(), qsizetype(data.size()));
    }
    return std::nullopt;
}

namespace {

// The first chunk a key names (see writeRiffChunks).
std::vector<RiffChunk>::const_iterator chunkOfKey(TagLib::File& file, const std::vector<RiffChunk>& list, const QByteArray& key)
{
    return std::find_if(list.begin(), list.end(), [&file, &key](const RiffChunk& c) {
        if (c.id != key.left(4))
            return false;
        if (key.size() == 4)
            return true;
        file.seek(long(c.offset + 8));
        // The size test keeps a shorter chunk from being matched by bytes that lie behind it.
        return c.size >= 4 && file.readBlock(4) == TagLib::ByteVector(key.constData() + 4, 4);
    });
}

} // namespace

// A key is a chunk id, or an id and the first four bytes of the chunk's data: "LISTINFO" means the
// LIST chunk that starts with INFO. Empty data removes the chunk.
bool writeRiffChunks(TagLib::File& file, const std::map<QByteArray, QByteArray>& chunks)
{
    file.seek(0);
    if (!file.readBlock(4).startsWith("RIFF"))
        return false;
    // Only the last chunk can claim too much. Its size is corrected first, or it would take in a
    // chunk added behind it.
    for (const RiffChunk& chunk : riffChunks(file)) {
        if (chunk.claimed > chunk.size) {
            file.seek(long(chunk.offset + 4));
            file.writeBlock(TagLib::ByteVector::fromUInt(chunk.size, false));
        }
    }
    for (const auto& [key, data] : chunks) {
        // The limit leaves room for the 8 header bytes within 32 bits.
        if ((key.size() != 4 && key.size() != 8) || quint64(data.size()) > 0xFFFFFFF0u)
            return false;
        TagLib::ByteVector bytes;
        if (!data.isEmpty()) {
            bytes = TagLib::ByteVector(key.constData(), 4);
            bytes.append(TagLib::ByteVector::fromUInt(quint32(data.size()), false));
            bytes.append(TagLib::ByteVector(data.constData(), unsigned(data.size())));
            if (data.size() & 1)
                bytes.append('\0');
        }
        const std::vector<RiffChunk> list = riffChunks(file);
        const auto old = chunkOfKey(file, list, key);
        if (old != list.end()) {
            // The old pad byte goes with it only when it is there.
            const quint64 padded = quint64(old->size) + (old->size & 1);
            // An odd last chunk may lack its pad byte: with 5 bytes of data at offset 100 of a
            // 113-byte file, 13 bytes are replaced, not 14.
            const quint64 taken = qMin<quint64>(8 + padded, quint64(file.length()) - old->offset);
            file.insert(bytes, static_cast<unsigned long>(old->offset), static_cast<unsigned long>(taken));
        } else if (!bytes.isEmpty()) {
            // Behind the RIFF header, for a file without chunks.
            quint64 end = 12;
            if (!list.empty())
                end = list.back().offset + 8 + list.back().size + (list.back().size & 1);
            // A last chunk without its pad byte gets one before the new chunk.
            if (end > quint64(file.length()))
                bytes = TagLib::ByteVector(1, '\0') + bytes;
            file.insert(bytes, static_cast<unsigned long>(qMin<quint64>(end, quint64(file.length()))), 0);
        }
    }
    file.seek(4);
    // The RIFF size leaves out the first 8 bytes, so a file of 1000 bytes states 992.
    file.writeBlock(TagLib::ByteVector::fromUInt(quint32(qMin<quint64>(quint64(file.length()) - 8, 0xFFFFFFFFu)), false));
    return true;
}

} // namespace sonavi::platform::tags
