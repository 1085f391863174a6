#include "platform/audio/decoder.h"

#include "platform/audio/bufferedfile.h"
#include "platform/audio/mpegdecoder.h"
#include "platform/audio/oggdoor.h"
#include "platform/audio/sndfiledoor.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <libopenmpt/libopenmpt.h>
#include <sndfile.h>
#include <vector>
#include <vorbis/vorbisfile.h>

namespace sonavi::audio {

namespace {

// Rates outside these would make the mixer read absurd amounts per block, or almost nothing.
bool playableRate(long rate) { return rate >= kLowestRate && rate <= kHighestRate; }

// libsndfile's view of a buffered file.
SF_VIRTUAL_IO sndfileIo()
{
    SF_VIRTUAL_IO v{};
    v.get_filelen = [](void* self) -> sf_count_t { return static_cast<BufferedFile*>(self)->size(); };
    v.seek = [](sf_count_t offset, int whence, void* self) -> sf_count_t {
        return static_cast<BufferedFile*>(self)->seek(offset, whence);
    };
    v.read = [](void* out, sf_count_t count, void* self) -> sf_count_t {
        return static_cast<BufferedFile*>(self)->read(out, count);
    };
    v.tell = [](void* self) -> sf_count_t { return static_cast<BufferedFile*>(self)->position(); };
    return v;
}

ReadAt readerOf(BufferedFile& source)
{
    return [&source](qint64 offset, char* out, qint64 count) { return source.readAt(offset, out, count); };
}

// Lets a library read the source from its start up to `end`, as far as a door found it sound: the door's
// own reading does not count against what the library may read.
bool admit(BufferedFile& source, qint64 end)
{
    if (end < 0 || source.seek(0, SEEK_SET) != 0)
        return false;
    source.limit(end);
    source.renewAllowance();
    return true;
}

// libsndfile on a file from its base on, as far as the door in front of it lets it read: the only way
// into libsndfile, since it loops for ever on some chunk lists.
SNDFILE* openSndfileChecked(BufferedFile& source, SF_INFO& info)
{
    if (!admit(source, sndfileDoor(readerOf(source), source.size())))
        return nullptr;
    SF_VIRTUAL_IO io = sndfileIo();
    return sf_open_virtual(&io, SFM_READ, &info, &source);
}

// The frames of a stream that libsndfile has open on source, read on to its end or until `limit` is reached;
// -1 when `stop` is set meanwhile or a read fails.
qint64 countSndfileFrames(SNDFILE* file, const BufferedFile& source, int channels, qint64 limit,
                          const std::atomic<bool>& stop)
{
    std::vector<qint16> scratch(std::size_t(8192) * std::size_t(channels));
    qint64 total = 0;
    for (sf_count_t n; total < limit && (n = sf_readf_short(file, scratch.data(), 8192)) > 0;) {
        total += n;
        if (stop.load(std::memory_order_relaxed))
            return -1;
    }
    return source.failed() ? -1 : total;
}

class SndfileDecoder final : public Decoder {
public:
    SndfileDecoder(std::unique_ptr<BufferedFile> source, SNDFILE* file, const SF_INFO& info, QByteArray path,
                   qint64 base)
        : source_(std::move(source)), file_(file), path_(std::move(path)), base_(base)
    {
        rate_ = info.samplerate;
        channels_ = info.channels;
        frames_ = info.frames;
        const int width = info.format & SF_FORMAT_SUBMASK;
        sourceBits_ = width == SF_FORMAT_PCM_U8 || width == SF_FORMAT_PCM_S8 ? 8 : 16;
    }
    ~SndfileDecoder() override { sf_close(file_); }

    // A stream written to a pipe (sox, flac -c) leaves its length out of the header: libsndfile then
    // reports the largest count it has. A short one is counted here; a long one is estimated from the
    // bytes its first seconds take, and counted by counter() on another thread.
    bool estimateFramesIfUnknown()
    {
        if (frames_ != SF_COUNT_MAX)
            return true;
        const qint64 inPlace = qint64(rate_) * kCountInPlaceSeconds;
        const std::atomic<bool> never{false};
        const qint64 total = countSndfileFrames(file_, *source_, channels_, inPlace, never);
        if (total < 0)
            return false;
        lengthKnown_ = total < inPlace; // the stream ended first
        const qint64 read = source_->position();
        frames_ = lengthKnown_ || read <= 0 ? total : qint64(double(total) * double(source_->size()) / double(read));
        return sf_seek(file_, 0, SEEK_SET) == 0;
    }

