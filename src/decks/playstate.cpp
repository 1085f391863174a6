#include "decks/playstate.h"

#include <array>

namespace sonavi {

QString statusText(PlayState state)
{
    // In the order of PlayState; "bereit" is the labels' design text, a start under way shows nothing.
    static constexpr std::array<const char*, 10> texts {"bereit", "",     "play",   "pause",   "stop",
                                                        "mute",   "scan", "prüfen", "Fehler!", "CD Audio"};
    return QString::fromUtf8(texts[static_cast<std::size_t>(state)]);
}

} // namespace sonavi
