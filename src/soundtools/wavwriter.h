#pragma once
// Decodes one audio file through the audio engine and writes its samples as a PCM RIFF WAVE file, one
// block at a time, so that the thread that copies can show progress and stop between blocks. The file is
// written into one of the program's working files beside the target (noted: what a killed run leaves goes at the
// next start) and takes the target's place only when it is finished, with header sizes that match its data, as
// every whole-file write of the program does (writewholefile.h); a write that fails leaves no file behind (and an
// older target as it was). Not for the window's thread: the finish waits for the disk.

#include "core/writebehind.h"
#include "platform/audio/audio.h"
#include "platform/audio/decoder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace sonavi {

class WholeFileWrite;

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

    WaveFileWriter();
    ~WaveFileWriter();
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;

    // Takes the source's decoder (opened beside the window); false without one. Its blocks are read here, not
    // through the audio engine: a read that answers late holds only the thread that copies.
    bool openSource(std::unique_ptr<audio::Decoder> decoder);
    // Takes a decode stream that is open already (a CD track); the writer frees it. False for no stream.
    bool useSource(audio::Handle decoder);
    // Starts the file beside the target and writes the header with sizes 0; false with the reason in
    // error when it cannot be written.
    bool openTarget(const QString& path, QString* error);
    // Copies one block of decoded samples; Failed with the reason in error when reading or writing fails
    // (targetFailed() tells which). The blocks are written beside the decoding: a write that fails shows at a
    // later block, or at the finish.
    Step copyBlock(QString* error);
    // True after a failure to write the target (as opposed to reading the source).
    bool targetFailed() const { return targetFailed_; }
    // 0..100: how much of the source has been decoded.
    int progress() const;
    // Writes the final sizes into the header and gives the file the target's name, unless a block failed
    // or that cannot be done: then the file goes and the answer is false. Lets the decoder go; a second
    // call does nothing.
    bool finish(QString* error = nullptr);
    // Lets the unfinished file go without a sync and without the target's name, and the decoder too. Letting
    // a long track's data go takes a while: not for the window's thread.
    void discard();

    const WaveFormat& format() const { return format_; }
    quint32 dataBytes() const { return dataBytes_; }

private:
    // Reads the next block of decoded samples: its size in bytes, 0 at the source's end, -1 when the source
    // cannot be read on.
    qint32 readBlock(char* block);
    void freeDecoder();
    void dropTarget();
    bool fail(QString* error, const QString& reason, bool target);
    bool failWriting(QString* error);

    std::unique_ptr<audio::Decoder> source_; // or:
    audio::Handle decoder_ = 0;
    qint64 totalBytes_ = 0;
    qint64 position_ = 0;
    WaveFormat format_;
    std::unique_ptr<WholeFileWrite> whole_; // while a target is open
    QFile target_;                          // its working file
    bool writing_ = false;
    bool failed_ = false;
    bool targetFailed_ = false;
    quint32 dataBytes_ = 0;
    std::unique_ptr<WriteBehind> behind_; // while writing_
};

} // namespace sonavi
