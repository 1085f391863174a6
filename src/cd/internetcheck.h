#pragma once

namespace sonavi {

// Whether the system reports a connection to the Internet; a system that cannot tell counts as connected.
bool internetConnected();

} // namespace sonavi
