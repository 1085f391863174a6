#pragma once
// Thin wrappers over the audio engine: 32-bit byte counts, the version word and narrow texts.

#include "platform/audio/audio.h"

#include <QString>

namespace sonavi {

// The upper and lower 16 bits of x.
quint32 HiWord(qint32 x);
quint32 LoWord(qint32 x);

// The engine's version: major "." minor ("2.0").
QString BassVersionString();

// A zero-terminated narrow text in the system code page; "" for a null address or an empty text.
QString AnsiPtrToString(const char* pointer);

// True when a search for normal files (not hidden, not folders) by this path yields a name. The last part
// of the path is a pattern (wildcards allowed); a path ending in a separator searches the whole folder.
bool FileExistsDir(const QString& path);

// Byte counts pass to the engine as 32 bits with a high half of 0.
float ChannelBytes2Seconds(audio::Handle handle, qint32 bytes);
bool ChannelSetPosition(audio::Handle handle, qint32 bytes);
audio::Handle ChannelSetSync(audio::Handle handle, quint32 type, qint32 param, audio::SyncProc procedure,
                             void* user);

} // namespace sonavi
