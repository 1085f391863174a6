// Writes the tone behind the sound-card probe's test sound: half a second of a soft 880 Hz sine, mono,
// 44100 Hz, 16-bit PCM in a WAV file, faded in and out so that it does not click.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_test_tone OUTPUT.wav\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out)
        return 1;
    constexpr int rate = 44100;
    constexpr int frames = rate / 2;
    constexpr int fade = rate / 50;
    constexpr std::uint32_t dataBytes = frames * 2;

    const auto put32 = [out](std::uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, out);
    };
    const auto put16 = [out](std::uint32_t v) {
        const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, out);
    };
    std::fwrite("RIFF", 1, 4, out);
    put32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, out);
    put32(16);
    put16(1);        // PCM
    put16(1);        // mono
    put32(rate);
    put32(rate * 2); // bytes a second
    put16(2);        // bytes a frame
    put16(16);       // bits a sample
    std::fwrite("data", 1, 4, out);
    put32(dataBytes);
    for (int i = 0; i < frames; ++i) {
        double gain = 0.3;
        if (i < fade)
            gain *= double(i) / fade;
        else if (i > frames - fade)
            gain *= double(frames - i) / fade;
        const auto sample = static_cast<std::int16_t>(std::lround(
            32767.0 * gain * std::sin(2 * std::numbers::pi * 880.0 * i / rate)));
        put16(static_cast<std::uint16_t>(sample));
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
