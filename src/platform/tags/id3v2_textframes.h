#pragma once
// ID3v2 text frames by frame id, and the genre.

#include <QString>

namespace sonavi::platform::tags {

class TagSession;

QString ID3V2GetTextFrameW(TagSession& s, qint32 frameID);
void ID3V2SetTextFrameW(TagSession& s, qint32 frameID, const QString& textString);
QString ID3V2GetGenreW(TagSession& s);
void ID3V2SetGenreW(TagSession& s, const QString& textString);

} // namespace sonavi::platform::tags
