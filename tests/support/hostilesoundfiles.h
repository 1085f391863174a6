#pragma once

// Files that have kept a sound library busy for ever or blocked its open, each made by a plain function at
// test time (the large ones sparse, where their bulk is nothing).

#include <QString>
#include <QtGlobal>

namespace sonavi::test {

// Seconds of Ogg Vorbis that the fake-page file starts with.
inline constexpr double kFakePageOggSeconds = 3.0;

// An Ogg Vorbis of three seconds followed by `fakeBytes` of 282-byte page headers ("OggS", 255 segments of
// 255 bytes each) that hold no body and have a wrong checksum.
bool writeFakePageOgg(const QString& path, qint64 fakeBytes = 20'000'000);

enum class ModuleKind { Mod, Xm };
// A tracker module of a second or two, padded with zero bytes (a hole, not written) to `size`.
bool writePaddedModule(const QString& path, ModuleKind kind, qint64 size = (qint64(64) << 20) - 1);

// A named pipe that nobody writes to: an open that waits for a writer waits for ever.
bool makeNamedPipe(const QString& path);

// An RF64 WAVE whose ds64 chunk gives the largest signed 64-bit number as the file's and the sound's size,
// followed by a tenth of a second of stereo samples at 44.1 kHz.
bool writeRf64WithEndlessSizes(const QString& path);

// `cat a.ogg b.opus`: Ogg Vorbis of `vorbisSeconds` chained with Ogg Opus of a second.
bool writeChainedVorbisOpus(const QString& path, double vorbisSeconds = 1.0);

} // namespace sonavi::test
