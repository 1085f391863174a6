#pragma once

// Sound files made by the tests: PCM from plain formulas, written by our own WAV writer and
// encoded with the lame and oggenc programs.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <chrono>
#include <vector>

class QProcess;

namespace sonavi::test {

struct Pcm {
    int rate = 44100;
    int channels = 2;
    std::vector<qint16> samples; // interleaved

    qint64 frames() const { return qint64(samples.size()) / channels; }
    qint64 bytes() const { return qint64(samples.size()) * 2; }
};

// A sine of `hz` at `amplitude` (0..1 of full scale) on every channel; the right channel of a
// stereo sine is shifted by a quarter period so that the two sides differ.
Pcm sine(double seconds, double hz, double amplitude = 0.5, int rate = 44100, int channels = 2);
// A signal that changes at every sample (sweep plus noise), so that a misplaced seek shows.
Pcm wobble(double seconds, int rate = 44100, int channels = 2);

// RIFF WAVE with 16-bit or 8-bit samples (8-bit: the upper byte of each 16-bit sample).
bool writeWav(const QString& path, const Pcm& pcm, int bits = 16);
// The PCM played `repeats` times, as libsndfile writes it in `format` (container and codec as in sndfile.h).
bool writeSoundFile(const QString& path, int format, const Pcm& pcm, int repeats = 1);
// FLAC of the PCM played `repeats` times, without its sample count when `piped` (as flac -c or sox write
// to a pipe).
bool writeFlac(const QString& path, const Pcm& pcm, bool piped, int repeats = 1);
// A four-channel ProTracker module (MOD) built byte by byte: a looped square-wave sample played on the
// first channel for `rows` rows at the default speed (6 ticks of 20 ms a row), then the song ends.
bool writeModule(const QString& path, int rows = 4);
// MP3 and Ogg Vorbis files encoded from a WAV; false when the encoder is missing or failed.
bool encodeMp3(const QString& wavPath, const QString& mp3Path);
// A VBR MP3 without the Xing frame that would give its frame count.
bool encodeMp3VbrWithoutFrameCount(const QString& wavPath, const QString& mp3Path);
// Such an MP3 of 20 s at 44.1 kHz: six quiet seconds before loud ones, so that its first frames suggest a
// length far off.
bool makeVbrMp3WithoutFrameCount(const QString& mp3Path);
// MP3s of a wobble at 128 kbit/s, each made by lame with its Info frame at its own sample rate, joined as cat
// joins files: the first part's Info frame states its frames only.
struct Mp3Part {
    int rate;
    double seconds;
};
bool makeJoinedMp3(const QString& mp3Path, const std::vector<Mp3Part>& parts);
bool encodeOgg(const QString& wavPath, const QString& oggPath);
// How long a fixture waits for an outside tool (lame, oggenc, flac) to start and to end: many times what the largest
// fixture needs on a machine at load 50 with the sanitizers beside it.
inline constexpr std::chrono::minutes kToolWait {5};
// Waits for a tool a test started to end, at most kToolWait; false when it did not run or after a time-out, which
// the error output then names with the tool's command line (the tool is killed).
bool toolEnded(QProcess& process);
// Runs a tool to its end; true when it exited normally with code 0. Otherwise the error output says why: it did not
// run, a time-out (and what it waited for), or the tool's exit and what it wrote.
bool runTool(const QString& program, const QStringList& arguments);

} // namespace sonavi::test
