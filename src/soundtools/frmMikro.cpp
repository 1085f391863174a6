/*
 * Builds the microphone window from two equal slider groups and reports slider moves as signals.
 * The window stores no level of its own: the caller passes in the start values, the sliders hold
 * the current ones, and a move first updates the value label beside it and then emits the new
 * level. The controls stand at fixed positions in a window of fixed size.
 */
#include "soundtools/frmMikro.h"

#include "core/placecontrol.h"
#include "core/twips.h"

#include <QLabel>
#include <QSlider>

namespace sonavi {

namespace {

QString micPercentText(int value) { return QString::number(value) + QStringLiteral(" %"); }

// A level slider under its caption, with its value label beside the caption.
QSlider* levelSlider(QWidget* parent, const QString& name, const QString& caption, int top, int value,
                     QLabel*& valueLabel, const QString& labelName)
{
    auto* title = placeControl<QLabel>(parent, QString(), 120, top, 2600, 255);
    title->setText(caption);
    valueLabel = placeControl<QLabel>(parent, labelName, 2800, top, 900, 255);
    valueLabel->setText(micPercentText(value));
    auto* slider = placeControl<QSlider>(parent, name, 120, top + 270, 3600, 400);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(10);
    // The range has to be set before the value, since a new QSlider ends at 99 and would cut 100
    // down to 99. Nothing is connected yet, so the start value emits no level.
    slider->setValue(value);
    return slider;
}

} // namespace

frmMikro::frmMikro(int micLevel, int duckingLevel, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMikro"));
    setWindowTitle(QStringLiteral("Eigenschaften Mikrofon"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsToPixels(3840), twipsToPixels(1700));
    Slider1 = levelSlider(this, QStringLiteral("Slider1"), QStringLiteral("Mikrofonpegel:"), 120, micLevel, Label3,
                          QStringLiteral("Label3"));
    Slider2 = levelSlider(this, QStringLiteral("Slider2"), QStringLiteral("Lautstärke absenken auf:"), 900,
                          duckingLevel, Label4, QStringLiteral("Label4"));
    connect(Slider1, &QSlider::valueChanged, this, [this](int value) {
        Label3->setText(micPercentText(value));
        emit micLevelChanged(value);
    });
    connect(Slider2, &QSlider::valueChanged, this, [this](int value) {
        Label4->setText(micPercentText(value));
        emit duckingLevelChanged(value);
    });
}

} // namespace sonavi
