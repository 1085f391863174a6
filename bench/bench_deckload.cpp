// A title's load beside the window: the tag reading and the decoder's open. A file that is no sound at all
// must be refused at once, however large; so must one whose ID3v2 header claims more than the file holds, one
// whose ASF objects claim the whole file, one that starts with MPEG frames and holds a tag header claiming more
// than the file further in, and a small tracker module padded to a size no real module has, which must not be
// taken into memory either. Files whose libraries once read them without bound or spun on them (among them an MP3
// followed by a gigabyte of zeros, and by 64) must neither hold the window's thread nor leave a worker busy; a
// well-formed file loads as fast as ever.
#include "benchfigure.h"
#include "busythreads.h"
#include "core/config.h"
#include "decks/DeckSet.h"
#include "decks/titleloader.h"
#include "platform/audio/audio.h"
#include "platform/audio/decoder.h"
#include "platform/audio/openbeside.h"
#include "playlists/playlisttooltip.h"
#include "support/audio_fixtures.h"
#include "support/hostilesoundfiles.h"
#include "support/hostiletagfiles.h"
#include "support/proc_number.h"
#include "tags/tagreadbeside.h"
#include "windowping.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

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
    LoadedTitle loaded = readTitle(StartedTitle{.path = path}, audio::openDecoderToPlay);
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

// A file of the table of files that once held the window or a worker, and how it is made.
struct HostileFile {
    QString name;
    std::function<bool(const QString& path)> write;
};

