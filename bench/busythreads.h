#pragma once
// The process's threads that are busy on a processor: each thread's processor time (user and system, from
// /proc/self/task/<id>/stat) is taken twice, a second apart, and a thread that gained more than a few ticks
// in that second counts.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QThread>

namespace sonavi::bench {

// Every thread's processor time in clock ticks, by thread id.
inline QMap<QString, qint64> threadTicks()
{
    QMap<QString, qint64> ticks;
    for (const QString& id : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // the thread ended meanwhile
        const QByteArray line = stat.readAll();
        // The thread's name (in brackets) may hold spaces; utime and stime are the 12th and 13th field after it.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            ticks[id] = fields[11].toLongLong() + fields[12].toLongLong();
    }
    return ticks;
}

// The threads that gained more than `ticks` clock ticks (a hundredth of a second each) in one second, which
// the calling thread spends asleep.
inline int busyThreads(qint64 ticks = 5)
{
    const QMap<QString, qint64> before = threadTicks();
    QThread::sleep(1);
    const QMap<QString, qint64> after = threadTicks();
    int busy = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        busy += it.value() - before.value(it.key(), 0) > ticks ? 1 : 0;
    return busy;
}

} // namespace sonavi::bench
