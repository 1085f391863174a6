#include "automation/terminplayrunner.h"

#include "automation/frmJingleAnzeige.h"
#include "automation/terminplaystream.h"
#include "core/config.h"
#include "core/appinfo.h"
#include "core/seams.h"

#include <QTimer>
#include <QWidget>

namespace sonavi {

namespace {

constexpr int kMinutesPerDay = 24 * 60;
// A start comes again only once most of a real day has passed since it was made (a day is 23 to 25 hours where the
// clocks change): a clock set back, be it by a minute or a day, does not start an entry twice, and a clock corrected
// after a wrong day does not keep the next real day's start.
constexpr qint64 kStartAgainAfterMs = 22 * 3600 * 1000;

// The wall-clock minute as a number: the same date and hh:mm give the same number.
qint64 wallMinute(const QDateTime& when)
{
    const QTime t = when.time();
    return when.date().toJulianDay() * kMinutesPerDay + t.hour() * 60 + t.minute();
}

template <typename Rule>
bool anySlot(const TerminPlayRecord& r, const QString& time, Rule rule)
{
    for (int k = 0; k < TerminPlayRecord::Slots; ++k)
        if (r.Uhrzeit[k] == time && rule(k))
            return true;
    return false;
}

} // namespace

QList<TerminPlayStart> dueTerminPlays(const QList<TerminPlayRecord>& records, const QDate& date, int hour,
                                      int minute)
{
    const QString time = QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
    const QString today = germanWeekday(date.dayOfWeek());
    QList<TerminPlayStart> starts;
    for (const TerminPlayRecord& r : records) {
        if (r.Aktiv == 0)
            continue;
        if (anySlot(r, time, [&r](int k) { return r.Modus[k] == kModeDaily; }))
            starts.append({r.Pfad, kDailyCaption});
        if (anySlot(r, time, [&r, &today](int k) { return r.Modus[k] == kModeWeekly && r.Wochentag[k] == today; }))
            starts.append({r.Pfad, kWeeklyCaption});
    }
    return starts;
}

TerminPlayRunner::TerminPlayRunner(QWidget* mainWindow, const Config& settings,
                                   std::unique_ptr<TerminPlayStream> stream, QObject* parent)
    : QObject(parent)
    , mainWindow_(mainWindow)
    , settings_(settings)
    , stream_(stream ? std::move(stream) : makeAudioTerminPlayStream())
    , timer_(new QTimer(this))
    , lastMinute_(wallMinute(seams().clock->now()))
{
    timer_->setObjectName(QStringLiteral("Timer6"));
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TerminPlayRunner::Timer6_Timer);
}

TerminPlayRunner::~TerminPlayRunner() = default;

void TerminPlayRunner::Timer6_Timer()
{
    // A failed start's message box lets ticks through; the check it belongs to is not run again meanwhile,
    // and a minute that passes then is checked once the box has closed.
    if (!running_) {
        const QDateTime now = seams().clock->now();
        const qint64 minute = wallMinute(now);
        if (minute != lastMinute_) {
            lastMinute_ = minute;
            minuteCheck(now);
        }
    }
    restoreStep();
}

void TerminPlayRunner::minuteCheck(const QDateTime& now)
{
    const auto records = readTerminPlayFile(settings_.DataFolder);
    if (!records)
        return;
    QList<TerminPlayStart> starts = dueTerminPlays(*records, now.date(), now.time().hour(), now.time().minute());
    const qint64 steady = seams().clock->steadyMsecs();
    lastStarts_.removeIf(
        [steady](QHash<QString, qint64>::iterator made) { return steady - made.value() >= kStartAgainAfterMs; });
    const QString minute = now.toString(QStringLiteral("HH:mm "));
    const auto key = [&minute](const TerminPlayStart& s) { return s.prefix + minute + s.path; };
    starts.removeIf([this, &key](const TerminPlayStart& s) { return lastStarts_.contains(key(s)); });
    for (const TerminPlayStart& s : starts)
        lastStarts_.insert(key(s), steady);
    running_ = true;
    for (const TerminPlayStart& s : starts)
        startEntry(s);
    running_ = false;
}

void TerminPlayRunner::startEntry(const TerminPlayStart& start)
{
    stream_->free();
    stream_->start(start.path, [this, start](bool played) { showStartedEntry(start, played); });
}

void TerminPlayRunner::showStartedEntry(const TerminPlayStart& start, bool played)
{
    if (!played) {
        setScheduled(false);
        showCannotPlay(mainWindow_);
        return;
    }
    setScheduled(true);
    emit decksSilenced();
    emit captionChanged(start.prefix + start.path);
    if (!display_) {
        display_ = std::make_unique<frmJingleAnzeige>(mainWindow_, *stream_);
        connect(display_.get(), &frmJingleAnzeige::stopClicked, this, &TerminPlayRunner::stop);
    }
    display_->showPath(start.path);
}

void TerminPlayRunner::restoreStep()
{
    const bool playing = stream_->playing();
    setScheduled(playing);
    if (playing || muted_[0] || muted_[1] || samplePad_)
        return;
    emit decksRestored();
    emit normalCaptionRestored();
    closeDisplay();
}

void TerminPlayRunner::stop()
{
    stream_->free();
    setScheduled(false);
    closeDisplay();
}

void TerminPlayRunner::setScheduled(bool playing)
{
    if (playing == scheduled_)
        return;
    scheduled_ = playing;
    emit scheduledTitleChanged(playing);
}

void TerminPlayRunner::closeDisplay()
{
    if (display_ && display_->isVisible())
        display_->close();
}

void TerminPlayRunner::setDeckMuted(int deck, bool muted)
{
    if (deck == 1 || deck == 2)
        muted_[deck - 1] = muted;
}

void TerminPlayRunner::setSamplePadSounding(bool sounding) { samplePad_ = sounding; }

} // namespace sonavi
