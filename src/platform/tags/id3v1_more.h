#pragma once
// ID3v1 routines beside the fields: the genre by number, whether a tag exists, removing it.

#include <QString>

namespace sonavi::platform::tags {

class TagSession;

// 255 is "no genre"; other numbers outside the genre table are refused.
qint16 ID3V1GetGenreIDW(TagSession& s);
void ID3V1SetGenreIDW(TagSession& s, qint16 genreID);
qint16 ID3V1ExistsW(TagSession& s);
qint16 ID3V1RemoveTagFromFileW(TagSession& s, const QString& Filename);
qint16 ID3V1RemoveTagW(TagSession& s);

} // namespace sonavi::platform::tags
