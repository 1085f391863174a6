#pragma once
// A cue point as the playlists keep it: seconds as a single-precision number in the user's number format
// (a comma in a German locale).

#include <QString>
#include <optional>

namespace sonavi {

// Seconds in the user's number format, or failing that with a point; none for any other text.
std::optional<float> cueSeconds(const QString& text);
// The seconds with up to seven significant digits in the user's number format.
QString cueText(float seconds);

} // namespace sonavi
