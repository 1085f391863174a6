#pragma once
// A stream that plays a file once: the scheduled title (TerminPlayStream) and the pre-listen
// (TerminPlayVorhoerStream) each have one. Tests put a stand-in in place of the audio engine's.

#include "platform/audio/openbeside.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace sonavi {

class TerminPlayStream {
public:
    virtual ~TerminPlayStream() = default;
    // Frees the stream there is, then opens path beside the window and starts it once; done(false) when
    // the file cannot be played. A free meanwhile drops the start: done is not called.
    virtual void start(const QString& path, std::function<void(bool played)> done) = 0;
    // Frees the stream; nothing happens when there is none.
    virtual void free() = 0;
    virtual bool playing() const = 0;
    // Position x 100 / length, 0 to 100; 0 when the length is 0 or unknown.
    virtual double progress() const = 0;
};

// Over the audio engine, on the playback device at the stream's own volume; no deck is touched. open opens
// the file on a worker, waited for at most deadline.
std::unique_ptr<TerminPlayStream> makeAudioTerminPlayStream(audio::DecoderOpen open = audio::openDecoder,
                                                            std::chrono::milliseconds deadline = audio::kOpenDeadline);

// The message box "Kann diese Datei nicht wiedergeben!" with one OK button and the program's title.
void showCannotPlay(QWidget* parent);

// Position x 100 / length, held within 0 and 100; 0 for an unknown or empty length.
double progressPercent(qint64 position, qint64 length);

} // namespace sonavi
