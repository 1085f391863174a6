/*
 * Finds out which sound devices can play by trying them one after another, and records those that
 * do. The loop talks only to the ProbeEngine interface; the implementation here forwards to the
 * audio functions, and the overload taking a form supplies it together with the paths. Every pass
 * ends with the device released, so the engine has to be restarted once the loop is over.
 */
#include "app/soundprobe.h"

#include "app/Form1.h"
#include "app/Module2.h"
#include "core/config.h"
#include "core/recordfile.h"
#include "decks/DeckSet.h"
#include "decks/deckengine.h"

#include <QFile>

namespace sonavi {

namespace {

class InstalledProbeEngine final : public ProbeEngine {
public:
    InstalledProbeEngine(Config& settings, Form1* form) : settings_(settings), form_(form) {}

    std::optional<QString> deviceDescription(int device) override { return audio::GetDeviceDescription(device); }
    bool init(int device) override { return audio::Init(device, 44100, 0, form_, nullptr); }
    quint32 streamCreateFile(const QString& path) override { return audio::StreamCreateFile(false, path, 0, 0, 0); }
    bool streamPlay(quint32 stream) override { return audio::StreamPlay(stream, false, 0); }
    void streamFree(quint32 stream) override { audio::StreamFree(stream); }
    void stop() override { audio::Stop(); }
    // Leaves no device open, so that every device is tried from a free engine.
    void free() override
    {
        while (audio::Free()) {
        }
    }
    void restart() override
    {
        if (form_) {
            BassInit(form_->deckSet(), form_);
            return;
        }
        // Without a main window no deck needs to know whether the effects are usable.
        DeckSet none(settings_);
        // This deck set serves only for the one call and is gone when restart returns.
        BassInit(none);
    }

private:
    Config& settings_;
    Form1* form_;
};

} // namespace

std::unique_ptr<ProbeEngine> installedProbeEngine(Config& settings, Form1* form)
{
    return std::make_unique<InstalledProbeEngine>(settings, form);
}

QString testSoundPath() { return ProgramFolder() + QStringLiteral("/resource.mp3"); }

QByteArray soundcardRecord(int device, const QString& description)
{
    // The order and widths are the file format: 2 + 30 + 2 + 2 = 36 bytes.
    RecordWriter record;
    record.int16(device);
    record.text(description, 30);
    record.text(QString::number(device), 2);
    record.int16(0);
    return record.bytes();
}

void SoundkartenErmitteln(Form1& form)
{
    SoundkartenErmitteln(*installedProbeEngine(form.settings(), &form), testSoundPath(), deviceListPath(form.settings().DataFolder));
}

void SoundkartenErmitteln(ProbeEngine& engine, const QString& testSound, const QString& listPath)
{
    // The old list goes first, so that devices which no longer exist or work do not stay in it.
    QFile::remove(listPath);
    QFile list(listPath);
    // A list that cannot be made anew is not written; the probe and the restart still run.
    const bool writable = !list.exists() && list.open(QIODevice::WriteOnly);
    // Opening only made an empty file and showed that it can be written. The records are written
    // by path through RecordFile, so this handle is closed before.
    list.close();
    const RecordFile records(listPath, kSoundcardRecordLength);

    quint32 probeStream = 0;
    // There is no upper bound: the first number without a description ends the probe.
    for (int device = 0;; ++device) {
        const std::optional<QString> description = engine.deviceDescription(device);
        if (!description)
            break;
        engine.init(device);
        probeStream = engine.streamCreateFile(testSound);
        const bool played = engine.streamPlay(probeStream);
        // Device 0 is tried like the rest but never listed. The device number is also the record
        // number: if device 2 fails and device 3 plays, the latter still goes to record 3.
        if (played && device != 0 && writable)
            records.write(device, soundcardRecord(device, *description));
        engine.streamFree(probeStream);
        engine.stop();
        engine.free();
    }
    engine.restart();
}

} // namespace sonavi