    // libsndfile takes a read that found nothing for the end: the source tells a failure apart.
    int read(qint16* out, int frames) override
    {
        const sf_count_t got = failed_ ? 0 : sf_readf_short(file_, out, frames);
        failed_ = source_->failed();
        return failed_ ? -1 : int(got);
    }
    bool seek(qint64 frame) override
    {
        source_->renewAllowance();
        const bool there = !failed_ && sf_seek(file_, frame, SEEK_SET) == frame;
        failed_ = source_->failed();
        return there && !failed_;
    }

    Counter counter() const override
    {
        if (lengthKnown_)
            return {};
        return [path = path_, base = base_, channels = channels_](const std::atomic<bool>& stop) -> qint64 {
            BufferedFile source;
            if (!source.open(path, base))
                return -1;
            SF_INFO info{};
            SNDFILE* file = openSndfileChecked(source, info);
            if (!file)
                return -1;
            const qint64 total = info.channels == channels
                                     ? countSndfileFrames(file, source, channels, std::numeric_limits<qint64>::max(), stop)
                                     : -1;
            sf_close(file);
            return total;
        };
    }

private:
    // Seconds of a stream without a length that are decoded when it opens, to count or estimate it.
    static constexpr int kCountInPlaceSeconds = 10;

    std::unique_ptr<BufferedFile> source_;
    SNDFILE* file_;
    const QByteArray path_;
    const qint64 base_;
};

// libvorbisfile's view of a buffered file. A read that failed or went past the allowance is an error, not
// the end.
ov_callbacks vorbisIo()
{
    ov_callbacks v{};
    v.read_func = [](void* out, size_t size, size_t count, void* self) -> size_t {
        auto* source = static_cast<BufferedFile*>(self);
        const qint64 got = source->read(out, qint64(size * count));
        if (source->spent() || source->failed())
            errno = EIO;
        return size_t(got) / std::max<size_t>(size, 1);
    };
    v.seek_func = [](void* self, ogg_int64_t offset, int whence) -> int {
        return static_cast<BufferedFile*>(self)->seek(offset, whence) < 0 ? -1 : 0;
    };
    v.tell_func = [](void* self) -> long { return long(static_cast<BufferedFile*>(self)->position()); };
    return v;
}

class VorbisDecoder final : public Decoder {
public:
    VorbisDecoder() = default;
    ~VorbisDecoder() override
    {
        if (open_)
            ov_clear(&file_);
    }

    // False when the file's first stream is no Vorbis, or libvorbisfile cannot open what the door admits.
    bool open(const QByteArray& path)
    {
        if (!source_.open(path, 0) || !admit(source_, oggVorbisDoor(readerOf(source_), source_.size()))
            || source_.size() == 0 || ov_open_callbacks(&source_, &file_, nullptr, 0, vorbisIo()) != 0
            || source_.failed())
            return false;
        open_ = true;
        const vorbis_info* info = ov_info(&file_, -1);
        const ogg_int64_t total = ov_pcm_total(&file_, -1);
        if (!info || info->channels < 1 || total < 0 || !playableRate(info->rate))
            return false;
        rate_ = int(info->rate);
        channels_ = info->channels;
        frames_ = total;
        return true;
    }

    int read(qint16* out, int frames) override
    {
        const int frameBytes = channels_ * 2;
        char* bytes = reinterpret_cast<char*>(out);
        int wanted = frames * frameBytes;
        int got = 0;
        while (got < wanted && !failed_) {
            int section = 0;
            const long n = ov_read(&file_, bytes + got, wanted - got, 0, 2, 1, &section);
            failed_ = source_.failed();
            if (n == OV_HOLE)
                continue;
            if (n <= 0)
                break;
            got += int(n);
        }
        return failed_ ? -1 : got / frameBytes;
    }

