#pragma once
// What the shell calls in parts of the program that later work builds; an unset hook is a step that
// does nothing.

#include <functional>

class QWidget;

namespace sonavi {

// The sampler window frmSample (loaded, hidden, when it was not); nullptr while there is none.
inline std::function<QWidget*()> SamplerWindow;

} // namespace sonavi
