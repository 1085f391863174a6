// The WAV export of a long MP3 (10 minutes) by its window with the real clock, over a bare decode of the same
// file in blocks of the same size: the export's own work beside the decoding is writing the blocks and handing
// its progress to the window. The best of three runs of each.
#include "benchfigure.h"
#include "platform/audio/audio.h"
#include "soundtools/frmWriteWave.h"
#include "support/audio_fixtures.h"
#include "support/fake_seams.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace sonavi;

namespace {

// The bytes of 16-bit PCM the file decodes to.
qint64 decode(const QString& path)
{
    const audio::Handle h = audio::StreamCreateFile(false, path, 0, 0, audio::kStreamDecode);
    std::vector<char> block(20000);
    qint64 bytes = 0;
    for (qint32 n; (n = audio::ChannelGetData(h, block.data(), quint32(block.size()))) > 0;)
        bytes += n;
    audio::StreamFree(h);
    return bytes;
}

// Runs the export of source into target to its end; false when the window did not end within its limit.
bool exportWav(const QString& source, const QString& target)
{
    frmWriteWave* window = frmWriteWave::create(nullptr);
    QEventLoop loop;
    bool done = false;
    QObject::connect(window, &frmWriteWave::KonvertierungFertig, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    window->show();
    window->start(source, target);
    window->Timer1->stop();
    window->Timer1_Timer(); // at once, not a second later
    if (!done)
        loop.exec();
    return done;
}

} // namespace

int main(int argc, char** argv)
{
    bench::takeWindowBenchArguments(argc, argv);
    QApplication app(argc, argv);
    test::FakeSeams fakes; // a failure's message does not wait for a click
    seams().clock = fakes.previous().clock;
    if (!audio::InitOffline(0))
        return 1;
    QTemporaryDir dir;
    const QString wav = dir.filePath("long.wav");
    const QString mp3 = dir.filePath("long.mp3");
    if (!test::writeWav(wav, test::wobble(bench::sized(600.0, 5.0))) || !test::encodeMp3(wav, mp3)) {
        std::fprintf(stderr, "the MP3 could not be made (is lame installed?)\n");
        return 1;
    }
    QFile::remove(wav);
    const QString target = dir.filePath("export.wav");

    double decodeSeconds = 1e9, exportSeconds = 1e9;
    qint64 pcmBytes = 0;
    for (int run = 0; run < bench::sized(3, 1); ++run) {
        QElapsedTimer clock;
        clock.start();
        pcmBytes = decode(mp3);
        decodeSeconds = std::min(decodeSeconds, clock.nsecsElapsed() / 1e9);

        QFile::remove(target);
        clock.start();
        const bool ended = exportWav(mp3, target);
        exportSeconds = std::min(exportSeconds, clock.nsecsElapsed() / 1e9);
        const qint64 written = QFileInfo(target).size();
        if (!ended || pcmBytes <= 0 || written != 44 + pcmBytes) {
            std::fprintf(stderr, "the export did not happen: %s, the WAV holds %lld bytes, the decode gave %lld\n",
                         ended ? "ended" : "still running", static_cast<long long>(written),
                         static_cast<long long>(pcmBytes));
            return 1;
        }
    }
    while (audio::Free()) {
    }
    std::printf("decoded %lld bytes in %.3f s, exported in %.3f s\n", static_cast<long long>(pcmBytes), decodeSeconds,
                exportSeconds);
    bench::figure("wav_export_decode_ratio", exportSeconds / decodeSeconds, "x");
    return 0;
}
