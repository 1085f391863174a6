#pragma once
// The equalizer window "Sonavi Equalizer": eleven sliders vsEQR(0..10) (ten bands and the reverb), the
// preset list Combo1, the switch Command2 and the value display Label8. The sliders show and set the
// equalizer's values; the window holds none of its own. Closing stores the settings and only hides the
// window; while it is shown the rest of the program waits for it.

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace sonavi {

class EqualizerState;

class frmFXtest : public QWidget {
    Q_OBJECT
public:
    frmFXtest(EqualizerState& state, QWidget* parent = nullptr);

    std::array<QScrollBar*, 11> vsEQR {};
    QComboBox* Combo1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;

    // The switch: the equalizer on or off; then the title started last is reloaded when a deck plays
    // (reloadRequested).
    void EqualizerAktivieren();
    void Combo1_Click(int preset);

signals:
    // The switch has changed the equalizer: the deck's title is to be loaded again where it stands, so that
    // it gets (or loses) the effects.
    void reloadRequested(int deck, const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSwitch(bool on);
    void showValue(int band);

    EqualizerState& state_;
};

} // namespace sonavi
