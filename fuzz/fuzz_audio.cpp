// Audio files through the decoder that the read-ahead uses: opened (the door in front of libsndfile walks a WAV's,
// an AIFF's or an 8SVX's chunk list, hands FLAC, Ogg and MPEG on and refuses the rest; then libsndfile on what it
// lets through), read a little, seeked and read again. A chunk list on which libsndfile loops shows as a time-out.
#include "fuzz_support.h"

#include "platform/audio/decoder.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    const auto decoder = audio::openDecoder(fuzz::writeInput(QStringLiteral("titel.wav"), data, size));
    if (!decoder)
        return 0;
    std::vector<qint16> pcm(std::size_t(4096) * std::size_t(decoder->channels()));
    for (int block = 0; block < 16 && decoder->read(pcm.data(), 4096) > 0; ++block) {
    }
    if (decoder->frames() > 0 && decoder->seek(decoder->frames() / 2))
        decoder->read(pcm.data(), 4096);
    return 0;
}
