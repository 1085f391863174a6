#pragma once
// The rating that tagging programs keep with a title, read from the file that tags analysed last
// (format: the code AUDIOAnalyzeFile gave): in an MPEG file the last ID3v2 comment described
// "MusicMatch_Preference", in an Ogg Vorbis file the Vorbis comment item of that name.

#include <QString>

namespace sonavi {

class clsAudioGenie;

QString titleRating(clsAudioGenie& tags, qint16 format);

} // namespace sonavi
