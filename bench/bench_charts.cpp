// Counting a play against a long charts file: a busy jukebox's years, 1,000,000 records.
//
// charts_first_count_ms: the first count of a program run, which indexes the file (on the counter's worker).
// charts_count_ms: each later count, on average (one record read and written).
// charts_count_gui_block_ms: the longest the window's thread stood still while 100 counts were given and done.
// charts_records: the records in the file.
#include "automation/charts.h"
#include "automation/chartscounter.h"
#include "automation/chartsindex.h"
#include "core/recordfile.h"
#include "support/fake_seams.h"

#include "benchfigure.h"
#include "windowping.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace sonavi;
using sonavi::bench::figure;
using sonavi::bench::sized;

int main(int argc, char** argv)
{
    sonavi::bench::takeShortMode(argc, argv);
    QCoreApplication app(argc, argv);
    test::FakeSeams fakes;
    QTemporaryDir dir;
    const int records = sized(1000000, 2000);
    {
        QFile file(chartsPath(dir.path()));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        ChartRecord r;
        r.Titel = QStringLiteral("Ein Titel");
        r.Interpret = QStringLiteral("Eine Band");
        r.Player1 = 3;
        r.Gesamt = 3;
        QByteArray block;
        for (int i = 1; i <= records; ++i) {
            r.Nr = i;
            r.Pfad = QStringLiteral("/musik/archiv/ordner %1/titel %2.mp3").arg(i / 100).arg(i);
            QByteArray bytes = r.encode();
            bytes.append(QByteArray(ChartRecord::Length - bytes.size(), '\0'));
            block.append(bytes);
            if (block.size() > (8 << 20) || i == records) {
                if (file.write(block) != block.size())
                    return 1;
                block.clear();
            }
        }
    }

    ChartsIndex index;
    QElapsedTimer clock;
    clock.start();
    if (!ChartsZaehlen(index, dir.path(), ChartCounter::Player1, "T", "I", QStringLiteral("/musik/neu.mp3")))
        return 1;
    figure("charts_first_count_ms", double(clock.nsecsElapsed()) / 1e6, "ms", 1);

    const int counts = 200;
    clock.restart();
    for (int i = 0; i < counts; ++i)
        if (!ChartsZaehlen(index, dir.path(), ChartCounter::Player2, "T", "I",
                           QStringLiteral("/musik/archiv/ordner %1/titel %2.mp3")
                               .arg((records - i) / 100)
                               .arg(records - i)))
            return 1;
    figure("charts_count_ms", double(clock.nsecsElapsed()) / 1e6 / counts, "ms", 3);

    // As a program run meets it: the counter's first count indexes the file beside the window.
    ChartsCounter counter;
    sonavi::bench::WindowPing ping;
    for (int i = 0; i < 100; ++i)
        counter.count(dir.path(), ChartCounter::Player1, "T", "I", QStringLiteral("/musik/archiv/ordner 1/titel %1.mp3").arg(100 + i));
    const bool done = ping.runUntil([&counter] { return counter.waitIdle(std::chrono::milliseconds(0)); },
                                    std::chrono::minutes(10));
    if (!done)
        return 1;
    figure("charts_count_gui_block_ms", ping.longestMs(), "ms", 1);
    figure("charts_records", RecordFile(chartsPath(dir.path()), ChartRecord::Length).count(), "", 0);
    return 0;
}
