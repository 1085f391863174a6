#pragma once
// The one flush of the program's whole-file writes: what was written to a file reaches the disk before the file
// takes its place. A test stands in for it to hold a write at its flush.

#include <functional>

namespace sonavi {

// Brings the file open as fd to the disk: 0, or the system's error code.
int flushToDisk(int fd);

// While set, flushToDisk calls standIn instead (which may call realFlushToDisk); the one set before comes back.
using FlushStandIn = std::function<int(int fd)>;
FlushStandIn standInForFlush(FlushStandIn standIn);
int realFlushToDisk(int fd);

} // namespace sonavi
