/*
 * Opens the audio output, falls back to other devices when one fails, and puts equalizer and
 * reverb effects on deck streams. BassInit and restartEngine open a device through BassInitDevice,
 * which sets FxAvailable. equipWithEffects checks that flag, stores the new effects in EqFxHandles
 * and lets EqApplyBand set their levels, so a device must be open before a stream is equipped, and
 * a stream equipped before a band is applied. Switching the equalizer goes through
 * reloadForEqualizer, which loads the title again.
 */
#include "decks/deckengine.h"

#include "core/appinfo.h"
#include "core/program.h"
#include "core/config.h"
#include "core/rounding.h"
#include "core/seams.h"
#include "core/settings.h"
#include "decks/DeckSet.h"
#include "decks/DeckTransport.h"
#include "decks/enginewrappers.h"
#include "platform/audio/decoder.h"

#include <QDir>

namespace sonavi {

namespace {

constexpr int kOutputRate = 44100;
constexpr float kEqBandwidthSemitones = 18;
constexpr int kReverbBand = 10;

// The stored value that the equalizer window gives a slider when it is created.
int storedSliderValue(const Config& settings, int band)
{
    static const char* const keys[11] = {"80", "125", "250", "500", "1000", "2000", "4000", "8000", "12000",
                                         "16000", "Hall"};
    // Through reverbMix the reverb's 20 means -96 dB, practically silent; through eqBandGain a
    // band's 10 means 0 dB, no change.
    const int fallback = band == kReverbBand ? 20 : 10;
    const auto text = readSetting(settings, QStringLiteral("Equalizer"), QString::fromLatin1(keys[band]),
                                  QString::number(fallback));
    bool ok = false;
    const int value = text ? text->trimmed().toInt(&ok) : 0;
    // A stored text that is not a whole number, such as "abc" or an empty one, also ends in the
    // fallback.
    return ok ? value : fallback;
}

int sliderValue(const DeckSet& decks, int band)
{
    // The argument of value_or is evaluated first, so the stored setting is read even when the
    // slider supplies the value.
    return decks.eqSliderValue(band).value_or(storedSliderValue(decks.settings(), band));
}

bool equalizerOff(const Config& settings)
{
    return settings.EqStatus == EqualizerSwitch::Off;
}

} // namespace

// The slider counts downwards: 0 gives +10 dB, 10 gives 0 dB and 20 gives -10 dB.
float eqBandGain(int sliderValue) { return static_cast<float>(static_cast<qint16>(10 - sliderValue)); }

float reverbMix(int sliderValue)
{
    const double v = sliderValue;
    // The cube makes the reverb fade slowly at first and then steeply: slider 0 gives 0 dB, 10
    // gives -12 dB and 20 gives -96 dB.
    return static_cast<float>(-0.012 * v * v * v);
}

void BassInit(DeckSet& decks, QWidget* window)
{
    // The engine is linked into the program, so there is no library file to look for.
    QDir::setCurrent(ProgramFolder());

    const auto init = [&decks, window](int device) { return BassInitDevice(decks, device, window); };
    // A reference into the settings, so a fallback to device 1 or 0 below also changes the stored
    // choice.
    int& device = decks.settings().PlaybackDevice;
    if (!init(device)) {
        device = 1;
        if (!init(device)) {
            // A machine without a sound card still plays, on the "No sound" device.
            if (!init(0)) {
                seams().dialogs->messageBox(window, QMessageBox::Critical, QStringLiteral("Digital output"),
                                            QStringLiteral("Error: Couldn't Initialize Digital Output"),
                                            QMessageBox::Ok, QMessageBox::Ok);
                EndProgramNow();
                // Leaves before the assignment below, so device 0 is recorded only after it has
                // opened.
                return;
            }
            device = 0;
        }
    }
}

bool BassInitDevice(DeckSet& decks, int device, QWidget* window)
{
    // A failed start returns before FxAvailable is touched, so the flag keeps its former value.
    if (!audio::Init(device, kOutputRate, 0, window, nullptr))
        return false;
    audio::EngineInfo info;
    audio::GetInfo(info);
    decks.FxAvailable = info.effectsVersion >= 8 ? 1 : 0;
    return true;
}

void BassFreeAll(DeckSet& decks)
{
    // The output stops first and the streams are freed while the device is still open; releasing
    // the device comes last.
    audio::Stop();
    decks.deck(1).freeStream();
    decks.deck(2).freeStream();
    audio::Free();
}

void equipWithEffects(DeckSet& decks, audio::Handle stream)
{
    if (equalizerOff(decks.settings()) || decks.FxAvailable != 1)
        return;
    auto& EqFxHandles = decks.EqFxHandles;
    for (int band = 0; band < kReverbBand; ++band)
        EqFxHandles[band] = audio::ChannelSetFX(stream, audio::kFxParamEq);
    // The handles are overwritten for each stream equipped, so later slider changes reach only the
    // stream equipped last.
    EqFxHandles[kReverbBand] = audio::ChannelSetFX(stream, audio::kFxReverb);
    for (int band = 0; band < kReverbBand; ++band) {
        audio::ParamEqParameters parameters;
        // Centre and bandwidth are set only here. EqApplyBand reads them back and changes nothing
        // but the gain, so this loop must run before the one below.
        parameters.centerHz = kEqCentres[band];
        parameters.bandwidthSemitones = kEqBandwidthSemitones;
        parameters.gainDb = 0;
        audio::FXSetParameters(EqFxHandles[band], parameters);
    }
    for (qint16 band = 0; band <= kReverbBand; ++band)
        EqApplyBand(decks, band);
}

void EqApplyBand(DeckSet& decks, qint16 band)
{
    if (band < 0 || band > kReverbBand)
        return;
    const int v = sliderValue(decks, band);
    const audio::Handle fx = decks.EqFxHandles[static_cast<std::size_t>(band)];
    if (band < kReverbBand) {
        audio::ParamEqParameters parameters;
        // Reads the whole parameter set first, because writing it back replaces centre and
        // bandwidth along with the gain.
        audio::FXGetParameters(fx, parameters);
        parameters.gainDb = eqBandGain(v);
        audio::FXSetParameters(fx, parameters);
    } else {
        audio::ReverbParameters parameters;
        audio::FXGetParameters(fx, parameters);
        parameters.mixDb = reverbMix(v);
        audio::FXSetParameters(fx, parameters);
    }
}

void restartEngine(DeckSet& decks, DeckTransport* transport, Config& config, int previousDevice, QWidget* window)
{
    // The buttons act while the streams still exist, so this must come before BassFreeAll.
    if (transport)
        for (int deck : {1, 2})
            transport->stopButton(deck);
    BassFreeAll(decks);
    if (BassInitDevice(decks, config.PlaybackDevice, window))
        return;
    // Kept for the message, since the loop overwrites PlaybackDevice with the device that opened.
    const int chosen = config.PlaybackDevice;
    // If 4 was chosen, 3 was in use before, and both 4 and 1 fail, device 3 opens, is stored, and
    // the message names 4 and 3. If none opens, PlaybackDevice keeps the chosen number.
    for (int device : {1, previousDevice, 0}) {
        if (!BassInitDevice(decks, device, window))
            continue;
        config.PlaybackDevice = device;
        if (device != 1)
            seams().dialogs->messageBox(
                window, QMessageBox::Warning, programName(),
                QStringLiteral("Die Soundkarte %1 konnte nicht geöffnet werden. Die Wiedergabe läuft weiter über "
                               "die Soundkarte %2.")
                    .arg(chosen)
                    .arg(device),
                QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
}

bool reloadForEqualizer(DeckSet& decks, int deck, const QString& path)
{
    const auto stopped = [&decks](int d) { return decks.deck(d).state() == PlayState::Stopped; };
    if ((stopped(1) && stopped(2)) || (deck != 1 && deck != 2))
        return false;
    // The title plays on on the stream it has until the file has opened again beside the window; a start on the
    // deck meanwhile supersedes the reload, and Stop drops it.
    const audio::Handle before = decks.deck(deck).Stream();
    // A length of 0 or more is taken as the sign that the handle still names a live stream.
    const bool held = audio::StreamGetLength(before) >= 0;
    // The callback holds decks by reference, so the set must outlive the load; the path and the
    // old handle are copied.
    decks.loader().load({.deck = deck, .path = path}, [&decks, deck, path, before, held](LoadedTitle loaded) {
        Deck& reloaded = decks.deck(deck);
        // The handle is compared as well as tested, so a different stream on the deck does not
        // count as the old title.
        const bool playsOn = held && reloaded.Stream() == before && audio::StreamGetLength(before) >= 0;
        // The title ended meanwhile: there is nothing left to reload.
        if (held && !playsOn)
            return;
        // A file that did not open again leaves the title on the stream it has; a deck without one shows the failed
        // start.
        if (!loaded.sound) {
            if (!playsOn)
                reloaded.failStart();
            return;
        }
        // Where the position slider stands: whole percent of whole seconds.
        const qint32 length = reloaded.lengthSeconds();
        // Must be read before stop() below. At 61 of 240 seconds this is 25.4, rounded to 25, so
        // play resumes near second 60; a length of 0 skips the division and starts at 0.
        const int percent = playsOn && length > 0 ? roundToInt(reloaded.positionSeconds() * 100.0 / length) : 0;
        reloaded.stop();
        if (!reloaded.load(path, std::move(loaded.sound)))
            return reloaded.failStart();
        reloaded.seekPercent(percent);
        // A deck paused by the time the file has opened stays paused on its new stream.
        if (loaded.paused)
            reloaded.startPaused();
        else
            reloaded.start();
    });
    return true;
}

} // namespace sonavi
