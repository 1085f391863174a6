#pragma once
// ID3v2 routines that work on the tag as a whole.

#include <QString>

namespace sonavi::platform::tags {

class TagSession;

qint16 ID3V2GetFrameCountW(TagSession& s, qint32 id);
qint16 ID3V2DeleteAllFramesW(TagSession& s, qint32 id);
qint16 ID3V2DeleteSelectedFrameW(TagSession& s, qint32 id, qint16 Index);
QString ID3V2GetVersionW(TagSession& s);
// The next save of the current file writes ID3v2 version format (3 or 4) with every text in encoding
// (0 Latin-1, 1 UTF-16, 2 UTF-16 big endian, 3 UTF-8; version 3 takes 0 and 1 only). A text that Latin-1
// can't hold is written as UTF-16 all the same.
qint16 ID3V2SetFormatAndEncodingW(TagSession& s, qint16 format, qint16 encoding);
// Replaces the chapters by one per track of the cue sheet Filename (title TIT2, performer TPE1, start at
// INDEX 01, end at the next track's start or the file's end) under an ordered table of contents "toc"
// titled like the sheet. 1, or 0 with an error text when the sheet can't be read or holds no valid track.
qint16 ID3V2ImportCueFileW(TagSession& s, const QString& Filename);
qint16 ID3V2SaveChangesToFileW(TagSession& s, const QString& Filename);
qint16 ID3V2SaveChangesW(TagSession& s);

} // namespace sonavi::platform::tags
