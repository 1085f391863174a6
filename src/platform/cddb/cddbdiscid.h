#pragma once

// The CDDB identity of a disc, formed from its table of contents.

#include "platform/audio/cd.h"

#include <QString>

namespace sonavi::cddb {

// Eight lower-case hexadecimal digits: the digit sums of the tracks' start seconds, the playing time and
// the track count.
QString discId(const audio::CdToc& toc);
// The arguments of "cddb query": the id, the track count, each track's start frame (with the 150 frames
// of the lead-in) and the disc's length in seconds.
QString queryArguments(const audio::CdToc& toc);
// A text that may name a disc's file and travel in a command: exactly eight lower-case hex digits.
bool isDiscId(const QString& text);

} // namespace sonavi::cddb
