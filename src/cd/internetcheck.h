#pragma once

#include <functional>

namespace sonavi {

// Whether the system reports a connection to the Internet; a system that cannot tell counts as connected.
bool internetConnected();
// Tests: the answer from now on; an empty function asks the system again.
void setInternetCheck(std::function<bool()> check);

} // namespace sonavi
