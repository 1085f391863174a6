#pragma once
// The sound-card probe: plays the test sound on every output device and lists the ones that work in the
// device list file "InitSound" of the data folder (records of 36 bytes, record i for device i).

#include "options/soundcards.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace sonavi {

struct Config;
class Form1;

// What the probe asks of the audio engine; the program's is installedProbeEngine().
class ProbeEngine {
public:
    virtual ~ProbeEngine() = default;
    virtual std::optional<QString> deviceDescription(int device) = 0; // nothing past the last device
    virtual bool init(int device) = 0;
    virtual quint32 streamCreateFile(const QString& path) = 0; // 0 on failure
    virtual bool streamPlay(quint32 stream) = 0;
    virtual void streamFree(quint32 stream) = 0;
    virtual void stop() = 0;
    virtual void free() = 0;
    // Starts the engine again on the playback device (BassInit).
    virtual void restart() = 0;
};

// The audio engine over the main window form; without one (nullptr) no deck is told of the restart.
std::unique_ptr<ProbeEngine> installedProbeEngine(Config& settings, Form1* form = nullptr);

QString testSoundPath();    // the program folder's "resource.mp3"

// The record of a working device: number, description (30 bytes), number text (2 bytes), two zero bytes.
QByteArray soundcardRecord(int device, const QString& description);

void SoundkartenErmitteln(Form1& form);
void SoundkartenErmitteln(ProbeEngine& engine, const QString& testSound, const QString& listPath);

} // namespace sonavi
