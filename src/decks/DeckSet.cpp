#include "decks/DeckSet.h"

#include <algorithm>
#include <vector>

namespace sonavi {

namespace {

// The sets alive, the one in force last.
std::vector<DeckSet*>& alive()
{
    static std::vector<DeckSet*> sets;
    return sets;
}

bool standInMade = false;

} // namespace

DeckSet::DeckSet(QObject* parent)
    : QObject(parent)
{
    if (!standInMade)
        alive().push_back(this);
}

DeckSet::~DeckSet()
{
    auto& sets = alive();
    sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
}

std::optional<int> DeckSet::eqSliderValue(int band) const
{
    if (band < 0 || band >= static_cast<int>(eqSliderValues_.size()))
        return std::nullopt;
    return eqSliderValues_[static_cast<std::size_t>(band)];
}

void DeckSet::setEqSliderValue(int band, std::optional<int> value)
{
    if (band >= 0 && band < static_cast<int>(eqSliderValues_.size()))
        eqSliderValues_[static_cast<std::size_t>(band)] = value;
}

DeckSet& decks()
{
    if (!alive().empty())
        return *alive().back();
    // Code that runs without a main window (a probe, a lone routine) gets a set of its own, which never
    // takes the place of a real one.
    static DeckSet* standIn = [] {
        standInMade = true;
        auto* set = new DeckSet;
        standInMade = false;
        return set;
    }();
    return *standIn;
}

} // namespace sonavi
