// The rate scaler and the equalizer cascade against plain reference computations.
#include "platform/audio/effects.h"
#include "platform/audio/ratescaler.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace sonavi::audio {
namespace {

struct Tone {
    double hz;
    double rate;
    long at = 0;
};

// A stereo sine, left and right alike.
int toneFrames(void* context, float* out, int frames)
{
    auto* tone = static_cast<Tone*>(context);
    for (int f = 0; f < frames; ++f, ++tone->at) {
        const float v = float(0.5 * std::sin(2 * M_PI * tone->hz * double(tone->at) / tone->rate));
        out[2 * f] = out[2 * f + 1] = v;
    }
    return frames;
}

// Pitched up by 3 % or slowed to half, the tone comes out as the same sine at the scaled frequency,
// closer than a straight line between neighbours could draw it; the position lags by the backlog.
TEST(RateScalerTest, ATonePitchedComesOutAsTheScaledSine)
{
    for (const double ratio : {1 / 1.03, 2.0, 1 / 7.5}) {
        SCOPED_TRACE(ratio);
        RateScaler scaler;
        Tone tone{1000, 44100};
        std::vector<float> out(2 * 4096);
        double worst = 0;
        long produced = 0;
        for (int block = 0; block < 20; ++block) {
            ASSERT_EQ(scaler.process(out.data(), 4096, ratio, &toneFrames, &tone), 4096);
            for (int f = 0; f < 4096; ++f, ++produced) {
                // Output frame n stands at input frame n / ratio (the first input frame has silence before it).
                const double at = double(produced) / ratio;
                if (at < 4)
                    continue;
                const double expected = 0.5 * std::sin(2 * M_PI * 1000 * at / 44100);
                worst = std::max(worst, std::abs(out[2 * f] - expected));
                ASSERT_EQ(out[2 * f], out[2 * f + 1]);
            }
        }
        // Linear interpolation of a 1 kHz tone at 44.1 kHz is off by up to 0.5 * (pi * 1000 / 44100)^2 / 2 = 1.3e-3.
        EXPECT_LT(worst, 4e-4);
        EXPECT_NEAR(double(tone.at) - scaler.backlog(), double(produced) / ratio, 4.0);
    }
}

TEST(RateScalerTest, TheEndOfTheSourceEndsTheOutputAndRatioOnePassesFramesUntouched)
{
    struct Counted {
        int left;
    } source{1000};
    const auto pull = [](void* context, float* out, int frames) {
        auto* s = static_cast<Counted*>(context);
        const int n = std::min(frames, s->left);
        std::fill_n(out, 2 * n, 0.25f);
        s->left -= n;
        return n;
    };
    RateScaler scaler;
    std::vector<float> out(2 * 4096);
    const int got = scaler.process(out.data(), 4096, 2.0, pull, &source);
    EXPECT_NEAR(got, 2000, 6);
    EXPECT_EQ(scaler.process(out.data(), 4096, 2.0, pull, &source), 0);

    source.left = 100;
    EXPECT_EQ(scaler.process(out.data(), 4096, 1.0, pull, &source), 100);
    EXPECT_EQ(out[0], 0.25f);
}

// Ten bands in a cascade sound as ten plain biquads one after the other (transposed direct form,
// single precision, as the equalizer computed before it ran its bands side by side) within the rounding
// of 16-bit output.
TEST(EqualizerTest, TenBandsMatchPlainBiquadsWithinSixteenBitRounding)
{
    constexpr int rate = 44100;
    const float centers[10] = {80, 125, 250, 500, 1000, 2000, 4000, 8000, 12000, 16000};
    const float gains[10] = {6, 4, 2, 0, -2, 0, 2, 3, 4, 6};
    std::vector<std::unique_ptr<ParamEq>> bands;
    std::vector<ParamEq*> chain;
    struct Plain {
        float b0, b1, b2, a1, a2;
        float z1[2] = {0, 0}, z2[2] = {0, 0};
    };
    std::vector<Plain> plain;
    for (int k = 0; k < 10; ++k) {
        bands.push_back(std::make_unique<ParamEq>(rate));
        ASSERT_TRUE(bands.back()->set(ParamEqParameters{centers[k], 18, gains[k]}));
        chain.push_back(bands.back().get());
        if (gains[k] == 0)
            continue;
        const double a = std::pow(10.0, gains[k] / 40.0);
        const double w0 = 2 * M_PI * centers[k] / rate;
        const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2 * 1.5 * w0 / std::sin(w0));
        const double a0 = 1 + alpha / a;
        plain.push_back({float((1 + alpha * a) / a0), float(-2 * std::cos(w0) / a0), float((1 - alpha * a) / a0),
                         float(-2 * std::cos(w0) / a0), float((1 - alpha / a) / a0)});
    }
    std::vector<float> block(2 * 1000);
    double worst = 0;
    unsigned noise = 1;
    for (int run = 0; run < 40; ++run) {
        for (int f = 0; f < 1000; ++f) {
            noise = noise * 1103515245u + 12345u;
            const double t = double(run * 1000 + f) / rate;
            const float v = float(0.3 * std::sin(2 * M_PI * 440 * t) + 0.1 * ((noise >> 16) / 32768.0 - 1.0));
            block[2 * f] = v;
            block[2 * f + 1] = -v * 0.5f;
        }
        std::vector<float> expected = block;
        for (int f = 0; f < 1000; ++f)
            for (int c = 0; c < 2; ++c) {
                float x = expected[2 * f + c];
                for (Plain& p : plain) {
                    const float y = p.b0 * x + p.z1[c];
                    p.z1[c] = p.b1 * x - p.a1 * y + p.z2[c];
                    p.z2[c] = p.b2 * x - p.a2 * y;
                    x = y;
                }
                expected[2 * f + c] = x;
            }
        ParamEq::processCascade(chain.data(), int(chain.size()), block.data(), 1000);
        for (std::size_t i = 0; i < block.size(); ++i)
            worst = std::max(worst, double(std::abs(block[i] - expected[i])));
    }
    EXPECT_LT(worst, 0.5 / 32768);
}

} // namespace
} // namespace sonavi::audio