    bool seek(qint64 frame) override
    {
        source_.renewAllowance();
        const bool there = !failed_ && ov_pcm_seek(&file_, frame) == 0;
        failed_ = source_.failed();
        return there && !failed_;
    }

private:
    BufferedFile source_;
    OggVorbis_File file_{};
    bool open_ = false;
};

// Tracker module music, rendered as stereo at kModuleRate. The length is the player's reckoning of the
// song's duration; the rendered frames are cut or filled with silence to match it, so that a decode
// stream ends exactly at its length.
class ModuleDecoder final : public Decoder {
public:
    explicit ModuleDecoder(openmpt_module* module) : module_(module)
    {
        rate_ = kModuleRate;
        channels_ = 2;
        openmpt_module_ctl_set_integer(module, "dither", 0); // the same file always decodes to the same samples
        frames_ = std::max<qint64>(0, std::llround(openmpt_module_get_duration_seconds(module) * kModuleRate));
    }
    ~ModuleDecoder() override { openmpt_module_destroy(module_); }

    int read(qint16* out, int frames) override
    {
        frames = int(std::min<qint64>(frames, frames_ - position_));
        if (frames <= 0)
            return 0;
        const std::size_t got = openmpt_module_read_interleaved_stereo(module_, kModuleRate, size_t(frames), out);
        std::fill(out + 2 * got, out + 2 * std::size_t(frames), qint16(0));
        position_ += frames;
        return frames;
    }

    bool seek(qint64 frame) override
    {
        if (frame < 0 || frame > frames_)
            return false;
        openmpt_module_set_position_seconds(module_, double(frame) / kModuleRate);
        position_ = frame;
        return true;
    }

private:
    openmpt_module* module_;
    qint64 position_ = 0;
};

// A worker that opens a file may still run while the program ends: what it reads holds no object that the
// end destroys.
bool isOneOf(const QString& text, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&text](const char* w) { return text == QLatin1String(w); });
}

