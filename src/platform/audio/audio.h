#pragma once

// The program's audio engine: devices, file streams, playback, positions, attributes, levels,
// spectrum, effects and syncs. Every call is made from the GUI thread, but for a decode stream that a
// worker owns and reads (a tool's decode beside the window). A call on handle 0, on a
// freed handle or before any device is initialised fails quietly with the failure value named
// beside it. Positions and lengths count bytes of 16-bit PCM at the stream's own sample rate and
// channel count, whatever rate the stream plays at.

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

class QWidget;

namespace sonavi::audio {

class Decoder;

using Handle = quint32; // 0 = none; never reused within a run

// Values the callers pass.
inline constexpr quint32 kStreamDecode = 0x200000; // StreamCreateFile: decode only, never played
inline constexpr quint32 kSample8Bits = 1;         // ChannelGetInfo: the source's samples are 8-bit
inline constexpr quint32 kLoop = 4;                // StreamCreateFile, StreamPlay: restart at the end
inline constexpr quint32 kDataFft512 = 0x80000000; // ChannelGetData: 256 magnitudes of a 512-point FFT
inline constexpr quint32 kSyncEnd = 2;             // ChannelSetSync: the stream reached its end
inline constexpr quint32 kSyncCdError = 0x3E8;     // ChannelSetSync: a CD stream could not read its disc (cd.h)
inline constexpr quint32 kSyncOnetime = 0x80000000; // ChannelSetSync: remove the sync after it fired
inline constexpr quint32 kFxParamEq = 7;           // ChannelSetFX: parametric equalizer band
inline constexpr quint32 kFxReverb = 8;            // ChannelSetFX: reverb
inline constexpr int kLeaveRate = -1;              // ChannelSetAttributes: keep the value
inline constexpr int kOwnRate = 0;                 // ChannelSetAttributes: back to the stream's own rate
inline constexpr int kLeaveVolume = -1;
inline constexpr int kLeavePan = -101;
inline constexpr int kModuleRate = 44100;         // StreamCreateFile: tracker modules are rendered at this rate

// ChannelIsActive answers.
inline constexpr int kActiveStopped = 0;
inline constexpr int kActivePlaying = 1;
inline constexpr int kActiveStalled = 2; // playing, but the decoder has not caught up
inline constexpr int kActivePaused = 3;

struct EngineInfo {
    int effectsVersion = 0; // 8 or more: the effects of ChannelSetFX are available
    int outputRate = 0;     // sample rate of the current device
};

struct ChannelInfo {
    int freq = 0;      // the stream's own sample rate
    int chans = 0;     // its channel count
    quint32 flags = 0; // kStreamDecode, kLoop, kSample8Bits; samples are always delivered as 16-bit
};

struct ParamEqParameters {
    float centerHz = 8000;          // 80 .. 16000, below half the output rate
    float bandwidthSemitones = 12;  // 1 .. 36
    float gainDb = 0;               // -15 .. 15
};

struct ReverbParameters {
    float inGainDb = 0;          // -96 .. 0
    float mixDb = 0;             // -96 .. 0; -96 leaves the signal dry
    float timeMs = 1000;         // 0.001 .. 3000
    float highFreqRatio = 0.001f; // 0.001 .. 0.999: high-frequency time relative to timeMs
};

// Runs on the GUI thread (queued), never on an audio thread.
using SyncProc = void (*)(Handle sync, Handle channel, quint32 data, void* user);

// Engine and devices. Device 0 is "No sound": it consumes audio in real time without a card.
// Later calls act on the device initialised last that is still open.
quint32 GetVersion(); // low 16 bits major, high 16 bits minor: 2.0
std::optional<QString> GetDeviceDescription(int device); // nothing past the last device
bool Init(int device, int freq = 44100, quint32 flags = 0, QWidget* window = nullptr,
          const void* deviceId = nullptr); // fails when the device is initialised already
bool Free();                    // releases the current device and every stream on it
bool Stop();                    // stops every stream of the current device
bool SetVolume(int volume);     // 0 .. 100: gain of the current device's output
bool GetInfo(EngineInfo& info);

// A second output (the headphones) beside the current device: opened without becoming current, so
// that the calls above keep acting on the playback device. The calls below name it; an offline one
// (for tests) moves only when it is rendered.
bool InitBeside(int device, int freq = 44100, bool offline = false); // fails when it is open already
bool FreeDevice(int device); // that device and every stream on it
bool StopDevice(int device);
bool SetDeviceVolume(int device, int volume); // 0 .. 100
Handle StreamCreateFileOn(int device, const QString& path, quint32 flags);

// Streams.
Handle StreamCreateFile(bool fromMemory, const QString& path, quint64 offset, quint64 length,
                        quint32 flags); // MP3, Ogg Vorbis, WAV, FLAC, modules; offset and length 0 (whole file)
// The quick part of StreamCreateFile(On), for a decoder opened beforehand (openDecoderBeside): 0 for none.
Handle StreamCreateDecoder(std::unique_ptr<Decoder> decoder, quint32 flags);
Handle StreamCreateDecoderOn(int device, std::unique_ptr<Decoder> decoder, quint32 flags);
bool StreamFree(Handle stream);
qint64 StreamGetLength(Handle stream); // -1 on error
bool StreamPlay(Handle stream, bool flush, quint32 flags); // flush restarts at 0; kLoop sets looping; reads beside

// Channels.
bool ChannelPause(Handle channel);
bool ChannelResume(Handle channel);
bool ChannelStop(Handle channel);
int ChannelIsActive(Handle channel); // kActive..., 0 also on error
qint64 ChannelGetPosition(Handle channel); // -1 on error
// How often the stream has reached its end while playing: a looping one counts each return to its start,
// also the one after a seek to its very end; a seek elsewhere counts nothing. 0 on error.
quint32 ChannelGetEndCount(Handle channel);
// Sample-accurate, at most the length. ChannelGetPosition answers the new place at once; the frames from there are
// read beside the caller, which never waits for the file (a playing stream is silent until they come).
bool ChannelSetPosition(Handle channel, quint64 bytes);
float ChannelBytes2Seconds(Handle channel, quint64 bytes); // negative on error
qint64 ChannelSeconds2Bytes(Handle channel, float seconds); // -1 on error
bool ChannelSetAttributes(Handle channel, int freq, int volume, int pan);
bool ChannelGetAttributes(Handle channel, int* freq, int* volume, int* pan);
bool ChannelGetInfo(Handle channel, ChannelInfo& info);
// Decode streams: up to `length` bytes of PCM, the count delivered or -1 at the end or on error. The read holds no
// lock of the engine: a worker that owns a decode stream may read it while the GUI thread goes on.
// kDataFft512 on a playing stream: 256 floats of the current output's spectrum.
qint32 ChannelGetData(Handle channel, void* buffer, quint32 length);
qint32 ChannelGetLevel(Handle channel); // left in the low 16 bits, right in the high, 0..128; -1 on error

// Effects, applied before the volume in the order they were set.
Handle ChannelSetFX(Handle channel, quint32 type);
bool FXSetParameters(Handle fx, const ParamEqParameters& parameters);
bool FXSetParameters(Handle fx, const ReverbParameters& parameters);
bool FXGetParameters(Handle fx, ParamEqParameters& parameters);
bool FXGetParameters(Handle fx, ReverbParameters& parameters);

// Syncs.
Handle ChannelSetSync(Handle channel, quint32 type, quint64 param, SyncProc proc, void* user);

// Offline rendering for tests and tools: no sound card and no clock. InitOffline opens a device
// that only moves when it is rendered; the Render calls write interleaved stereo floats at the
// device's rate and return the frames written (-1 on error).
bool InitOffline(int device, int freq = 44100);
qint64 RenderMix(float* out, qint64 frames);                        // the current device's mix
qint64 RenderChannel(Handle channel, float* out, qint64 frames);  // one stream, as it enters the mix

} // namespace sonavi::audio
