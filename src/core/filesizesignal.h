#pragma once
// A process over its file size limit (ulimit -f) is killed by SIGXFSZ at the first write past it. Ignored,
// that write fails with EFBIG instead, and the writer reports it as it would a full disk.

namespace sonavi {

void ignoreFileSizeSignal();

} // namespace sonavi
