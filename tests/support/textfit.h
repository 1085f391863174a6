#pragma once
// Whether a window's texts can be read whole: a text wider or taller than the room its control gives it,
// or two texts of neighbouring controls drawn over each other, is reported by the control's name.

#include <string>

class QWidget;

namespace sonavi::test {

// root and the controls under it that show (or would show with root) and whose text is cut, and the pairs "A/B" of
// sibling controls whose texts overlap, joined by "; ". Controls that a later sibling covers whole are
// not seen and not looked at. Empty when every text can be read.
std::string clippedTexts(const QWidget* root);

} // namespace sonavi::test
