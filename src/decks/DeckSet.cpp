/*
 * Keeps the equalizer window's slider values behind a range check.
 */
#include "decks/DeckSet.h"


namespace sonavi {

DeckSet::DeckSet(Config& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings)
{
}

// An empty result means either an unknown band or one not set yet.
std::optional<int> DeckSet::eqSliderValue(int band) const
{
    if (band < 0 || band >= static_cast<int>(eqSliderValues_.size()))
        return std::nullopt;
    return eqSliderValues_[static_cast<std::size_t>(band)];
}

// Passing no value unsets the band.
void DeckSet::setEqSliderValue(int band, std::optional<int> value)
{
    if (band >= 0 && band < static_cast<int>(eqSliderValues_.size()))
        eqSliderValues_[static_cast<std::size_t>(band)] = value;
}

} // namespace sonavi
