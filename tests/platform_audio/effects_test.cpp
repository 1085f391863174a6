// Effects, levels and spectrum of a playing stream.
#include "audio_test_support.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace sonavi::test {
namespace {

using namespace sonavi::audio;

// For amplitudes, not powers: a ratio of 10 is 20 dB.
double db(double ratio) { return 20.0 * std::log10(ratio); }

TEST_F(AudioTest, AnEqualizerBandRaisesASineAtItsCentreByItsGain)
{
    const QString path = make("eq", sine(1.0, 1000, 0.1));
    const Handle dry = StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_TRUE(StreamPlay(dry, false, 0));
    // The first 10000 frames are left out here and below, so that the equalizer's settling does
    // not enter the comparison.
    const double reference = rms(render(dry, 20000), 0, 10000);

    struct Case {
        float center;
        float gain;
        double expectDb;
        double tolerance;
    };
    // The tone lies at 1000 Hz, so a band there must change it by its full gain, up or down. A
    // band at 4000 Hz may touch it by 1.5 dB at most, and a gain of 0 must leave it as it was. At
    // +10 dB the amplitude of 0.1 grows to about 0.32, well below full scale.
    for (const Case c : {Case{1000, 10, 10, 0.5}, Case{1000, -10, -10, 0.5}, Case{4000, 10, 0, 1.5},
                         Case{1000, 0, 0, 0.01}}) {
        SCOPED_TRACE(testing::Message() << c.center << " Hz " << c.gain << " dB");
        const Handle h = StreamCreateFile(false, path, 0, 0, 0);
        const Handle fx = ChannelSetFX(h, kFxParamEq);
        ASSERT_NE(fx, 0u);
        ASSERT_TRUE(FXSetParameters(fx, ParamEqParameters{c.center, 18, c.gain}));
        ASSERT_TRUE(StreamPlay(h, false, 0));
        EXPECT_NEAR(db(rms(render(h, 20000), 0, 10000) / reference), c.expectDb, c.tolerance);
        StreamFree(h);
    }
}

// The mixer runs the equalizers of two streams side by side: the mix of two such streams (of one and
// two registers of bands) and one without effects between them sounds as each rendered alone.
TEST_F(AudioTest, StreamsWithEqualizersMixAsEachAlone)
{
    const QString low = make("pairLow", sine(0.3, 220, 0.2));
    const QString high = make("pairHigh", sine(0.3, 3000, 0.2));
    // Gives back a stream that is already playing. Its bands lie 500 Hz apart from 100 Hz up, with
    // gains of -4 and 6 dB in turn; three bands sit at 100, 600 and 1100 Hz.
    const auto start = [&](const QString& path, int bands, bool reverb) {
        const Handle h = StreamCreateFile(false, path, 0, 0, 0);
        for (int band = 0; band < bands; ++band)
            EXPECT_TRUE(FXSetParameters(ChannelSetFX(h, kFxParamEq),
                                        ParamEqParameters{100.0f + 500.0f * band, 12, band % 2 ? 6.0f : -4.0f}));
        if (reverb)
            EXPECT_NE(ChannelSetFX(h, kFxReverb), 0u);
        EXPECT_TRUE(StreamPlay(h, false, 0));
        return h;
    };
    constexpr int frames = 5000;
    std::vector<float> alone(2 * frames, 0.0f);
    for (const auto& [path, bands, reverb] : {std::tuple{low, 3, true}, {high, 0, false}, {high, 12, false}}) {
        const Handle h = start(path, bands, reverb);
        const std::vector<float> out = render(h, frames);
        for (std::size_t i = 0; i < alone.size(); ++i)
            alone[i] += out[i];
        // Freed at once, so that the mix below holds only the three streams started for it.
        StreamFree(h);
    }
    // Started anew, because the mix has to cover the same first 5000 frames that were rendered
    // alone.
    for (const auto& [path, bands, reverb] : {std::tuple{low, 3, true}, {high, 0, false}, {high, 12, false}})
        start(path, bands, reverb);
    const std::vector<float> mix = renderMix(frames);
    double worst = 0;
    for (std::size_t i = 0; i < mix.size(); ++i)
        worst = std::max(worst, double(std::abs(mix[i] - alone[i])));
    // Floats added in another order may round differently, so a tiny difference is allowed.
    EXPECT_LT(worst, 1e-6);
    // Silence on both sides would also agree, so the mix must be audible.
    EXPECT_GT(rms(mix, 0), 0.1);
}

TEST_F(AudioTest, EffectParametersAreCheckedAndReadBack)
{
    const Handle h = StreamCreateFile(false, make("fxp", sine(0.2, 440)), 0, 0, 0);
    const Handle eq = ChannelSetFX(h, kFxParamEq);
    const Handle reverb = ChannelSetFX(h, kFxReverb);
    // An unknown kind of effect yields the null handle.
    EXPECT_EQ(ChannelSetFX(h, 99), 0u);
    ASSERT_NE(eq, 0u);
    ASSERT_NE(reverb, 0u);

    ReverbParameters r;
    // Set to a value that is not the default, so that the 0 read back proves the call filled the
    // structure.
    r.mixDb = 5;
    ASSERT_TRUE(FXGetParameters(reverb, r));
    EXPECT_EQ(r.inGainDb, 0.0f);
    EXPECT_EQ(r.mixDb, 0.0f);
    EXPECT_EQ(r.timeMs, 1000.0f);
    EXPECT_EQ(r.highFreqRatio, 0.001f);
    r.mixDb = -12;
    ASSERT_TRUE(FXSetParameters(reverb, r));
    r.mixDb = 1;
    // A refused set must change nothing: the mix read back afterwards is still -12 and not 1.
    EXPECT_FALSE(FXSetParameters(reverb, r));
    ASSERT_TRUE(FXGetParameters(reverb, r));
    EXPECT_EQ(r.mixDb, -12.0f);

    ASSERT_TRUE(FXSetParameters(eq, ParamEqParameters{16000, 18, -10}));
    // Each set breaks one limit and keeps the other fields valid. 16000 Hz was accepted just
    // above, so 16001 lies right past the edge. The values read back below must still be those of
    // the accepted set.
    for (const ParamEqParameters bad : {ParamEqParameters{79, 18, 0}, ParamEqParameters{16001, 18, 0},
                                        ParamEqParameters{1000, 0.5f, 0}, ParamEqParameters{1000, 18, 15.5f}})
        EXPECT_FALSE(FXSetParameters(eq, bad));
    ParamEqParameters p;
    ASSERT_TRUE(FXGetParameters(eq, p));
    EXPECT_EQ(p.centerHz, 16000.0f);
    EXPECT_EQ(p.bandwidthSemitones, 18.0f);
    EXPECT_EQ(p.gainDb, -10.0f);
    // Handles of one kind are refused where another is meant.
    EXPECT_FALSE(FXGetParameters(reverb, p));
    EXPECT_FALSE(FXGetParameters(eq, r));
    EXPECT_EQ(ChannelSetFX(eq, kFxParamEq), 0u);
}

TEST_F(AudioTest, ReverbAddsATailUnlessItsMixIsAtTheBottom)
{
    Pcm burst = sine(0.05, 800, 0.5);
    burst.samples.resize(burst.samples.size() * 10, 0); // 50 ms of tone, then silence
    const QString path = make("burst", burst);
    // At -96 dB the tail must be exactly zero and not merely quiet, so the effect may add nothing
    // to the silence there.
    for (const float mix : {-96.0f, -12.0f, 0.0f}) {
        SCOPED_TRACE(mix);
        const Handle h = StreamCreateFile(false, path, 0, 0, 0);
        const Handle fx = ChannelSetFX(h, kFxReverb);
        ReverbParameters p;
        p.mixDb = mix;
        ASSERT_TRUE(FXSetParameters(fx, p));
        ASSERT_TRUE(StreamPlay(h, false, 0));
        const std::vector<float> out = render(h, 22050);
        const double tail = rms(out, 0, 4410); // 100 ms and later: only reverb
        if (mix == -96.0f)
            EXPECT_EQ(tail, 0.0);
        else
            EXPECT_GT(tail, 0.001);
        StreamFree(h);
    }
}

TEST_F(AudioTest, LevelReadsTheOutputPeakOfEachSide)
{
    Pcm pcm = sine(0.5, 1000, 1.0);
    // Left and right samples alternate, so the odd indices are the right side.
    for (std::size_t i = 1; i < pcm.samples.size(); i += 2)
        pcm.samples[i] = qint16(pcm.samples[i] / 2); // right side at half scale
    const Handle h = StreamCreateFile(false, make("level", pcm), 0, 0, 0);
    EXPECT_EQ(ChannelGetLevel(h), 0); // not playing
    ASSERT_TRUE(StreamPlay(h, false, 0));
    ASSERT_TRUE(ChannelSetAttributes(h, kLeaveRate, 10, kLeavePan)); // the level is taken before the volume
    render(h, 4096);
    // Both peaks come packed in one number, the left in the low 16 bits and the right in the high
    // ones. Full scale reads 128, so the halved right side reads 64.
    const qint32 level = ChannelGetLevel(h);
    EXPECT_EQ(level & 0xFFFF, 128);
    EXPECT_EQ(level >> 16, 64);
    const Handle decode = StreamCreateFile(false, make("level2", pcm), 0, 0, kStreamDecode);
    // A decode stream has no output to measure, and the answer is -1 and not the 0 of a stream
    // that is not playing.
    EXPECT_EQ(ChannelGetLevel(decode), -1);
}

TEST_F(AudioTest, SpectrumPeakOfAOneKilohertzSineLiesInItsBin)
{
    const Handle h = StreamCreateFile(false, make("fft", sine(0.5, 1000, 0.8)), 0, 0, 0);
    std::vector<float> spectrum(256, -1.0f);
    ASSERT_TRUE(StreamPlay(h, false, 0));
    render(h, 4096);
    // The result is in bytes: 512 points give 256 bins of 4 bytes each.
    ASSERT_EQ(ChannelGetData(h, spectrum.data(), kDataFft512), 1024);
    const auto peak = std::max_element(spectrum.begin(), spectrum.end());
    EXPECT_EQ(peak - spectrum.begin(), 12); // 1000 Hz / (44100 Hz / 512) = 11.6
    EXPECT_GT(*peak, 0.3f);
    // Bin 40 lies near 3445 Hz, far from the tone, and must stay below a hundredth of the peak.
    EXPECT_LT(spectrum[40], *peak * 0.01f);
}

} // namespace
} // namespace sonavi::test
