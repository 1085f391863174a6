// CPU cost of the audio engine: 60 s of two decks (MP3, ten equalizer bands and a reverb each,
// one deck pitched up by 3 %) rendered offline, next to the bare decoding of the same two files; the
// two rate converters, and the equalizer and the reverb of one deck-minute alone; the load of a long FLAC
// without a sample count.
#include "platform/audio/audio.h"
#include "platform/audio/effects.h"
#include "platform/audio/mixer.h"
#include "platform/audio/ratescaler.h"
#include "support/audio_fixtures.h"

#include "benchfigure.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <samplerate.h>
#include <thread>
#include <vector>

using namespace sonavi::audio;
using namespace sonavi::test;

namespace {

double kSeconds() { return sonavi::bench::sized<double>(60.0, 1.0); }
constexpr int kRate = 44100;
int kRuns() { return sonavi::bench::sized<int>(5, 1); }
// "Dance" on the equalizer window: gains of the ten bands in dB.
constexpr float kGains[10] = {6, 4, 2, 0, -2, 0, 2, 3, 4, 6};
constexpr float kCenters[10] = {80, 125, 250, 500, 1000, 2000, 4000, 8000, 12000, 16000};

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

Pcm music(int seed)
{
    Pcm a = wobble(kSeconds());
    const Pcm b = sine(kSeconds(), 110.0 * seed, 0.3);
    for (std::size_t i = 0; i < a.samples.size(); ++i)
        a.samples[i] = qint16((a.samples[i] + b.samples[i]) / 2);
    return a;
}

double decode(const QString& path)
{
    const Handle h = StreamCreateFile(false, path, 0, 0, kStreamDecode);
    std::vector<qint16> block(20000);
    qint64 bytes = 0;
    for (qint32 n; (n = ChannelGetData(h, block.data(), 40000)) > 0;)
        bytes += n;
    StreamFree(h);
    return double(bytes);
}

Handle deck(const QString& path, int rate)
{
    const Handle h = StreamCreateFile(false, path, 0, 0, 0);
    for (int band = 0; band < 10; ++band)
        FXSetParameters(ChannelSetFX(h, kFxParamEq), ParamEqParameters{kCenters[band], 18, kGains[band]});
    ReverbParameters reverb;
    reverb.mixDb = -12; // the "Hall" slider half way
    FXSetParameters(ChannelSetFX(h, kFxReverb), reverb);
    ChannelSetAttributes(h, rate, 100, 0);
    StreamPlay(h, false, kLoop);
    return h;
}

// The two rate converters on the same minute of stereo, pitched up by 3 %: libsamplerate's linear
// mode driven over whole blocks, and the program's own cubic interpolator (ratescaler.h).
struct Feed {
    const float* data;
    int frames;
    int at = 0;
};

int feedFrames(void* context, float* out, int frames)
{
    auto* feed = static_cast<Feed*>(context);
    const int n = std::min(frames, feed->frames - feed->at);
    std::copy_n(feed->data + 2 * feed->at, 2 * n, out);
    feed->at += n;
    return n;
}

// The processor seconds; -1 when the converter did not convert the whole minute.
double rateLibsamplerate(const std::vector<float>& in, double ratio)
{
    int error = 0;
    SRC_STATE* state = src_new(SRC_LINEAR, 2, &error);
    if (!state)
        return -1;
    std::vector<float> out(2 * 2048);
    const int frames = int(in.size() / 2);
    long used = 0;
    const double start = cpuSeconds();
    for (int at = 0; at < frames; at += 1024) {
        SRC_DATA data{};
        data.data_in = in.data() + 2 * at;
        data.input_frames = std::min(1024, frames - at);
        data.data_out = out.data();
        data.output_frames = 2048;
        data.src_ratio = ratio;
        data.end_of_input = at + 1024 >= frames;
        if (src_process(state, &data) != 0)
            break;
        used += data.input_frames_used;
    }
    const double cpu = cpuSeconds() - start;
    src_delete(state);
    return used == frames ? cpu : -1;
}

// The processor seconds; -1 when the converter did not take the whole minute.
double rateCubic(const std::vector<float>& in, double ratio)
{
    RateScaler scaler;
    Feed feed{in.data(), int(in.size() / 2)};
    std::vector<float> out(2 * 1024);
    const double start = cpuSeconds();
    while (scaler.process(out.data(), 1024, ratio, &feedFrames, &feed) == 1024) {
    }
    const double cpu = cpuSeconds() - start;
    return feed.at == feed.frames ? cpu : -1;
}

// The effects of one deck alone on a minute of stereo, block by block as the mixer runs them: the
// ten equalizer bands, then the reverb.
struct EffectsCpu {
    double eq = 1e9, reverb = 1e9;
};

void effectsCpu(const std::vector<float>& in, EffectsCpu& best)
{
    std::vector<std::unique_ptr<ParamEq>> bands;
    std::vector<ParamEq*> chain;
    for (int band = 0; band < 10; ++band) {
        bands.push_back(std::make_unique<ParamEq>(kRate));
        bands.back()->set(ParamEqParameters{kCenters[band], 18, kGains[band]});
        chain.push_back(bands.back().get());
    }
    Reverb reverb(kRate);
    ReverbParameters p;
    p.mixDb = -12;
    reverb.set(p);
    std::vector<float> stereo = in;
    const int frames = int(in.size() / 2);
    DenormalGuard guard;
    const double start = cpuSeconds();
    for (int at = 0; at < frames; at += 1024)
        ParamEq::processCascade(chain.data(), int(chain.size()), stereo.data() + 2 * at, std::min(1024, frames - at));
    const double between = cpuSeconds();
    for (int at = 0; at < frames; at += 1024)
        reverb.process(stereo.data() + 2 * at, std::min(1024, frames - at));
    const double eq = between - start, wet = cpuSeconds() - between;
    best.eq = std::min(best.eq, eq);
    best.reverb = std::min(best.reverb, wet);
}

// A 60-minute FLAC written to a pipe (no sample count in its header), loaded on a deck: the wall time the
// window waits for the load, and the time until the length has been counted beside it.
struct PipedFlac {
    double loadMs = -1;
    double countedMs = -1;
};

PipedFlac pipedFlacMs(const QTemporaryDir& dir)
{
    const Pcm minute = sine(kSeconds(), 440, 0.3);
    const int minutes = sonavi::bench::sized(60, 2);
    const QString path = dir.filePath("piped.flac");
    PipedFlac result;
    if (!writeFlac(path, minute, true, minutes))
        return result;
    const qint64 exact = minute.bytes() * minutes;
    const auto start = std::chrono::steady_clock::now();
    const auto since = [&start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    const Handle h = StreamCreateFile(false, path, 0, 0, 0);
    if (!h)
        return result;
    result.loadMs = since();
    while (StreamGetLength(h) != exact && since() < 120000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (StreamGetLength(h) == exact)
        result.countedMs = since();
    StreamFree(h);
    QFile::remove(path);
    return result;
}

// Wall time (what the window waits) of trying to open a ".mp3" that holds no sound: zeros and noise of
// 100 KB and 10 MB. Each figure is the best of a few tries; the worst of the four files is the headline.
double openNotAudioMs(const QTemporaryDir& dir)
{
    std::mt19937 random(1);
    double worst = 0;
    const qint64 large = sonavi::bench::sized(qint64(10) * 1024 * 1024, qint64(1024) * 1024);
    for (const qint64 size : {qint64(100) * 1024, large}) {
        for (const bool noise : {false, true}) {
            QByteArray bytes(size, '\0');
            if (noise)
                for (char& c : bytes)
                    c = char(random());
            const QString name = QString("%1_%2k.mp3").arg(noise ? "noise" : "zeros").arg(size / 1024);
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
                return -1;
            file.close();
            double best = 1e9;
            for (int run = 0; run < kRuns(); ++run) {
                const auto start = std::chrono::steady_clock::now();
                const Handle h = StreamCreateFile(false, file.fileName(), 0, 0, kStreamDecode);
                best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                if (h) {
                    std::fprintf(stderr, "%s opened as sound\n", qPrintable(name));
                    StreamFree(h);
                }
            }
            std::printf("open %s: %.2f ms\n", qPrintable(name), best);
            worst = std::max(worst, best);
        }
    }
    return worst;
}

} // namespace

int main(int argc, char** argv)
{
    sonavi::bench::takeShortMode(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList mp3s;
    for (int i = 1; i <= 2; ++i) {
        const QString wav = dir.filePath(QString("deck%1.wav").arg(i));
        const QString mp3 = dir.filePath(QString("deck%1.mp3").arg(i));
        if (!writeWav(wav, music(i)) || !encodeMp3(wav, mp3)) {
            std::fprintf(stderr, "cannot make the test files (lame missing?)\n");
            return 1;
        }
        mp3s << mp3;
    }
    if (!InitOffline(0, kRate))
        return 1;

    // Each figure is the best of a few runs: the machine is shared, and the least disturbed run
    // is the one that shows the cost.
    double decodeCpu = 1e9, renderCpu = 1e9, decodedBytes = 0;
    for (int run = 0; run < kRuns(); ++run) {
        const double decodeStart = cpuSeconds();
        decodedBytes = decode(mp3s[0]) + decode(mp3s[1]);
        decodeCpu = std::min(decodeCpu, cpuSeconds() - decodeStart);

        const double renderStart = cpuSeconds();
        const Handle a = deck(mp3s[0], kOwnRate);
        const Handle b = deck(mp3s[1], int(kRate * 1.03));
        if (!a || !b || decodedBytes <= 0) {
            std::fprintf(stderr, "the decks' files did not open or decode\n");
            return 1;
        }
        std::vector<float> block(2 * 1024);
        for (qint64 done = 0; done < qint64(kSeconds() * kRate); done += 1024)
            RenderMix(block.data(), 1024);
        StreamFree(a);
        StreamFree(b);
        renderCpu = std::min(renderCpu, cpuSeconds() - renderStart);
    }
    const double notAudioMs = openNotAudioMs(dir);
    const PipedFlac pipedFlac = pipedFlacMs(dir);
    Free();

    const Pcm pcm = music(1);
    std::vector<float> stereo(pcm.samples.size()); // interleaved stereo already
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        stereo[i] = pcm.samples[i] / 32768.0f;
    double libsamplerateCpu = 1e9, cubicCpu = 1e9;
    EffectsCpu effects;
    for (int run = 0; run < kRuns(); ++run) {
        const double libsamplerate = rateLibsamplerate(stereo, 1 / 1.03);
        const double cubic = rateCubic(stereo, 1 / 1.03);
        if (libsamplerate < 0 || cubic < 0) {
            std::fprintf(stderr, "a rate converter did not convert the whole minute\n");
            return 1;
        }
        libsamplerateCpu = std::min(libsamplerateCpu, libsamplerate);
        cubicCpu = std::min(cubicCpu, cubic);
        effectsCpu(stereo, effects);
    }
    if (notAudioMs < 0 || pipedFlac.loadMs < 0 || pipedFlac.countedMs < 0) {
        std::fprintf(stderr, "the files without sound or the piped FLAC were not made, opened or counted\n");
        return 1;
    }

    std::printf("decoded %.0f bytes\n", decodedBytes);
    std::printf("figure: render_cpu_s = %.3f s\n", renderCpu);
    std::printf("figure: decode_cpu_s = %.3f s\n", decodeCpu);
    std::printf("figure: render_to_decode = %.2f x\n", renderCpu / decodeCpu);
    std::printf("figure: rate_libsamplerate_s = %.4f s\n", libsamplerateCpu);
    std::printf("figure: rate_cubic_s = %.4f s\n", cubicCpu);
    std::printf("figure: eq_cpu_s = %.4f s\n", effects.eq);
    std::printf("figure: reverb_cpu_s = %.4f s\n", effects.reverb);
    std::printf("figure: open_not_audio_ms = %.2f ms\n", notAudioMs);
    std::printf("figure: load_piped_flac_60min_ms = %.1f ms\n", pipedFlac.loadMs);
    std::printf("figure: count_piped_flac_60min_ms = %.1f ms\n", pipedFlac.countedMs);
    return 0;
}
