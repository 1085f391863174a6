#pragma once
// ID3v2 URL frames by frame id, the play counter (PCNT), and the text of frames TagLib keeps as bytes.

#include <QString>
#include <taglib/tbytevector.h>

namespace TagLib::ID3v2 { class Frame; class Tag; }

namespace sonavi::platform::tags {

class TagSession;

QString ID3V2GetURLFrameW(TagSession& s, qint32 frameID);
void ID3V2SetURLFrameW(TagSession& s, qint32 frameID, const QString& textString);
qint32 ID3V2GetPlayCounterW(TagSession& s);
void ID3V2SetPlayCounterW(TagSession& s, qint32 Counter);

// A frame's bytes as TagLib's frame constructors take them: id, size, no flags, body.
TagLib::ByteVector rawId3v2Frame(const char* id, const TagLib::ByteVector& body);

// A text frame body: an encoding byte, then the text.
QString decodeId3v2TextBody(const TagLib::ByteVector& body);

// The text of a text frame, also of one TagLib keeps only as raw bytes.
QString id3v2FrameText(const TagLib::ID3v2::Frame& frame);

} // namespace sonavi::platform::tags
