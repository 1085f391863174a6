#pragma once
// Window geometry is given in twips; at 96 dpi 15 twips make one pixel.

#include "core/rounding.h"

#include <QRect>

namespace sonavi {

inline constexpr int kTwipsPerPixel = 15;

inline int twipsToPixels(double twips) { return roundToInt(twips / kTwipsPerPixel); }
inline int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }
inline QRect twipRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace sonavi
