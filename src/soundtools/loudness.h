#pragma once
// The loudness analysis without a window: the level of a file at evenly spaced points, the counters of
// loud points, the recommended gain step and mp3gain's arguments.

#include "platform/audio/audio.h"
#include "platform/audio/decoder.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace sonavi {

// One reading: the peak of each side over 20 ms, 0..128.
struct LevelPoint {
    int left = 0;
    int right = 0;
};

// Points where either side exceeds a threshold.
struct LevelCounts {
    int Clip = 0;   // above 127
    int HiPik = 0;  // above 120
    int LoPik = 0;  // above 88
    int Over70 = 0; // above 70
    void add(const LevelPoint& point);
};

// The gain step to recommend, -1 .. +3: +3 when no point exceeds 70, +2 when none exceeds 88, +1 when none
// exceeds 120, -1 when more than 20 exceed 120, else 0.
int recommendedGain(const LevelCounts& counts);

// mp3gain's arguments that change the file's loudness by step (1.5 dB each).
QStringList mp3GainArguments(int step, const QString& path);
// Why mp3gain, having run, could not change the file at path: a full disk in the user's words, else what it said.
// It looks at the file and its volume, which a share that does not answer holds: call it beside the window.
QString mp3GainFailure(const QString& path, const QString& said);

// Reads the levels of a file at a number of evenly spaced points from its decoder, not through the audio
// engine: a read that answers late holds only the thread that scans.
class LevelScanner {
public:
    static constexpr int kPoints = 500;

    LevelScanner() = default;
    ~LevelScanner();
    LevelScanner(const LevelScanner&) = delete;
    LevelScanner& operator=(const LevelScanner&) = delete;

    // Takes the file's opened decoder (opened beside the window); false without one.
    bool open(std::unique_ptr<audio::Decoder> decoder);
    // How many points the file has room for (kPoints, fewer for a very short file).
    int points() const;
    // The level at point k, 1..points(); none when the file could not be read there (that is no silence).
    std::optional<LevelPoint> level(int k);

private:
    std::unique_ptr<audio::Decoder> decoder_;
    qint64 length_ = 0;
    int frameBytes_ = 4;
    int channels_ = 2;
    int windowFrames_ = 882;
};

} // namespace sonavi
