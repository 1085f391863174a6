#pragma once
// Long words in texts that wrap at word boundaries.

#include <QString>

class QFontMetrics;

namespace sonavi {

// The text with a zero-width space at every character boundary of each word (a run without blanks) that is wider
// than width in metrics' font: a label that wraps at word boundaries then wraps such a word, a long path, anywhere
// instead of running past its edge. Other words and the blanks stay as they are.
QString wrapAnywhereText(const QString& text, const QFontMetrics& metrics, int width);

} // namespace sonavi
