#pragma once
// ID3v2 routines that work on the tag as a whole.

#include <QString>

namespace sonavi::platform::tags {

class TagSession;

qint16 ID3V2GetFrameCountW(TagSession& s, qint32 id);
qint16 ID3V2DeleteAllFramesW(TagSession& s, qint32 id);
qint16 ID3V2DeleteSelectedFrameW(TagSession& s, qint32 id, qint16 Index);
QString ID3V2GetVersionW(TagSession& s);
qint16 ID3V2SaveChangesToFileW(TagSession& s, const QString& Filename);
qint16 ID3V2SaveChangesW(TagSession& s);

} // namespace sonavi::platform::tags
