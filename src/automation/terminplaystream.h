#pragma once
// A stream that plays a file once: the scheduled title (TerminPlayStream) and the pre-listen
// (TerminPlayVorhoerStream) each have one. Tests put a stand-in in place of the audio engine's.

#include <QString>
#include <memory>

class QWidget;

namespace sonavi {

class TerminPlayStream {
public:
    virtual ~TerminPlayStream() = default;
    // Frees the stream there is, then creates one from path and starts it once; false when the file
    // cannot be played.
    virtual bool start(const QString& path) = 0;
    // Frees the stream; nothing happens when there is none.
    virtual void free() = 0;
    virtual bool playing() const = 0;
    // Position x 100 / length, 0 to 100; 0 when the length is 0 or unknown.
    virtual double progress() const = 0;
};

// Over the audio engine, on the playback device at the stream's own volume; no deck is touched.
std::unique_ptr<TerminPlayStream> makeAudioTerminPlayStream();

// The message box "Kann diese Datei nicht wiedergeben!" with one OK button and the program's title.
void showCannotPlay(QWidget* parent);

// Position x 100 / length, held within 0 and 100; 0 for an unknown or empty length.
double progressPercent(qint64 position, qint64 length);

} // namespace sonavi
