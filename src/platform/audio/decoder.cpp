#include "platform/audio/decoder.h"

#include <QFile>
#include <QString>
#include <sndfile.h>
#include <vorbis/vorbisfile.h>

namespace sonavi::audio {

namespace {

// Rates outside these would make the mixer read absurd amounts per block, or almost nothing.
bool playableRate(long rate) { return rate >= kLowestRate && rate <= kHighestRate; }

class SndfileDecoder final : public Decoder {
public:
    explicit SndfileDecoder(SNDFILE* file, const SF_INFO& info) : file_(file)
    {
        rate_ = info.samplerate;
        channels_ = info.channels;
        frames_ = info.frames;
    }
    ~SndfileDecoder() override { sf_close(file_); }

    int read(qint16* out, int frames) override
    {
        return int(sf_readf_short(file_, out, frames));
    }
    bool seek(qint64 frame) override { return sf_seek(file_, frame, SEEK_SET) == frame; }

private:
    SNDFILE* file_;
};

class VorbisDecoder final : public Decoder {
public:
    VorbisDecoder() = default;
    ~VorbisDecoder() override
    {
        if (open_)
            ov_clear(&file_);
    }

    bool open(const QByteArray& path)
    {
        if (ov_fopen(path.constData(), &file_) != 0)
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
        while (got < wanted) {
            int section = 0;
            const long n = ov_read(&file_, bytes + got, wanted - got, 0, 2, 1, &section);
            if (n == OV_HOLE)
                continue;
            if (n <= 0)
                break;
            got += int(n);
        }
        return got / frameBytes;
    }

    bool seek(qint64 frame) override { return ov_pcm_seek(&file_, frame) == 0; }

private:
    OggVorbis_File file_{};
    bool open_ = false;
};

bool startsWithOggMagic(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(4) == "OggS";
}

} // namespace

std::unique_ptr<Decoder> openDecoder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (startsWithOggMagic(path)) {
        auto vorbis = std::make_unique<VorbisDecoder>();
        if (vorbis->open(native))
            return vorbis;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(native.constData(), SFM_READ, &info);
    if (!file)
        return nullptr;
    if (info.channels < 1 || !playableRate(info.samplerate) || info.frames < 0) {
        sf_close(file);
        return nullptr;
    }
    return std::make_unique<SndfileDecoder>(file, info);
}

} // namespace sonavi::audio
