/*
 * Shows a modal tool window that edits an EqualizerState handed in by reference, which must
 * therefore outlive the window. A moved slider writes its band into the state; a change of the
 * state from elsewhere comes back through the state's signal and moves the slider. The on/off
 * switch takes the same round trip through the switched signal, which greys the controls. Closing
 * stores the state and hides the window, so the same object can be shown again.
 */
#include "soundtools/frmFXtest.h"

#include "core/placecontrol.h"
#include "core/twips.h"
#include "soundtools/equalizer.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace sonavi {

namespace {

// Above each slider: its name, and under the name "hz" or "khz".
const char* const kFxSliderNames[EqualizerState::kBands] = {"80", "125", "250", "500", "1", "2",
                                                            "4",  "8",   "12",  "16",  "Hall"};

// Positions are in twips, inside Frame1. The last slider begins at 1200 + 10 * 480 = 6000 and ends
// at 6360, so it still fits the frame's 6720.
constexpr int kFxSliderLeft = 1200;
constexpr int kFxSliderStep = 480;
constexpr int kFxSliderTop = 720;
constexpr int kFxSliderHeight = 2100;

QLabel* fxLabel(QWidget* parent, const QString& text, double left, double top, double width, double height,
                const char* name = nullptr)
{
    auto* label = placeControl<QLabel>(parent, name ? QLatin1String(name) : QString(), left, top, width, height);
    label->setText(text);
    return label;
}

} // namespace

