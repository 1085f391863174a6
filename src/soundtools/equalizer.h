#pragma once
// The equalizer's values: ten band sliders and the reverb slider (0 at the top to 20 at the bottom), the
// switch, and the title that the switch reloads (the deck and path of the title started last). The
// equalizer window shows and sets them; the composition root hands every change to the decks' effects.
// They persist in section "Equalizer" of the settings file.

#include <QObject>
#include <QString>
#include <array>
#include <optional>

namespace sonavi {

struct Config;

class EqualizerState : public QObject {
    Q_OBJECT
public:
    static constexpr int kBands = 11; // 0..9 the bands, 10 the reverb
    static constexpr int kReverb = 10;
    static constexpr int kMaxValue = 20;

    // The values persist in the settings file of settings.
    explicit EqualizerState(const Config& settings, QObject* parent = nullptr);

    // 10 for a band (0 dB), 20 for the reverb (none).
    static int designValue(int band);
    int value(int band) const;
    // A value outside 0..20 or a band outside 0..10 is refused; a real change is announced.
    void setValue(int band, int value);

    bool on() const { return on_; }
    void setOn(bool on);

    // The title started last (lblPlayer, lblPfad): deck 0 while none has started.
    int titleDeck() const { return titleDeck_; }
    const QString& titlePath() const { return titlePath_; }
    void titleStarted(int deck, const QString& path);

    // From the settings: a stored value that is no number or lies outside 0..20 keeps the design value.
    void load();
    void store() const;
    // The stored values are read when the equalizer is first needed (the settings file is known only once
    // the main window has loaded): the first call reads them and announces loaded(), later calls do
    // nothing. The closing stores them only once they were read.
    void loadOnce();
    void storeIfLoaded() const;

signals:
    void valueChanged(int band, int value);
    void switched(bool on);
    void loaded();

private:
    const Config& settings_;
    std::array<int, kBands> values_ {};
    bool on_ = false;
    bool loaded_ = false;
    int titleDeck_ = 0;
    QString titlePath_;
};

// The settings key of a band ("80" .. "16000", "Hall").
QString eqSettingsKey(int band);
// The value display: "80hz: 2 db", "1khz: -2 db", "Hall: 25 %".
QString eqValueText(int band, int value);

// The presets in the order of the preset list.
inline constexpr int kEqPresetCount = 5;
QString eqPresetName(int preset);
// The slider values a preset sets: ten bands, and the reverb when the preset sets it.
struct EqPreset {
    std::array<int, 10> bands;
    std::optional<int> reverb;
};
std::optional<EqPreset> eqPreset(int preset);
void applyEqPreset(EqualizerState& state, int preset);

} // namespace sonavi
