#pragma once
// Whether a window's texts can be read whole: a text wider or taller than the room its control gives it,
// or two texts of neighbouring controls drawn over each other, is reported by the control's name.

#include <string>

class QAbstractItemView;
class QPlainTextEdit;
class QWidget;

namespace sonavi::test {

// root and the controls under it that show (or would show with root) and whose text is cut, and the pairs "A/B" of
// sibling controls whose texts overlap, joined by "; ". Controls that a later sibling covers whole are
// not seen and not looked at. Empty when every text can be read.
std::string clippedTexts(const QWidget* root);

// The cells of view on screen (its shown columns) and the sections of its column header whose text is cut: elided
// because it is wider than the room the style gives it, or taller than its row. Joined by "; "; empty when every
// text can be read.
std::string clippedCells(const QAbstractItemView* view);

// The lines of box that it cannot show whole at its size (below its bottom edge, or wider than it when it does not
// wrap), joined by "; ". Empty when the whole text can be read without scrolling.
std::string clippedLines(const QPlainTextEdit* box);

} // namespace sonavi::test
