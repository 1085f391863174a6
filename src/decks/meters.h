#pragma once
// The meter tick of Timer2 and the style menu VUMeter.

#include <array>

class QString;

namespace sonavi {

class MeterControls;

enum class MeterFill { Keep, Solid, Transparent };

// A checkable item of VUMeter and what choosing it sets.
struct MeterStyleItem {
    const char* name;    // objectName
    const char* caption; // menu text
    const char* style;   // VuStyle
    const char* colour;  // VuColor; nullptr leaves it
    MeterFill fill;      // fill style of both meter pictures
    bool blinker;        // in the submenu "Blinker"
};

// In menu order.
const std::array<MeterStyleItem, 11>& meterStyleItems();

// One tick: unless VuStyle is "Kein", both decks' meters drawn from their streams (Player 2's is left to
// the audio CD display while Player 2 plays an audio CD).
void Timer2_Timer(MeterControls& meters);

// The item (by index into meterStyleItems) chosen: VuStyle, VuColor and the fill style set, its check
// mark alone set. Nothing is stored; the next tick shows the style.
void ChooseMeterStyle(MeterControls& meters, int item);

} // namespace sonavi
