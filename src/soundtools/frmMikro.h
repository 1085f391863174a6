#pragma once
// The microphone window "Eigenschaften Mikrofon": the talk-over levels, Slider1 the microphone level and
// Slider2 the master volume while talking, both in percent, each with its value label. The sliders set
// the levels at once (levelsChanged); talk-over reads them at its next use.

#include <QWidget>

class QLabel;
class QSlider;

namespace sonavi {

class frmMikro : public QWidget {
    Q_OBJECT
public:
    frmMikro(int micLevel, int duckingLevel, QWidget* parent = nullptr);

    QSlider* Slider1 = nullptr;
    QSlider* Slider2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;

signals:
    void micLevelChanged(int percent);
    void duckingLevelChanged(int percent);
};

} // namespace sonavi
