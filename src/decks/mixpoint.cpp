/*
 * Keeps the mix point, its blinking label and the two play switches in step. SwitchTime holds the
 * mix point as text: a step parses it, writes it back and redraws the label from it. Timer9,
 * BlinkCount and AutomatikShown together carry the blink. Each switch has a show function that
 * touches only the controls, and a Set function that also stores the value in windowState.
 */
#include "decks/mixpoint.h"

#include "core/config.h"
#include "core/statefiles.h"
#include "decks/DeckClockControls.h"
#include "look/pictures.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>

namespace sonavi {

namespace {

constexpr double kEarliestMixPoint = 3;
constexpr double kLatestMixPoint = 25;
constexpr int kBlinkTicks = 14;

const QString automatikText = QStringLiteral("Automatik");

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void setSwitchTime(DeckClockControls& c, double seconds)
{
    // QString::number writes a decimal point in any locale, as the parser in switchTimeSeconds
    // expects: 12.5 less one second is stored as "11.5".
    c.settings.SwitchTime = QString::number(seconds);
    showMixPoint(c);
}

void showSwitchPicture(QLabel* picture, const QString& name, const QString& toolTip)
{
    if (const QLabel* source = steuerElement(name))
        picture->setPixmap(source->pixmap());
    picture->setToolTip(toolTip);
}

} // namespace

double switchTimeSeconds(const Config& settings)
{
    // Only a leading number counts: "12.5 sec" gives 12.5, "12,5" stops at the comma and gives 12,
    // and "sec" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(settings.SwitchTime);
    return match.hasMatch() ? QLocale::c().toDouble(match.captured(0).trimmed()) : 0;
}

void showMixPoint(DeckClockControls& c)
{
    c.Label1->setText(c.settings.SwitchTime + QStringLiteral(" sec"));
    // Clearing the flag along with the text makes the next tick of a running blink show
    // "Automatik" again.
    c.AutomatikShown = false;
    setTextColour(c.Label1, QColor(0, 255, 0));
}

// The label reads "Automatik" while it blinks, so the mix point is taken from SwitchTime, never from it.
void DecreaseSwitchTime(DeckClockControls& c)
{
    const double n = switchTimeSeconds(c.settings);
    setSwitchTime(c, n > kEarliestMixPoint ? n - 1 : n);
}

void IncreaseSwitchTime(DeckClockControls& c)
{
    const double n = switchTimeSeconds(c.settings);
    setSwitchTime(c, n < kLatestMixPoint ? n + 1 : n);
}

void startBlink(DeckClockControls& c)
{
    if (!c.Timer9->isActive())
        c.Timer9->start();
}

void Timer9_Timer(DeckClockControls& c)
{
    ++c.BlinkCount;
    if (!c.AutomatikShown) {
        c.Label1->setText(automatikText);
        c.AutomatikShown = true;
        setTextColour(c.Label1, QColor(255, 0, 0));
    } else {
        showMixPoint(c);
    }
    // Undisturbed, tick 14 shows the mix point anyway, but a step button pressed during the blink
    // can shift the alternation, so it is shown once more here. The count returns to 0 to give the
    // next blink its full 14 ticks.
    if (c.BlinkCount >= kBlinkTicks) {
        c.Timer9->stop();
        showMixPoint(c);
        c.BlinkCount = 0;
    }
}

void showMixerAutomatic(DeckClockControls& c, bool on)
{
    c.MAutomatisch->setChecked(on);
    c.CAutoDJ->setChecked(on);
    for (QLabel* picture : {c.Image[3], c.Image[4]})
        showSwitchPicture(picture, on ? QStringLiteral("imgMenue(46)") : QStringLiteral("imgMenue(47)"),
                          on ? QStringLiteral("Mixerautomatik Aktiv") : QStringLiteral("Mixerautomatik Nicht Aktiv"));
}

void showContinuousPlay(DeckClockControls& c, bool on)
{
    c.WMkontinuierlich->setChecked(on);
    for (QLabel* picture : {c.Image[1], c.Image[2]})
        showSwitchPicture(picture, on ? QStringLiteral("imgMenue(48)") : QStringLiteral("imgMenue(49)"),
                          on ? QStringLiteral("Kontinuierliche Wiedergabe")
                             : QStringLiteral("Keine Kontinuierliche Wiedergabe"));
}

void SetMixerAutomatic(DeckClockControls& c, bool on)
{
    // Unlike startBlink, switching on during a blink begins a full 14 ticks anew.
    c.BlinkCount = 0;
    c.settings.windowState.MixerAutomatic = on ? QVariant(1) : QVariant(QString());
    showMixerAutomatic(c, on);
    if (on) {
        c.Timer9->start();
    } else {
        // The timer may stop while the label reads "Automatik", so the mix point is put back.
        c.Timer9->stop();
        showMixPoint(c);
    }
}

void ToggleMixerAutomatic(DeckClockControls& c) { SetMixerAutomatic(c, !c.MAutomatisch->isChecked()); }

void SetContinuousPlay(DeckClockControls& c, bool on)
{
    c.settings.windowState.ContinuousPlay = on ? QVariant(QStringLiteral("kontinuierlich")) : QVariant(0);
    showContinuousPlay(c, on);
}

void ToggleContinuousPlay(DeckClockControls& c) { SetContinuousPlay(c, !c.WMkontinuierlich->isChecked()); }

bool writeWindowStateNow(Config& settings, const QWidget& window)
{
    // The geometry is taken first so that the state written next includes it.
    takeWindowGeometry(settings.windowState, window.x(), window.y(), window.width(), window.height());
    return writeWindowState(settings, settings.windowState);
}

} // namespace sonavi
