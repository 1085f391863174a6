// The load a deck runs on the window's thread when a title starts on it: the tag reading and the decoder's
// open. A file that is no sound at all must be refused at once, however large, or the window stands still;
// so must one whose ID3v2 header claims more than the file holds, one whose ASF objects claim the whole file,
// one that starts with MPEG frames and holds a tag header claiming more than the file further in, and a small
// tracker module padded to a size no real module has, which must not be taken into memory either.
#include "benchfigure.h"
#include "decks/titleloader.h"
#include "platform/audio/audio.h"
#include "platform/audio/decoder.h"
#include "support/audio_fixtures.h"
#include "support/proc_number.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

using namespace sonavi;

namespace {

// What the files hold: zeros, noise, or noise behind an ID3v2 header whose tag would run past the end.
enum class Fill { Zeros, Noise, TagPastTheEnd };

// Headers that claim the whole file, with zeros behind them.
enum class Claim { AsfObjects, FramesThenTag };

QByteArray littleEndian(quint64 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

bool writeClaimingFile(const QString& path, qint64 size, Claim claim)
{
    QByteArray start;
    if (claim == Claim::AsfObjects) {
        // The ASF header object and its one object (any name) as large as the file.
        start = QByteArray("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16)
                + littleEndian(quint64(size), 8) + littleEndian(1, 4) + QByteArray(2, '\0')
                + QByteArray("0123456789abcdef", 16) + littleEndian(quint64(size - 30), 8);
    } else {
        // MPEG-1 layer I frames (second byte 0xFF), an ID3v2 header claiming 106 MB 463 bytes in.
        QByteArray frame(312, '\0');
        frame.replace(0, 4, QByteArray("\xFF\xFF\x90\x00", 4));
        start = frame.repeated(4);
        QByteArray tag("ID3\x04\x00\x00", 6);
        for (int shift : {21, 14, 7, 0})
            tag += char((106000000 >> shift) & 0x7F);
        start.replace(463, tag.size(), tag);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(start) == start.size() && file.resize(size);
}

bool writeFile(const QString& path, qint64 size, Fill fill)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool noise = fill != Fill::Zeros;
    if (fill == Fill::TagPastTheEnd) {
        // 256 MB in the header's four seven-bit bytes.
        const QByteArray header("ID3\x04\x00\x00\x7f\x7f\x7f\x7f", 10);
        if (file.write(header) != header.size())
            return false;
        size -= header.size();
    }
    QRandomGenerator random(7);
    QByteArray block(1 << 20, '\0');
    for (qint64 done = 0; done < size; done += block.size()) {
        if (noise)
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        if (file.write(block.constData(), std::min<qint64>(block.size(), size - done)) < 0)
            return false;
    }
    return true;
}

// One title's load (the tags and the sound's open, which the deck's loader runs beside the window) and its
// stream, in milliseconds.
double loadOnceMs(const QString& path)
{
    const auto start = std::chrono::steady_clock::now();
    LoadedTitle loaded = readTitle(StartedTitle{.path = path}, audio::openDecoder);
    const audio::Handle stream = audio::StreamCreateDecoder(std::move(loaded.sound), 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (stream) {
        std::fprintf(stderr, "%s opened as sound\n", qPrintable(path));
        audio::StreamFree(stream);
    }
    return ms;
}

// The best of a few loads, in milliseconds.
double deckLoadMs(const QString& path)
{
    double best = 1e9;
    for (int run = 0; run < bench::sized(3, 1); ++run)
        best = std::min(best, loadOnceMs(path));
    return best;
}

// A line of /proc/self/status in MB ("VmRSS", "VmHWM"); negative when it cannot be read.
double statusMb(const QByteArray& field)
{
    return double(test::procNumber(QStringLiteral("/proc/self/status"), field)) / 1024.0;
}

// The process's peak memory starts again from what it holds now.
bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// A three-kilobyte MOD padded with zeros to `size` bytes (sparse) and named .wav: the window's longest
// block over a few loads, and the memory it grew by at most.
bool measurePaddedModule(const QString& path, qint64 size, double* worstMs, double* growthMb)
{
    if (!test::writeModule(path, 64) || !QFile(path).resize(size))
        return false;
    *worstMs = 0;
    *growthMb = 0;
    for (int run = 0; run < bench::sized(3, 1); ++run) {
        const double before = statusMb("VmRSS");
        if (!resetPeakMemory() || before < 0)
            return false;
        *worstMs = std::max(*worstMs, loadOnceMs(path));
        *growthMb = std::max(*growthMb, statusMb("VmHWM") - before);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bench::takeShortMode(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !audio::InitOffline(0)) {
        std::fprintf(stderr, "no folder or no offline audio device\n");
        return 1;
    }
    double worst = 0;
    // Writes the file by write, loads it and takes its time into the worst; false when it can't be written.
    const auto measure = [&dir, &worst](const char* name, qint64 megabytes, const auto& write) {
        const QString path = dir.filePath(QString("%1_%2M.mp3").arg(name).arg(megabytes));
        if (!write(path, megabytes << 20)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        const double ms = deckLoadMs(path);
        std::printf("load %s: %.2f ms\n", qPrintable(QFileInfo(path).fileName()), ms);
        worst = std::max(worst, ms);
        QFile::remove(path);
        return true;
    };
    for (const qint64 megabytes : {bench::sized<qint64>(10, 1), bench::sized<qint64>(100, 2)}) {
        for (const auto& [fill, name] : {std::pair(Fill::Zeros, "zeros"), std::pair(Fill::Noise, "noise"),
                                         std::pair(Fill::TagPastTheEnd, "tag_past_end")}) {
            const Fill f = fill;
            if (!measure(name, megabytes, [f](const QString& path, qint64 size) { return writeFile(path, size, f); }))
                return 1;
        }
        for (const auto& [claim, name] : {std::pair(Claim::AsfObjects, "asf_objects_claim_all"),
                                          std::pair(Claim::FramesThenTag, "frames_then_tag_past_end")}) {
            const Claim c = claim;
            if (!measure(name, megabytes,
                         [c](const QString& path, qint64 size) { return writeClaimingFile(path, size, c); }))
                return 1;
        }
    }
    double moduleMs = 0;
    double moduleMb = 0;
    const QString padded = dir.filePath(QStringLiteral("padded_module.wav"));
    if (!measurePaddedModule(padded, bench::sized<qint64>(1600, 80) << 20, &moduleMs, &moduleMb)) {
        std::fprintf(stderr, "cannot write or measure %s\n", qPrintable(padded));
        return 1;
    }
    QFile::remove(padded);
    audio::Free();
    bench::figure("deck_load_not_audio_ms", worst, "ms");
    bench::figure("deck_load_padded_module_gui_ms", moduleMs, "ms");
    bench::figure("deck_load_padded_module_peak_mb", moduleMb, "MB");
    return 0;
}
