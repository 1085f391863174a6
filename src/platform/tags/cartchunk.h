#pragma once
// The entries of the broadcast cart chunk of a RIFF WAVE file, numbered 0 (version) to 26 (tag text), as
// texts: the level reference as a number, a post timer as its usage and value ("SEG1 44100"). A chunk
// shorter than its fixed part reads within its bounds. Written by the WAV saves (riffinfo.h).

#include <QString>

namespace sonavi::platform::tags {

class TagSession;

// An index outside 0 to 26 reads as the empty text; written, it is refused and the next WAV save fails.
QString WAVGetCartChunkEntryW(TagSession& s, qint16 Index);
void WAVSetCartChunkEntryW(TagSession& s, qint16 Index, const QString& textString);

} // namespace sonavi::platform::tags