// The table's files, the large ones smaller in the short mode.
std::vector<HostileFile> hostileFiles()
{
    using namespace test;
    const qint64 padding = bench::sized<qint64>(10'000'000, 100'000);
    const qint64 smallPadding = bench::sized<qint64>(2'000'000, 20'000);
    const qint64 apeFile = bench::sized<qint64>(100, 4) << 20;
    const qint64 fakePages = bench::sized<qint64>(20'000'000, 1'000'000);
    const qint64 module = bench::sized<qint64>(64, 4) << 20;
    const qint64 opusTags = bench::sized<qint64>(50'000'000, 2'000'000);
    // Sparse: the temporary folder holds only the sound.
    const qint64 zeroTail = bench::sized<qint64>(1024, 64) << 20;
    return {
        {"padding_blocks.flac", [padding](const QString& p) { return writeFlacWithEmptyPadding(p, padding); }},
        {"padding_blocks_small.flac",
         [smallPadding](const QString& p) { return writeFlacWithEmptyPadding(p, smallPadding); }},
        {"ape_claims_rest.mp3", [apeFile](const QString& p) { return writeMp3WithApeClaimingTheRest(p, apeFile); }},
        {"fake_pages.ogg", [fakePages](const QString& p) { return writeFakePageOgg(p, fakePages); }},
        {"padded.mod", [module](const QString& p) { return writePaddedModule(p, ModuleKind::Mod, module - 1); }},
        {"padded.xm", [module](const QString& p) { return writePaddedModule(p, ModuleKind::Xm, module - 1); }},
        {"long_opustags.opus",
         [opusTags](const QString& p) { return writeOggWithLongCommentPacket(p, OggCodec::Opus, opusTags); }},
        {"zero_tail_1g.mp3", [zeroTail](const QString& p) { return writeMp3WithZeroTail(p, zeroTail); }},
        {"zero_tail_64g.mp3",
         [zeroTail](const QString& p) {
             // Where the folder keeps the zeros on disk, the gigabyte stands in.
             return writeMp3WithZeroTail(p, sparseFilesWork(QFileInfo(p).path()) ? 64 * zeroTail : zeroTail);
         }},
        {"pipe.mp3", makeNamedPipe},
        {"pipe.wav", makeNamedPipe},
    };
}

// The paths on which the window's thread meets a user's file, without a main window: the decks' loader (the
// deck takes the sound it opened), the hover box's tag read, and a decoder's open beside the window (the sound
// tools' way). Loads run until each answered or reached its deadline.
class LoadPaths {
public:
    explicit LoadPaths(DeckSet& decks) : decks_(decks) {}

    // Starts a load of path on each path, `times` times.
    void start(const QString& path, int times)
    {
        for (int i = 0; i < times; ++i) {
            const int deck = 1 + i % 2;
            decks_.loader().load({.deck = deck, .path = path}, [this, deck, path](LoadedTitle loaded) {
                deckPlays_ = decks_.deck(deck).load(path, std::move(loaded.sound)) != 0;
            });
            hover_.start([this, path]() -> TagReadBeside::Shown {
                const HoverTags tags = readHoverTags(path);
                return [this, text = hoverText(QString(), QString(), tags)] { hoverShown_ = text; };
            });
            ++opening_;
            audio::openDecoderBeside(receiver_, path, [this](std::unique_ptr<audio::Decoder> decoder) {
                --opening_;
                decoderOpened_ = decoder != nullptr;
                audio::StreamFree(audio::StreamCreateDecoder(std::move(decoder), 0));
            });
        }
    }
    bool answered() const { return !decks_.loader().busy() && !hover_.pending() && opening_ == 0; }
    // What has not answered, for the report.
    QString waiting() const
    {
        QStringList open;
        if (decks_.loader().busy())
            open << "deck loader";
        if (hover_.pending())
            open << "hover box";
        if (opening_ > 0)
            open << "decoder open";
        return open.join(", ");
    }
    // What the last loads gave: the deck's stream and the decoder beside the window.
    QString outcome() const
    {
        return QStringLiteral("deck %1, decoder %2")
            .arg(deckPlays_ ? "plays" : "refuses", decoderOpened_ ? "opened" : "refused");
    }

private:
    DeckSet& decks_;
    TagReadBeside hover_;
    QObject receiver_;
    int opening_ = 0;
    QString hoverShown_;
    bool deckPlays_ = false;
    bool decoderOpened_ = false;
};

// Beyond the loads' deadline: a path that has not answered by then never will.
constexpr std::chrono::milliseconds kAnswerLimit{15000};

// The window's longest block while one load of each hostile file runs on every path, file after file; and the
// processor's threads still busy a while after ten loads of each. False when a file can't be made.
bool measureHostileFiles(const QTemporaryDir& dir, double* guiMs, int* busyLeft)
{
    Config settings;
    DeckSet decks(settings);
    LoadPaths paths(decks);
    bench::WindowPing ping;
    std::vector<QString> made;
    *guiMs = 0;
    for (const HostileFile& file : hostileFiles()) {
        const QString path = dir.filePath(file.name);
        if (!file.write(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.name));
            return false;
        }
        made.push_back(path);
        paths.start(path, 1);
        QElapsedTimer clock;
        clock.start();
        const bool answered = ping.runUntil([&paths] { return paths.answered(); }, kAnswerLimit);
        std::printf("hostile %s: window blocked at most %.2f ms, answered after %.1f ms (%s)%s\n",
                    qPrintable(file.name), ping.longestMs(), clock.nsecsElapsed() / 1e6,
                    qPrintable(paths.outcome()),
                    answered ? "" : qPrintable(", not answered: " + paths.waiting()));
        *guiMs = std::max(*guiMs, ping.longestMs());
    }
    for (const QString& path : made) {
        paths.start(path, 10);
        if (!ping.runUntil([&paths] { return paths.answered(); }, kAnswerLimit))
            std::printf("ten loads of %s: not answered (%s)\n", qPrintable(QFileInfo(path).fileName()),
                        qPrintable(paths.waiting()));
    }
    for (int deck : {1, 2})
        decks.deck(deck).freeStream();
    QThread::sleep(bench::sized(20, 2));
    *busyLeft = bench::busyThreads();
    for (const QString& path : made)
        QFile::remove(path);
    return true;
}

// A well-formed file's load through the decks' loader until the deck holds its stream, the best of a few, in
// milliseconds; negative when the file did not play.
double wellFormedLoadMs(DeckSet& decks, const QString& path)
{
    double best = 1e9;
    for (int run = 0; run < bench::sized(3, 1); ++run) {
        bool done = false;
        audio::Handle stream = 0;
        QElapsedTimer clock;
        clock.start();
        decks.loader().load({.deck = 1, .path = path}, [&](LoadedTitle loaded) {
            stream = decks.deck(1).load(path, std::move(loaded.sound));
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        best = std::min(best, clock.nsecsElapsed() / 1e6);
        decks.deck(1).freeStream();
        if (!stream)
            return -1;
    }
    return best;
}

// The figure deck_load_<kind>_ms of each well-formed kind of file; false when one can't be made or won't play.
bool measureWellFormedFiles(const QTemporaryDir& dir)
{
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    const test::Pcm pcm = test::wobble(bench::sized(180.0, 2.0));
    const QString mp3 = dir.filePath(QStringLiteral("tone.mp3"));
    const QString ogg = dir.filePath(QStringLiteral("tone.ogg"));
    const QString flac = dir.filePath(QStringLiteral("tone.flac"));
    if (!test::writeWav(wav, pcm) || !test::encodeMp3(wav, mp3) || !test::encodeOgg(wav, ogg)
        || !test::writeFlac(flac, pcm, false))
        return false;
    Config settings;
    DeckSet decks(settings);
    for (const auto& [path, figure] : {std::pair(mp3, "deck_load_mp3_ms"), std::pair(ogg, "deck_load_ogg_ms"),
                                       std::pair(wav, "deck_load_wav_ms"), std::pair(flac, "deck_load_flac_ms")}) {
        const double ms = wellFormedLoadMs(decks, path);
        if (ms < 0) {
            std::fprintf(stderr, "%s does not play\n", qPrintable(path));
            return false;
        }
        // The same work on the calling thread, as the window once did it: what the hand-over costs.
        std::printf("load %s on the calling thread: %.2f ms\n", qPrintable(QFileInfo(path).fileName()),
                    deckLoadMs(path));
        bench::figure(figure, ms, "ms");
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
    bench::figure("deck_load_not_audio_ms", worst, "ms");
    bench::figure("deck_load_padded_module_gui_ms", moduleMs, "ms");
    bench::figure("deck_load_padded_module_peak_mb", moduleMb, "MB");
    if (!measureWellFormedFiles(dir))
        return 1;
    double hostileMs = 0;
    int busyLeft = 0;
    if (!measureHostileFiles(dir, &hostileMs, &busyLeft))
        return 1;
    bench::figure("deck_load_hostile_gui_ms", hostileMs, "ms");
    bench::figure("deck_load_hostile_workers_left", busyLeft, "threads", 0);
    audio::Free();
    return 0;
}
