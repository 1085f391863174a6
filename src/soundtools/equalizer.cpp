/*
 * Holds the equalizer's slider values and switch, announces changes by signal, and moves them to
 * and from the settings. Values from load() and from presets pass through setValue, so its range
 * check and its signal apply to them as well. loadOnce() has to run before storeIfLoaded() writes
 * anything. The text and preset tables are indexed by band and preset number, so their order
 * matters.
 */
#include "soundtools/equalizer.h"

#include "core/settings.h"

namespace sonavi {

namespace {

const QString kEqSection = QStringLiteral("Equalizer");

struct EqBandText {
    const char* key;
    const char* display;
};
// The position is the band number, with the reverb last at 10. The keys name the stored settings;
// changing one loses the value saved under it.
constexpr EqBandText kEqBandTexts[EqualizerState::kBands] = {
    {"80", "80hz: "},     {"125", "125hz: "}, {"250", "250hz: "}, {"500", "500hz: "},
    {"1000", "1khz: "},   {"2000", "2khz: "}, {"4000", "4khz: "}, {"8000", "8khz: "},
    {"12000", "12khz: "}, {"16000", "16khz: "}, {"Hall", "Hall: "},
};

const char* const kEqPresetNames[kEqPresetCount] = {"Auf Null setzen", "Verlustausgleich", "Rock", "Pop", "Dance"};
// A preset without a reverb value leaves that slider where it is.
const EqPreset kEqPresets[kEqPresetCount] = {
    {{10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, 20},
    {{8, 9, 9, 10, 9, 8, 9, 8, 8, 7}, std::nullopt},
    {{7, 8, 9, 9, 9, 8, 8, 7, 6, 5}, std::nullopt},
    {{6, 7, 8, 9, 10, 9, 9, 8, 8, 7}, std::nullopt},
    {{4, 6, 8, 10, 12, 10, 8, 7, 6, 4}, std::nullopt},
};

bool eqBandValid(int band) { return band >= 0 && band < EqualizerState::kBands; }

} // namespace

EqualizerState::EqualizerState(const Config& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings)
{
    for (int band = 0; band < kBands; ++band)
        values_[size_t(band)] = designValue(band);
}

int EqualizerState::designValue(int band) { return band == kReverb ? kMaxValue : 10; }

// An invalid band yields 0, which is also a legal slider value.
int EqualizerState::value(int band) const { return eqBandValid(band) ? values_[size_t(band)] : 0; }

void EqualizerState::setValue(int band, int value)
{
    // Setting an equal value ends here without a signal, which stops a slider and this state from
    // triggering each other endlessly.
    if (!eqBandValid(band) || value < 0 || value > kMaxValue || values_[size_t(band)] == value)
        return;
    // Stored before the signal, so receivers calling value() get the new number.
    values_[size_t(band)] = value;
    emit valueChanged(band, value);
}

void EqualizerState::setOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    emit switched(on);
}

void EqualizerState::titleStarted(int deck, const QString& path)
{
    titleDeck_ = deck;
    titlePath_ = path;
}

void EqualizerState::load()
{
    for (int band = 0; band < kBands; ++band) {
        const std::optional<QString> text =
            readSetting(settings_, kEqSection, eqSettingsKey(band), QString::number(designValue(band)));
        bool ok = false;
        const int stored = text ? text->trimmed().toInt(&ok) : 0;
        // Text such as "12.5" fails the conversion and leaves the band as it was; a number like 25
        // is refused by setValue.
        if (ok)
            setValue(band, stored);
    }
    const std::optional<QString> status =
        readSetting(settings_, kEqSection, QStringLiteral("EQStatus"), QStringLiteral("0"));
    // Only "1" switches on; anything else switches off.
    setOn(status && status->trimmed() == QLatin1String("1"));
}

void EqualizerState::store() const
{
    for (int band = 0; band < kBands; ++band)
        writeSetting(settings_, kEqSection, eqSettingsKey(band), QString::number(value(band)));
    writeSetting(settings_, kEqSection, QStringLiteral("EQStatus"), on_ ? QStringLiteral("1") : QStringLiteral("0"));
}

void EqualizerState::loadOnce()
{
    if (loaded_)
        return;
    // Set before loading, so a receiver of valueChanged that calls this again returns at once.
    loaded_ = true;
    load();
    emit loaded();
}

void EqualizerState::storeIfLoaded() const
{
    // Without this check, closing early would overwrite the stored values with the design values.
    if (loaded_)
        store();
}

QString eqSettingsKey(int band)
{
    return eqBandValid(band) ? QString::fromLatin1(kEqBandTexts[band].key) : QString();
}

QString eqValueText(int band, int value)
{
    if (!eqBandValid(band))
        return QString();
    const QString name = QString::fromLatin1(kEqBandTexts[band].display);
    // The slider runs downwards: 15 gives (20 - 15) / 2.0 * 10 = 25 %. Dividing by 2.0 keeps the
    // halves, so 17 shows 15 %.
    if (band == EqualizerState::kReverb)
        return name + QString::number((EqualizerState::kMaxValue - value) / 2.0 * 10) + QStringLiteral(" %");
    // Position 8 shows "2 db" and position 13 shows "-3 db".
    return name + QString::number(10 - value) + QStringLiteral(" db");
}

QString eqPresetName(int preset)
{
    return preset >= 0 && preset < kEqPresetCount ? QString::fromUtf8(kEqPresetNames[preset]) : QString();
}

std::optional<EqPreset> eqPreset(int preset)
{
    if (preset < 0 || preset >= kEqPresetCount)
        return std::nullopt;
    return kEqPresets[preset];
}

void applyEqPreset(EqualizerState& state, int preset)
{
    const std::optional<EqPreset> values = eqPreset(preset);
    if (!values)
        return;
    // Stops short of the reverb, which is set separately below.
    for (int band = 0; band < 10; ++band)
        state.setValue(band, values->bands[size_t(band)]);
    if (values->reverb)
        state.setValue(EqualizerState::kReverb, *values->reverb);
}

} // namespace sonavi
