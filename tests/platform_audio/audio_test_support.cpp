/*
 * Prepares the offline audio device for each test and turns generated PCM into files, and files or
 * streams back into samples. A test usually passes the path from make() to a stream, starts it and
 * pulls its sound with render() or renderMix(), so time advances only as far as frames are asked
 * for. decodeAll() opens a decode stream of its own and needs no playback. The free functions at
 * the end judge the results.
 */
#include "audio_test_support.h"

#include <cmath>
#include <random>

namespace sonavi::test {

using namespace sonavi::audio;

void AudioTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(InitOffline(0));
}

void AudioTest::TearDown()
{
    // Repeated until it reports nothing left to free, so that the next SetUp() finds no device or
    // stream from this test.
    while (Free()) {
    }
}

QString AudioTest::make(const QString& name, const Pcm& pcm, const QString& kind)
{
    // The WAV is written in each case, since the MP3 and Ogg encoders read it as their source. An
    // unknown kind gets the 16-bit WAV.
    const QString wav = dir_.filePath(name + ".wav");
    EXPECT_TRUE(writeWav(wav, pcm, kind == "wav8" ? 8 : 16));
    if (kind == "mp3") {
        const QString mp3 = dir_.filePath(name + ".mp3");
        EXPECT_TRUE(encodeMp3(wav, mp3));
        return mp3;
    }
    if (kind == "ogg") {
        const QString ogg = dir_.filePath(name + ".ogg");
        EXPECT_TRUE(encodeOgg(wav, ogg));
        return ogg;
    }
    return wav;
}

std::vector<qint16> AudioTest::decodeAll(const QString& path)
{
    const Handle h = StreamCreateFile(false, path, 0, 0, kStreamDecode);
    std::vector<qint16> out;
    if (!h)
        return out;
    std::vector<qint16> block(10000);
    for (;;) {
        // Sizes and results are in bytes: 10000 samples are asked for as 20000, and n / 2 samples
        // are kept. Zero and -1 both end the loop, so a caller cannot tell a failed read from the
        // end.
        const qint32 n = ChannelGetData(h, block.data(), quint32(block.size() * 2));
        if (n <= 0)
            break;
        out.insert(out.end(), block.begin(), block.begin() + n / 2);
    }
    StreamFree(h);
    return out;
}

std::vector<float> AudioTest::render(Handle stream, qint64 frames)
{
    // Two floats per frame, left and right. The full count is expected even where the stream stops
    // earlier.
    std::vector<float> out(std::size_t(frames) * 2);
    EXPECT_EQ(RenderChannel(stream, out.data(), frames), frames);
    return out;
}

std::vector<float> AudioTest::renderMix(qint64 frames)
{
    std::vector<float> out(std::size_t(frames) * 2);
    EXPECT_EQ(RenderMix(out.data(), frames), frames);
    return out;
}

::testing::AssertionResult seeksLandExactly(audio::Decoder& decoder, const std::vector<qint16>& whole, int seeks)
{
    // The fixed seed gives the same positions in each run, so a failure can be repeated.
    std::mt19937 random(3);
    std::vector<qint16> block(std::size_t(1000) * std::size_t(decoder.channels()));
    for (int i = 0; i < seeks; ++i) {
        // Stops 1000 frames before the end so that a whole block can follow. The decoder must
        // therefore hold at least 1000 frames.
        const qint64 at = std::uniform_int_distribution<qint64>(0, decoder.frames() - 1000)(random);
        if (!decoder.seek(at) || decoder.read(block.data(), 1000) != 1000
            || !std::equal(block.begin(), block.end(), whole.begin() + at * decoder.channels()))
            return ::testing::AssertionFailure() << "the seek to frame " << at;
    }
    return ::testing::AssertionSuccess();
}

double rms(const std::vector<float>& stereo, int side, std::size_t fromFrame)
{
    double sum = 0;
    std::size_t n = 0;
    // Takes whole frames only; if none is left after fromFrame, the result is 0 and no division by
    // zero happens.
    for (std::size_t i = fromFrame; 2 * i + 1 < stereo.size(); ++i, ++n)
        sum += double(stereo[2 * i + side]) * stereo[2 * i + side];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

} // namespace sonavi::test
