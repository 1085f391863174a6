#pragma once

// Shared pieces of the audio engine tests: a temporary folder with generated sound files, an
// offline device, and helpers that decode or render a whole stream.

#include "platform/audio/audio.h"
#include "platform/audio/decoder.h"
#include "support/audio_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace sonavi::test {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the PCM as a file of the given kind ("wav", "wav8", "mp3", "ogg") and returns its path.
    QString make(const QString& name, const Pcm& pcm, const QString& kind = "wav");

    static std::vector<qint16> decodeAll(const QString& path);
    static std::vector<float> render(audio::Handle stream, qint64 frames);
    static std::vector<float> renderMix(qint64 frames);

    QTemporaryDir dir_;
};

// Seeks the decoder to `seeks` random frames: true when each lands on the frame asked for, with the samples
// there that `whole` (the file decoded straight through) holds.
::testing::AssertionResult seeksLandExactly(audio::Decoder& decoder, const std::vector<qint16>& whole, int seeks);

// Root mean square of one side (0 left, 1 right) of interleaved stereo floats from `from` on.
double rms(const std::vector<float>& stereo, int side, std::size_t fromFrame = 0);

} // namespace sonavi::test
