#include "decks/deckengine.h"

#include "core/program.h"
#include "core/config.h"
#include "core/filenumber.h"
#include "core/rounding.h"
#include "core/seams.h"
#include "core/settings.h"
#include "decks/DeckSet.h"
#include "decks/deckstatus.h"
#include "decks/enginewrappers.h"

#include <QDir>

namespace sonavi {

namespace {

constexpr int kOutputRate = 44100;
constexpr float kEqBandwidthSemitones = 18;
constexpr int kReverbBand = 10;

// The stored value that the equalizer window gives a slider when it is created.
int storedSliderValue(int band)
{
    static const char* const keys[11] = {"80", "125", "250", "500", "1000", "2000", "4000", "8000", "12000",
                                         "16000", "Hall"};
    const int fallback = band == kReverbBand ? 20 : 10;
    const auto text = readSetting(QStringLiteral("Equalizer"), QString::fromLatin1(keys[band]),
                                  QString::number(fallback));
    bool ok = false;
    const int value = text ? text->trimmed().toInt(&ok) : 0;
    return ok ? value : fallback;
}

int sliderValue(int band) { return decks().eqSliderValue(band).value_or(storedSliderValue(band)); }

bool equalizerOff()
{
    return fileNumber(config().EqStatus) == 0.0;
}

qint32 roundedSeconds(audio::Handle stream, qint64 bytes)
{
    // Only the low 32 bits of a byte count travel.
    return static_cast<qint32>(roundHalfEven(ChannelBytes2Seconds(stream, static_cast<qint32>(bytes))));
}

} // namespace

float eqBandGain(int sliderValue) { return static_cast<float>(static_cast<qint16>(10 - sliderValue)); }

float reverbMix(int sliderValue)
{
    const double v = sliderValue;
    return static_cast<float>(-0.012 * v * v * v);
}

void BassInit(QWidget* window)
{
    // The engine is linked into the program, so there is no library file to look for.
    QDir::setCurrent(ProgramFolder());

    const auto init = [window](int device) { return audio::Init(device, kOutputRate, 0, window, nullptr); };
    if (!init(config().PlaybackDevice)) {
        config().PlaybackDevice = 1;
        if (!init(config().PlaybackDevice)) {
            // A machine without a sound card still plays, on the "No sound" device.
            if (!init(0)) {
                seams().dialogs->messageBox(window, QMessageBox::Critical, QStringLiteral("Digital output"),
                                            QStringLiteral("Error: Couldn't Initialize Digital Output"),
                                            QMessageBox::Ok, QMessageBox::Ok);
                EndProgramNow();
                return;
            }
            config().PlaybackDevice = 0;
        }
    }
    audio::EngineInfo info;
    audio::GetInfo(info);
    decks().FxAvailable = info.effectsVersion >= 8 ? 1 : 0;
}

void BassFreeAll()
{
    audio::Stop();
    audio::StreamFree(Decks(1).Stream());
    audio::StreamFree(Decks(2).Stream());
    audio::Free();
}

audio::Handle DeckLoad(qint16 deck, const QString& path)
{
    DeckSet& set = decks();
    Deck& d = set.deck(deck);
    auto& EqFxHandles = set.EqFxHandles;
    const bool effects = !equalizerOff() && set.FxAvailable == 1;
    audio::StreamFree(d.Stream());
    d.setLoaded(audio::StreamCreateFile(false, path, 0, 0, 0), path);
    const audio::Handle stream = d.Stream();

    if (effects) {
        for (int band = 0; band < kReverbBand; ++band)
            EqFxHandles[band] = audio::ChannelSetFX(stream, audio::kFxParamEq);
        EqFxHandles[kReverbBand] = audio::ChannelSetFX(stream, audio::kFxReverb);
        for (int band = 0; band < kReverbBand; ++band) {
            audio::ParamEqParameters parameters;
            parameters.centerHz = kEqCentres[band];
            parameters.bandwidthSemitones = kEqBandwidthSemitones;
            parameters.gainDb = 0;
            audio::FXSetParameters(EqFxHandles[band], parameters);
        }
        for (qint16 band = 0; band <= kReverbBand; ++band)
            EqApplyBand(band);
    }
    d.announceLoaded();
    return stream;
}

void EqApplyBand(qint16 band)
{
    if (band < 0 || band > kReverbBand)
        return;
    const int v = sliderValue(band);
    const audio::Handle fx = decks().EqFxHandles[static_cast<std::size_t>(band)];
    if (band < kReverbBand) {
        audio::ParamEqParameters parameters;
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

void DeckPlay(qint16 deck)
{
    // The passing text makes the label signal a start even when it already reads "play".
    SetDeckStatus(deck, QStringLiteral("pla"));
    SetDeckStatus(deck, QStringLiteral("play"));
    Deck& d = Decks(deck);
    const bool started = audio::StreamPlay(d.Stream(), false, audio::kLoop);
    d.setDeckState(started ? 1 : 2);
}

void DeckSetVolume(qint16 deck, qint16 volume)
{
    audio::ChannelSetAttributes(Decks(deck).Stream(), audio::kLeaveRate, volume, audio::kLeavePan);
}

void DeckPause(qint16 deck)
{
    Deck& d = Decks(deck);
    audio::ChannelPause(d.Stream());
    d.setDeckState(0);
}

void DeckStop(qint16 deck)
{
    Deck& d = Decks(deck);
    audio::ChannelPause(d.Stream());
    d.setDeckState(2);
}

void DeckResume(qint16 deck)
{
    Deck& d = Decks(deck);
    audio::ChannelResume(d.Stream());
    d.setDeckState(1);
}

qint32 DeckPositionSeconds(qint16 deck)
{
    const audio::Handle stream = Decks(deck).Stream();
    return roundedSeconds(stream, audio::ChannelGetPosition(stream));
}

qint32 DeckLengthSeconds(qint16 deck)
{
    const audio::Handle stream = Decks(deck).Stream();
    return roundedSeconds(stream, audio::StreamGetLength(stream));
}

qint32 DeckPositionMinutes(qint16 deck) { return DeckPositionSeconds(deck) / 60; }

qint32 DeckPositionSecondsPart(qint16 deck)
{
    const qint32 s = DeckPositionSeconds(deck);
    return s < 0 ? 0 : s % 60;
}

void DeckSeekPercent(qint16 deck, qint16 percent)
{
    const audio::Handle stream = Decks(deck).Stream();
    const qint32 product = DeckLengthSeconds(deck) * percent;
    const auto seconds = static_cast<float>(roundHalfEven(product / 100.0));
    const qint64 bytes = audio::ChannelSeconds2Bytes(stream, seconds);
    ChannelSetPosition(stream, static_cast<qint32>(bytes));
}

void DeckGetFFT(qint16 deck)
{
    Deck& d = Decks(deck);
    audio::ChannelGetData(d.Stream(), d.Spectrum().data(), audio::kDataFft512);
}

} // namespace sonavi
