#pragma once
// The burn's work on the user's files beside the host's window: a share whose server is gone holds a worker of
// the library's, never the window. The library links no other part of the program, so it keeps this one tool.

#include <functional>

namespace discwright {

// Runs work on a thread of its own and lets the host's events run until it has returned (a nested event loop),
// as the burn lets them run between its steps. False when the wait ended first, at the host's end (or when no
// thread could be had); work then ends on its own, and what it uses it must hold itself.
bool waitWhileHostAnswers(std::function<void()> work);

} // namespace discwright
