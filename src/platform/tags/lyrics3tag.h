#pragma once
// The Lyrics3 tag that sits just before the ID3v1 tag at the end of an MPEG file, in its published
// layouts: version 1 ("LYRICSBEGIN", lyrics, "LYRICSEND") and version 2 ("LYRICSBEGIN", fields of a
// three-letter id, a five-digit size and the text, a six-digit size of the whole and "LYRICS200").
// Reading follows no length past the bytes present; versions 1 and 2 are read, version 2 is written.

#include <QByteArray>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace sonavi::platform::tags {

// The most bytes a field of version 2 holds (its size has five digits).
inline constexpr int kLyrics3FieldBytes = 99999;

struct Lyrics3Tag {
    bool onDisk = false;   // found in the file when it was read
    // A Lyrics3 mark whose sizes don't hold, or an APE tag it would stand before whose size doesn't: it is
    // neither read nor saved, since its place is unknown.
    bool malformed = false;
    int version = 0;        // 1 or 2, of the tag on disk
    qint64 start = 0;       // offset of "LYRICSBEGIN"; where a new tag goes when there is none
    qint64 size = 0;        // bytes on disk, marks included
    std::vector<std::pair<QByteArray, QString>> fields; // id ("LYR", "ETT", ...) and text, in file order

    QString field(const char* id) const;
    void setField(const char* id, const QString& text); // the empty text removes the field
    bool hasFields() const { return !fields.empty(); }
};

// Where a Lyrics3 tag that ends at `end` starts, found by its marks and sizes alone (read(offset, size) gives the
// file's bytes there, fewer at its start); -1 where none ends there.
qint64 lyrics3TagStart(const std::function<QByteArray(qint64 offset, qint64 size)>& read, qint64 end);

// The tag in tail, the bytes of the file that end where the ID3v1 tag begins (or at the end of the file);
// tailOffset is the file offset of tail's first byte.
Lyrics3Tag parseLyrics3(const QByteArray& tail, qint64 tailOffset);

// Fields are read and written in Windows-1252. The tag in version 2 layout; empty when it has no fields. Fields are cut to the
// five-digit size.
QByteArray serializeLyrics3(const Lyrics3Tag& tag);

} // namespace sonavi::platform::tags