frmFXtest::frmFXtest(EqualizerState& state, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
    , state_(state)
{
    setObjectName(QStringLiteral("frmFXtest"));
    setWindowTitle(QStringLiteral("Sonavi Equalizer"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(twipsToPixels(6900), twipsToPixels(4620));
    setStyleSheet(QStringLiteral("#frmFXtest, #frmFXtest QFrame { background: black; } "
                                 "#frmFXtest QLabel { color: #00ff00; background: transparent; }"));

    auto* frame = placeControl<QFrame>(this, QStringLiteral("Frame1"), 90, 60, 6720, 4500);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("#Frame1 { border: 1px solid #00ff00; }"));

    fxLabel(frame, QStringLiteral("+ 10 db"), 60, kFxSliderTop, 1000, 240);
    fxLabel(frame, QStringLiteral(" 0 db"), 60, kFxSliderTop + kFxSliderHeight / 2 - 120, 1000, 240);
    fxLabel(frame, QStringLiteral("- 10 db"), 60, kFxSliderTop + kFxSliderHeight - 240, 1000, 240);
    for (int band = 0; band < EqualizerState::kBands; ++band) {
        const int left = kFxSliderLeft + band * kFxSliderStep;
        auto* name = fxLabel(frame, QString::fromLatin1(kFxSliderNames[band]), left - 60, 120, 480, 240);
        name->setAlignment(Qt::AlignHCenter);
        // The reverb slider has no frequency and so gets no unit. Bands 0 to 3 are 80 to 500 hz;
        // from band 4 on the names count in khz.
        if (band < EqualizerState::kReverb) {
            auto* unit = fxLabel(frame, band < 4 ? QStringLiteral("hz") : QStringLiteral("khz"), left - 60, 360, 480,
                                 240);
            unit->setAlignment(Qt::AlignHCenter);
        }
        QScrollBar* slider =
            placeControl<QScrollBar>(frame, indexed("vsEQR", band), left, kFxSliderTop, 360, kFxSliderHeight);
        // A vertical scroll bar has its minimum at the top, so value 0 stands beside "+ 10 db" and
        // kMaxValue beside "- 10 db".
        slider->setOrientation(Qt::Vertical);
        slider->setRange(0, EqualizerState::kMaxValue);
        slider->setPageStep(1);
        slider->setFocusPolicy(Qt::StrongFocus);
        // Set before the connect: the handler would call showValue, which needs Label8, and that
        // is created only further down.
        slider->setValue(state_.value(band));
        slider->installEventFilter(this);
        connect(slider, &QScrollBar::valueChanged, this, [this, band](int value) {
            state_.setValue(band, value);
            showValue(band);
        });
        vsEQR[size_t(band)] = slider;
    }
    // A scroll bar signals only a value that differs from its old one, so the echo between slider
    // and state ends here.
    connect(&state_, &EqualizerState::valueChanged, this,
            [this](int band, int value) { vsEQR[size_t(band)]->setValue(value); });

    Combo1 = placeControl<QComboBox>(frame, QStringLiteral("Combo1"), 120, 3000, 2300, 330);
    Combo1->setStyleSheet(QStringLiteral("#Combo1, #Combo1 QAbstractItemView { background: black; color: #00ff00; }"));
    for (int preset = 0; preset < kEqPresetCount; ++preset)
        Combo1->addItem(eqPresetName(preset));
    // Adding items selects the first one. It is deselected again, since the sliders need not match
    // any preset.
    Combo1->setCurrentIndex(-1);
    connect(Combo1, &QComboBox::activated, this, &frmFXtest::Combo1_Click);

    Command2 = placeControl<QPushButton>(frame, QStringLiteral("Command2"), 120, 3480, 2300, 420);
    Command2->setToolTip(QStringLiteral(" Equalizer ain- oder ausschalten"));
    connect(Command2, &QPushButton::clicked, this, &frmFXtest::EqualizerAktivieren);

    auto* box = placeControl<QFrame>(frame, QStringLiteral("Frame2"), 2640, 3000, 1800, 900);
    box->setStyleSheet(QStringLiteral("#Frame2 { border: 1px solid #00ff00; }"));
    Label6 = fxLabel(box, QStringLiteral("Equalizer ist"), 60, 100, 1680, 300, "Label6");
    Label6->setAlignment(Qt::AlignHCenter);
    Label7 = fxLabel(box, QString(), 60, 460, 1680, 300, "Label7");
    Label7->setAlignment(Qt::AlignHCenter);
    Label7->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    Label8 = fxLabel(frame, QString(), 4620, 3300, 1980, 300, "Label8");
    Label8->setStyleSheet(QStringLiteral("color: red;"));
    Label8->hide();

    showSwitch(state_.on());
    connect(&state_, &EqualizerState::switched, this, &frmFXtest::showSwitch);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmFXtest::showSwitch(bool on)
{
    for (QScrollBar* slider : vsEQR)
        slider->setEnabled(on);
    Combo1->setEnabled(on);
    Label7->setText(on ? QStringLiteral("aktiviert") : QStringLiteral("deaktiviert"));
    Command2->setText(on ? QStringLiteral("Deaktivieren") : QStringLiteral("Aktivieren"));
}

void frmFXtest::showValue(int band)
{
    // The text is made from the state, not from the slider, so the state must hold the new value
    // before this is called.
    Label8->setText(eqValueText(band, state_.value(band)));
    Label8->show();
}

void frmFXtest::EqualizerAktivieren()
{
    Label8->clear();
    state_.setOn(!state_.on());
    if (state_.titleDeck() != 0)
        emit reloadRequested(state_.titleDeck(), state_.titlePath());
}

void frmFXtest::Combo1_Click(int preset)
{
    Label8->clear();
    applyEqPreset(state_, preset);
    // Takes the keyboard from the list, where arrow keys would go on choosing and applying
    // presets.
    Command2->setFocus();
}

void frmFXtest::closeEvent(QCloseEvent* event)
{
    state_.store();
    // Ignoring the event keeps Qt from closing the widget, so hide() has to take it off the
    // screen, which also ends the modal block.
    event->ignore();
    hide();
}

bool frmFXtest::eventFilter(QObject* watched, QEvent* event)
{
    // The place in the array is the band number: the third slider gives 2. The events still reach
    // the slider, since the filter only looks at them.
    const auto it = std::find(vsEQR.begin(), vsEQR.end(), watched);
    if (it != vsEQR.end()) {
        if (event->type() == QEvent::FocusIn) {
            showValue(int(it - vsEQR.begin()));
        } else if (event->type() == QEvent::FocusOut) {
            Label8->clear();
            Label8->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sonavi