// Bytes of the MPEG audio frame whose header starts at h (4 bytes), 0 when these bytes are no header;
// `kind` gets what consecutive frames share (version, layer, sample rate).
int mpegFrameBytes(const uchar* h, int* kind)
{
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return 0;
    const int version = (h[1] >> 3) & 3; // 0: 2.5, 2: 2, 3: 1
    const int layer = (h[1] >> 1) & 3;   // 3: I, 2: II, 1: III
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 || (h[3] & 3) == 2)
        return 0;
    static constexpr int kBitrates[5][14] = {
        {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // 1, I
        {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // 1, II
        {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // 1, III
        {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // 2 and 2.5, I
        {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // 2 and 2.5, II and III
    };
    static constexpr int kRates[3] = {44100, 48000, 32000};
    const bool v1 = version == 3;
    const int table = v1 ? 3 - layer : (layer == 3 ? 3 : 4);
    const int bitrate = kBitrates[table][bitrateIndex - 1] * 1000;
    const int rate = kRates[rateIndex] >> (v1 ? 0 : version == 2 ? 1 : 2);
    const int padding = (h[2] >> 1) & 1;
    *kind = (version << 4) | (layer << 2) | rateIndex;
    if (layer == 3)
        return (12 * bitrate / rate + padding) * 4;
    return (layer == 1 && !v1 ? 72 : 144) * bitrate / rate + padding;
}

// Offset of the first of three chained MPEG frames among `head`, the start of the file (the whole file
// when `whole`); -1 when there are none.
qint64 findMpegFrames(const QByteArray& head, bool whole)
{
    const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
    const qint64 size = head.size();
    for (qint64 start = 0; start + 4 <= size; ++start) {
        int first = 0;
        qint64 at = start;
        int chained = 0;
        while (chained < 3 && at + 4 <= size) {
            int kind = 0;
            const int length = mpegFrameBytes(bytes + at, &kind);
            if (length < 4 || (chained > 0 && kind != first))
                break;
            first = kind;
            at += length;
            ++chained;
        }
        if (chained == 3 || (chained > 0 && whole && at == size))
            return start;
    }
    return -1;
}

std::unique_ptr<Decoder> openSndfile(const QByteArray& native, qint64 base, bool toPlay)
{
    auto source = std::make_unique<BufferedFile>();
    if (!source->open(native, base))
        return nullptr;
    SF_INFO info{};
    SNDFILE* file = openSndfileChecked(*source, info);
    if (!file)
        return nullptr;
    if (source->failed() || info.channels < 1 || !playableRate(info.samplerate) || info.frames < 0) {
        sf_close(file);
        return nullptr;
    }
    // MPEG audio decodes through libmpg123 itself, which goes on past the length a stream's first frame
    // suggests (libsndfile stops there).
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        sf_close(file);
        return openMpeg(native, base, toPlay);
    }
    auto decoder = std::make_unique<SndfileDecoder>(std::move(source), file, info, native, base);
    if (!decoder->estimateFramesIfUnknown())
        return nullptr;
    return decoder;
}

// An MPEG file that starts with something other than a frame or a tag (junk, padding) is known by its
// name alone. Its first frames are looked for in its first 64 KiB, as libmpg123 would, and the file is
// handed over from there; a file without them is no sound at all.
std::unique_ptr<Decoder> openMpegAfterJunk(const QString& path, const QByteArray& native, bool toPlay)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!isOneOf(suffix, {"mp1", "mp2", "mp3"}))
        return nullptr;
    constexpr qint64 kJunk = 65536;
    constexpr qint64 kLongestFrame = 2 * 1441 * 3; // three frames of layer III at 320 kbit/s and 32 kHz, and more
    BufferedFile f;
    if (!f.open(native, 0))
        return nullptr;
    QByteArray head(int(std::min(kJunk + kLongestFrame, f.size())), '\0');
    if (f.read(head.data(), head.size()) != head.size())
        return nullptr;
    const qint64 start = findMpegFrames(head, head.size() == f.size());
    if (start <= 0 || start > kJunk)
        return nullptr;
    return openSndfile(native, start, toPlay);
}

// A module is read whole: its samples are in it. The largest real ones hold a few tens of MB of samples;
// a larger file that starts like one is padded or no module, and is not taken into memory.
constexpr qint64 kLargestModule = qint64(64) << 20;

std::unique_ptr<Decoder> openModule(const QByteArray& native)
{
    BufferedFile f;
    if (!f.open(native, 0) || f.size() > kLargestModule)
        return nullptr;
    // The header says whether a module can be; only then is the whole file read.
    QByteArray data(int(std::min(f.size(), qint64(openmpt_probe_file_header_get_recommended_size()))), '\0');
    const qint64 probed = data.size();
    if (f.read(data.data(), probed) != probed
        || openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_MODULES, data.constData(), size_t(probed),
                                     quint64(f.size()), openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
                                     nullptr, nullptr, nullptr)
               != OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS)
        return nullptr;
    data.resize(int(f.size()));
    if (f.read(data.data() + probed, f.size() - probed) != f.size() - probed)
        return nullptr;
    openmpt_module* module =
        openmpt_module_create_from_memory2(data.constData(), size_t(data.size()), openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (!module)
        return nullptr;
    auto decoder = std::make_unique<ModuleDecoder>(module);
    const char* type = openmpt_module_get_metadata(module, "type");
    const bool known = type && isOneOf(QString::fromLatin1(type), {"mod", "xm", "s3m", "it"});
    openmpt_free_string(type);
    if (!known || decoder->frames() == 0)
        return nullptr;
    return decoder;
}

// openDecoder, and for a deck (toPlay) openDecoderToPlay.
std::unique_ptr<Decoder> openAnyDecoder(const QString& path, bool toPlay)
{
    const QByteArray native = QFile::encodeName(path);
    // Only a regular file reaches a library.
    BufferedFile file;
    if (!file.open(native, 0))
        return nullptr;
    char magic[4];
    if (file.read(magic, 4) == 4 && std::memcmp(magic, "OggS", 4) == 0) {
        auto vorbis = std::make_unique<VorbisDecoder>();
        if (vorbis->open(native))
            return vorbis;
    }
    std::unique_ptr<Decoder> decoder = openSndfile(native, 0, toPlay);
    if (!decoder)
        decoder = openMpegAfterJunk(path, native, toPlay);
    if (!decoder)
        decoder = openModule(native);
    // Lengths are counted in bytes of 64 bits: a header promising more than that is broken.
    if (decoder && decoder->frames() > std::numeric_limits<qint64>::max() / (2 * decoder->channels()))
        return nullptr;
    return decoder;
}

} // namespace

std::unique_ptr<Decoder> openDecoder(const QString& path) { return openAnyDecoder(path, false); }

std::unique_ptr<Decoder> openDecoderToPlay(const QString& path) { return openAnyDecoder(path, true); }

} // namespace sonavi::audio
