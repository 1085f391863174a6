#include "automation/ArchivePlayTimer.h"

#include "core/config.h"
#include "core/mainframes.h"
#include "core/seams.h"
#include "archive/archivedatabase.h"
#include "archive/archiveview.h"
#include "automation/charts.h"
#include "automation/playcount.h"

#include <QMainWindow>
#include <QTimer>

namespace sonavi {

namespace {

constexpr int kCountedAfterSeconds = 60;

// The row of the record set's first record whose Pfad is exactly path (compared as a bound value, so no
// character of the path acts as a pattern); -1 when the record set holds none.
int firstRowWithPath(const ArchiveView& view, const QString& path)
{
    const auto ids = view.database().idsWithPath(path);
    int first = -1;
    if (!ids)
        return first;
    for (qint64 id : *ids) {
        const int row = view.rowOfBookmark(id);
        if (row >= 0 && (first < 0 || row < first))
            first = row;
    }
    return first;
}

// Makes the row current and stamps it with the time of the play; the grid and the bound labels follow.
void stampRow(ArchiveView& view, int row)
{
    FieldValues values;
    values.set(Field::Extra2, lastPlayedStamp(seams().clock->now()));
    if (view.setAbsolutePosition(row))
        view.editCurrent(values);
}

} // namespace

ArchivePlayTimer::ArchivePlayTimer(const MainFrames& frames, ArchiveView& data1, const Config& settings)
    : Timer3(new QTimer(frames.window ? static_cast<QObject*>(frames.window) : this))
    , data1_(data1)
    , settings_(settings)
{
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(1000);
    connect(Timer3, &QTimer::timeout, this, &ArchivePlayTimer::Timer3_Timer);
}

ArchivePlayTimer::~ArchivePlayTimer() = default;

void ArchivePlayTimer::stop()
{
    Timer3->stop();
    GespielteSekunden = 0;
    timed_.reset();
}

void ArchivePlayTimer::holdCount() { Timer3->stop(); }

void ArchivePlayTimer::timeTitle(const QString& title, const QString& artist, const QString& path)
{
    stop();
    timed_ = TimedTitle {title, artist, path};
    Timer3->start();
}

void ArchivePlayTimer::Timer3_Timer()
{
    ++GespielteSekunden;
    if (GespielteSekunden != kCountedAfterSeconds)
        return;
    if (timed_) {
        const TimedTitle t = *timed_;
        timed_.reset();
        charts_.count(settings_.DataFolder, ChartCounter::Archiv, t.title, t.artist, t.path);
        stampLastPlayed(t.path);
        Timer3->stop();
        return;
    }
    // Without a current archive record there is no title to count.
    if (data1_.hasRecordSet() && data1_.hasCurrent()) {
        const ArchiveRecord record = data1_.current();
        const QString path = record.value(Field::Pfad);
        charts_.count(settings_.DataFolder, ChartCounter::Archiv, record.value(Field::Titel),
                      record.value(Field::Interpret), path);
        // The record set ends on the stamped record, or on its first record when none matched.
        data1_.moveFirst();
        const int row = firstRowWithPath(data1_, path);
        if (row >= 0)
            stampRow(data1_, row);
    }
    Timer3->stop();
}

void ArchivePlayTimer::stampLastPlayed(const QString& path)
{
    if (!data1_.hasRecordSet())
        return;
    const int row = firstRowWithPath(data1_, path);
    if (row < 0)
        return;
    const qint64 saved = data1_.bookmark();
    stampRow(data1_, row);
    if (saved != 0)
        data1_.setBookmark(saved);
}

} // namespace sonavi
