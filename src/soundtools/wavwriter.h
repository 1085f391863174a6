#pragma once
// Decodes one audio file through the audio engine and writes its samples as a PCM RIFF WAVE file, one
// block at a time, so that a window can show progress and let events run between blocks. The header's
// sizes always match the data written so far once the writer has finished or gone.

#include "platform/audio/audio.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace sonavi {

struct WaveFormat {
    int channels = 2;
    int sampleRate = 44100;
    int bits = 16; // 8 or 16
};

// The 44-byte header of a PCM WAVE file with dataBytes of samples.
QByteArray waveHeader(const WaveFormat& format, quint32 dataBytes);

class WaveFileWriter {
public:
    static constexpr int kBlockBytes = 20000;
    enum class Step { More, Done, Failed };

    WaveFileWriter() = default;
    ~WaveFileWriter();
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;

    // Opens the source for decoding; false when the engine cannot decode it.
    bool openSource(const QString& path);
    // Takes a decode stream that is open already (a CD track); the writer frees it. False for no stream.
    bool useSource(audio::Handle decoder);
    // Creates the target (an existing file is emptied first) and writes the header with sizes 0; false
    // with the reason in error when it cannot be written.
    bool openTarget(const QString& path, QString* error);
    // Copies one block of decoded samples; Failed with the reason in error when reading or writing fails.
    Step copyBlock(QString* error);
    // 0..100: how much of the source has been decoded.
    int progress() const;
    // Writes the final sizes into the header, closes the target and lets the decoder go; a second call
    // does nothing.
    void finish();

    const WaveFormat& format() const { return format_; }
    quint32 dataBytes() const { return dataBytes_; }

private:
    void freeDecoder();

    audio::Handle decoder_ = 0;
    qint64 totalBytes_ = 0;
    qint64 position_ = 0;
    WaveFormat format_;
    QFile target_;
    quint32 dataBytes_ = 0;
    QByteArray block_;
};

} // namespace sonavi
