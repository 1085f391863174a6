// The loudness scan's input: any file the engine decodes, its level read at every point.
#include "fuzz_support.h"

#include "platform/audio/decoder.h"
#include "soundtools/loudness.h"

// Opens the input through the engine's decoder and reads its level point by point, adding each
// level to the counts only after its two channels have passed the range check of 0 to 128. The
// gain step is then computed from those counts. An input the scanner does not open ends the run
// with no further check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    fuzz::require(fuzz::startAudioEngine(), "the audio engine runs");
    LevelScanner scanner;
    if (!scanner.open(audio::openDecoder(fuzz::writeInput(QStringLiteral("titel.mp3"), data, size))))
        return 0;
    const int points = scanner.points();
    fuzz::require(points >= 0 && points <= LevelScanner::kPoints, "points", QString::number(points));
    LevelCounts counts;
    // Points are numbered from 1, so the last one read is points itself. With 0 points the loop is
    // skipped and the gain step comes from empty counts.
    for (int k = 1; k <= points; ++k) {
        const std::optional<LevelPoint> point = scanner.level(k);
        fuzz::require(point.has_value(), "a file on a sound disk reads", QString::number(k));
        const LevelPoint level = *point;
        fuzz::require(level.left >= 0 && level.left <= 128 && level.right >= 0 && level.right <= 128, "level range",
                      QStringLiteral("%1 / %2 at %3").arg(level.left).arg(level.right).arg(k));
        counts.add(level);
    }
    const int gain = recommendedGain(counts);
    fuzz::require(gain >= -1 && gain <= 3, "gain step", QString::number(gain));
    return 0;
}
