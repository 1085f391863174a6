#pragma once
// The chunks of a RIFF WAVE file as they stand in it, for what TagLib keeps to itself (the format chunk's
// sizes, the DISP and cart chunks), and a writer that replaces or adds whole chunks and leaves every other
// chunk byte for byte as it was. Every size read is bounded by the file.

#include <QByteArray>
#include <map>
#include <optional>
#include <vector>

namespace TagLib { class File; }

namespace sonavi::platform::tags {

struct RiffChunk {
    QByteArray id;      // four characters
    quint64 offset = 0; // of the chunk header
    quint32 size = 0;   // of the data, without the pad byte
    quint32 claimed = 0; // the size its header gives, more than size when the file ends before the chunk
};

// The top-level chunks after the "RIFF....WAVE" header, as far as they lie within the file; a chunk whose
// size runs past the end is cut to the file.
std::vector<RiffChunk> riffChunks(TagLib::File& file);
// The data of the first chunk with this id; nullopt when there is none.
std::optional<QByteArray> riffChunkData(TagLib::File& file, const QByteArray& id);
// Replaces the first chunk of each key with the given data in its place (adds one at the end when there is
// none; empty data removes it), with the pad byte after odd-sized data, and sets the RIFF size. A key is a
// chunk id, or "LIST" and the list's form type ("LISTINFO"), the data then starting with the form type.
// A chunk that claims more bytes than the file holds (a recording cut short) is first given the length it
// has, so that nothing written after it becomes part of it. False when the file is no RIFF file.
bool writeRiffChunks(TagLib::File& file, const std::map<QByteArray, QByteArray>& chunks);

} // namespace sonavi::platform::tags
