// The rate scaler, the equalizer cascade and the reverb against plain reference computations.
#include "platform/audio/effects.h"
#include "platform/audio/quad.h"
#include "platform/audio/ratescaler.h"

#include <gtest/gtest.h>
#include <algorithm>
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

// Noise pitched up by 3 % (and by 60 %, and slowed to half) comes out as the plain Catmull-Rom formula
// (single precision, as the scaler computed it before it ran left and right side by side) within the
// rounding of 16-bit output; four lanes, and sixteen where the processor has them.
TEST(RateScalerTest, NoisePitchedMatchesThePlainCubicWithinSixteenBitRounding)
{
    std::vector<float> input(2 * 50000);
    unsigned noise = 3;
    for (float& v : input) {
        noise = noise * 1103515245u + 12345u;
        v = float((noise >> 16) / 32768.0 - 1.0);
    }
    struct Feed {
        const std::vector<float>* input;
        std::size_t at = 0;
    };
    const auto pull = [](void* context, float* out, int frames) {
        auto* f = static_cast<Feed*>(context);
        const int n = int(std::min<std::size_t>(std::size_t(frames), (f->input->size() - f->at) / 2));
        std::copy_n(f->input->data() + f->at, 2 * n, out);
        f->at += 2 * std::size_t(n);
        return n;
    };
    // Input frame j of the formula is input[j], with silence before the first one.
    const auto frame = [&](long j, int c) { return j < 0 || 2 * j >= long(input.size()) ? 0.0f : input[2 * j + c]; };
    for (const Lanes lanes : {Lanes::Four, Lanes::Sixteen}) {
        if (lanes > processorLanes())
            continue;
        for (const double ratio : {1 / 1.03, 1 / 1.6, 2.0}) {
            SCOPED_TRACE(testing::Message() << int(lanes) << " lanes, ratio " << ratio);
            Feed feed{&input};
            RateScaler scaler(lanes);
            std::vector<float> out(2 * 1000);
            double worst = 0;
            long produced = 0;
            for (int block = 0; block < 25; ++block) {
                ASSERT_EQ(scaler.process(out.data(), 1000, ratio, pull, &feed), 1000);
                for (int f = 0; f < 1000; ++f, ++produced) {
                    const double at = double(produced) / ratio;
                    const long i = long(at);
                    const float t = float(at - double(i));
                    for (int c = 0; c < 2; ++c) {
                        const float xm1 = frame(i - 1, c), x0 = frame(i, c), x1 = frame(i + 1, c),
                                    x2 = frame(i + 2, c);
                        const float c1 = 0.5f * (x1 - xm1);
                        const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
                        const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
                        const float expected = ((c3 * t + c2) * t + c1) * t + x0;
                        worst = std::max(worst, double(std::abs(out[2 * f + c] - expected)));
                    }
                }
            }
            EXPECT_LT(worst, 0.5 / 32768);
        }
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

// A test signal: a tone with noise, the right side softer and inverted.
void fillSignal(std::vector<float>& stereo, long from, unsigned& noise)
{
    for (std::size_t f = 0; f < stereo.size() / 2; ++f) {
        noise = noise * 1103515245u + 12345u;
        const double t = double(from + long(f)) / 44100;
        const float v = float(0.3 * std::sin(2 * M_PI * 440 * t) + 0.1 * ((noise >> 16) / 32768.0 - 1.0));
        stereo[2 * f] = v;
        stereo[2 * f + 1] = -v * 0.5f;
    }
}

// Bands in a cascade sound as plain biquads one after the other (transposed direct form, single
// precision, as the equalizer computed before it ran its bands side by side) within the rounding of
// 16-bit output: the ten of "Dance" (two at 0 dB), an odd number, more than one pass holds (of either
// width), and blocks shorter than the cascade; four lanes, and sixteen where the processor has them.
TEST(EqualizerTest, BandsMatchPlainBiquadsWithinSixteenBitRounding)
{
    for (const Lanes lanes : {Lanes::Four, Lanes::Sixteen}) {
        if (lanes > processorLanes())
            continue;
        SCOPED_TRACE(int(lanes));
        constexpr int rate = 44100;
        const float centers[18] = {80,  125, 250,  500,  1000, 2000, 4000, 8000, 12000,
                                   16000, 100, 3000, 6000, 160,  315,  630,  1250, 2500};
        struct Case {
            std::vector<float> gains;
            std::vector<int> blocks;
        };
        const Case cases[] = {{{6, 4, 2, 0, -2, 0, 2, 3, 4, 6}, {1000}},
                              {{-15, 3, 0, 12, -4}, {1, 2, 5, 1000, 333}},
                              {{6, 4, 2, 1, -2, -6, 2, 3, 4, 6, 9, -9, 5}, {4, 7, 1024, 999, 30}},
                              {{3, -3, 2, 1, -2, -6, 2, 3, 4, 6, 9, -9, 5, 4, -4, 2, 7, -1}, {1024, 17, 300}}};
        for (const Case& test : cases) {
            SCOPED_TRACE(test.gains.size());
            std::vector<std::unique_ptr<ParamEq>> bands;
            std::vector<ParamEq*> chain;
            struct Plain {
                float b0, b1, b2, a1, a2;
                float z1[2] = {0, 0}, z2[2] = {0, 0};
            };
            std::vector<Plain> plain;
            for (std::size_t k = 0; k < test.gains.size(); ++k) {
                const float gain = test.gains[k];
                bands.push_back(std::make_unique<ParamEq>(rate));
                ASSERT_TRUE(bands.back()->set(ParamEqParameters{centers[k], 18, gain}));
                chain.push_back(bands.back().get());
                if (gain == 0)
                    continue;
                const double a = std::pow(10.0, gain / 40.0);
                const double w0 = 2 * M_PI * centers[k] / rate;
                const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2 * 1.5 * w0 / std::sin(w0));
                const double a0 = 1 + alpha / a;
                plain.push_back({float((1 + alpha * a) / a0), float(-2 * std::cos(w0) / a0), float((1 - alpha * a) / a0),
                                 float(-2 * std::cos(w0) / a0), float((1 - alpha / a) / a0)});
            }
            double worst = 0;
            unsigned noise = 1;
            long at = 0;
            for (int run = 0; run < 40; ++run) {
                const int frames = test.blocks[std::size_t(run) % test.blocks.size()];
                std::vector<float> block(2 * std::size_t(frames));
                fillSignal(block, at, noise);
                at += frames;
                std::vector<float> expected = block;
                for (int f = 0; f < frames; ++f)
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
                ParamEq::processCascade(chain.data(), int(chain.size()), block.data(), frames, lanes);
                for (std::size_t i = 0; i < block.size(); ++i)
                    worst = std::max(worst, double(std::abs(block[i] - expected[i])));
            }
            EXPECT_LT(worst, 0.5 / 32768);
        }
    }
}

// The reverb sounds as the plain frame-by-frame Freeverb it was built from (eight damped combs and four
// allpasses per side, single precision) within the rounding of 16-bit output, over blocks of any size,
// also across a change of its parameters.
TEST(ReverbTest, MatchesPlainFreeverbWithinSixteenBitRounding)
{
    constexpr int rate = 44100;
    const int combTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int allpassTuning[4] = {556, 441, 341, 225};
    struct Line {
        std::vector<float> buffer;
        std::size_t pos = 0;
        float store = 0;
    };
    // Four lanes, and eight and sixteen where the processor has them.
    for (const Lanes lanes : {Lanes::Four, Lanes::Eight, Lanes::Sixteen}) {
        if (lanes > processorLanes())
            continue;
        SCOPED_TRACE(int(lanes));
        Line combs[2][8], allpasses[2][4];
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < 8; ++i)
                combs[c][i].buffer.assign(std::size_t(combTuning[i] + 23 * c), 0.0f);
            for (int i = 0; i < 4; ++i)
                allpasses[c][i].buffer.assign(std::size_t(allpassTuning[i] + 23 * c), 0.0f);
        }
        struct Setting {
            float inGain, wet, damp, feedback[8];
        };
        const auto setting = [&](const ReverbParameters& p) {
            Setting s{std::pow(10.0f, p.inGainDb / 20.0f) * 0.015f, std::pow(10.0f, p.mixDb / 20.0f) * 3.0f,
                      0.4f * (1.0f - p.highFreqRatio), {}};
            for (int i = 0; i < 8; ++i)
                s.feedback[i] = float(std::pow(10.0, -3.0 * combTuning[i] / double(rate) / (p.timeMs / 1000.0)));
            return s;
        };
        const auto plain = [&](const Setting& s, std::vector<float>& stereo) {
            for (std::size_t f = 0; f < stereo.size() / 2; ++f) {
                const float input = (stereo[2 * f] + stereo[2 * f + 1]) * s.inGain;
                for (int c = 0; c < 2; ++c) {
                    float out = 0;
                    for (int i = 0; i < 8; ++i) {
                        Line& comb = combs[c][i];
                        const float y = comb.buffer[comb.pos];
                        comb.store = y * (1.0f - s.damp) + comb.store * s.damp;
                        comb.buffer[comb.pos] = input + comb.store * s.feedback[i];
                        comb.pos = (comb.pos + 1) % comb.buffer.size();
                        out += y;
                    }
                    for (Line& ap : allpasses[c]) {
                        const float b = ap.buffer[ap.pos];
                        ap.buffer[ap.pos] = out + b * 0.5f;
                        ap.pos = (ap.pos + 1) % ap.buffer.size();
                        out = b - out;
                    }
                    stereo[2 * f + c] += out * s.wet;
                }
            }
        };

        Reverb reverb(rate, lanes);
        ReverbParameters p;
        p.mixDb = -6;
        p.timeMs = 2500;
        p.highFreqRatio = 0.3f;
        ASSERT_TRUE(reverb.set(p));
        Setting now = setting(p);
        double worst = 0, wettest = 0;
        unsigned noise = 7;
        long at = 0;
        int block = 0;
        for (const int frames : {1, 3, 577, 1024, 2000, 4, 1617, 999, 5000, 1024, 1024, 333}) {
            if (block++ == 6) { // shorter and brighter from here on
                p.inGainDb = -3;
                p.timeMs = 800;
                p.highFreqRatio = 0.9f;
                ASSERT_TRUE(reverb.set(p));
                now = setting(p);
            }
            std::vector<float> stereo(2 * std::size_t(frames));
            fillSignal(stereo, at, noise);
            at += frames;
            const std::vector<float> dry = stereo;
            std::vector<float> expected = stereo;
            plain(now, expected);
            reverb.process(stereo.data(), frames);
            for (std::size_t i = 0; i < stereo.size(); ++i) {
                worst = std::max(worst, double(std::abs(stereo[i] - expected[i])));
                wettest = std::max(wettest, double(std::abs(expected[i] - dry[i])));
            }
        }
        EXPECT_GT(wettest, 0.1); // the reverb is well in the signal
        EXPECT_LT(worst, 0.5 / 32768);
    }
}

} // namespace
} // namespace sonavi::audio
