#pragma once
// The WAV family: the INFO list of a RIFF WAVE file by chunk id (packed like an ID3v2 frame id), the text of
// its DISP chunk, the format chunk's figures; the cart-chunk entries (cartchunk.h) are saved with them.

#include <QString>

namespace TagLib::RIFF::Info { class Tag; }

namespace sonavi::platform::tags {

class TagSession;
struct TagKind;

// The tag kind that WAV saves write: the INFO list, DISP and cart chunks, each in its place.
const TagKind& wavKind();

QString WAVGetTextFrameW(TagSession& s, qint32 frameID);
void WAVSetTextFrameW(TagSession& s, qint32 frameID, const QString& textString); // the empty text removes it
QString WAVGetDisplayTextW(TagSession& s);
void WAVSetDisplayTextW(TagSession& s, const QString& textString);

qint32 WAVGetBitsPerSampleW(TagSession& s);
qint32 WAVGetBlockAlignW(TagSession& s);
qint32 WAVGetBytesPerSecondW(TagSession& s);
qint32 WAVGetChannelsW(TagSession& s);
qint16 WAVGetFormatIDW(TagSession& s);
QString WAVGetFormatW(TagSession& s);
qint32 WAVGetHeaderSizeW(TagSession& s); // bytes before the audio data
qint16 WAVSaveChangesW(TagSession& s);
qint16 WAVSaveChangesToFileW(TagSession& s, const QString& Filename);
QString WAVGetInfoChunkIDsW(TagSession& s); // separated by ","

} // namespace sonavi::platform::tags

namespace sonavi::platform::tags {

class TagFile;

// A chunk of our own as the next save writes it: the pending data when there is some (then *pending is
// true), else the chunk as it stands in the file (empty when there is none).
QByteArray pendingRiffChunk(const TagFile& f, const QByteArray& id, bool* pending);
void setPendingRiffChunk(TagFile& f, const QByteArray& id, const QByteArray& data);
// The INFO list of a WAV file, to be changed: the next save writes it.
TagLib::RIFF::Info::Tag& editedInfoTag(TagFile& f);

} // namespace sonavi::platform::tags
