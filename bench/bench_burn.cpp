// An on-the-fly burn of 200 MB in 40 files to the simulated drive, which takes as long per WRITE as a drive
// writing at 40x (7056 KB/s). The files are dropped from the page cache before each run, so that reading them
// costs what reading from the disk costs. burn_over_write_s = the burn's time / the drive's writing time: 1.0
// when reading the files hides entirely behind writing.
// burner_list_20k_s: the export run handing 20,000 titles to the burner window's list (each looked up, then
// added) and showing the window, over the simulated drive.
#include "cd/burnercontrol.h"
#include "cd/burnerexportlist.h"
#include "simulateddrive.h"
#include "transport/clsCDROM.h"
#include "writer/VX_CDDataWriter.h"

#include "benchfigure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int kFiles() { return sonavi::bench::sized<int>(40, 2); }
qint64 kTotalBytes() { return sonavi::bench::sized<qint64>(qint64(200) * 1000 * 1000, qint64(2) * 1000 * 1000); }
constexpr double kWriteBytesPerSecond = 7056 * 1024.0;
int kRuns() { return sonavi::bench::sized<int>(3, 1); }

void figure(const char* name, double value, const char* unit) { sonavi::bench::figure(name, value, unit, 3); }

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Files of about 5 MB, none a whole number of sectors, with contents of their own.
QStringList makeFiles(const QString& folder)
{
    QStringList paths;
    QByteArray data(2 * kTotalBytes() / kFiles(), Qt::Uninitialized);
    quint32 x = 4711;
    for (char& c : data) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    for (int i = 0; i < kFiles(); ++i) {
        const qint64 size = kTotalBytes() / kFiles() + (i % 2 ? 1 : -1) * (qint64(i) * 7919 % 100000) + 3;
        QFile file(QStringLiteral("%1/titel_%2.mp3").arg(folder).arg(i, 2, 10, QChar('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(data.constData() + i * 1000, size) != size)
            return {};
        paths << file.fileName();
    }
    return paths;
}

// Written out and dropped from the page cache: the next read comes from the disk.
void dropFromCache(const QStringList& paths)
{
    for (const QString& path : paths) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

double burnerList(int titles, const QString& folder)
{
    QStringList paths;
    for (int i = 0; i < titles; ++i) {
        QFile file(QStringLiteral("%1/liste_%2.mp3").arg(folder).arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(1000 + i % 1000, 'x')) <= 0)
            return -1;
        paths << file.fileName();
    }
    discwright::sim::SimulatedDrive drive;
    drive.disc = discwright::sim::SimDisc::blankCdR();
    QWidget main;
    sonavi::BurnerExportList list(&main, [&drive](QString* error) {
        return sonavi::BurnerControl::load(error, QStringLiteral(DISCWRIGHT_LIBRARY_FILE), &drive);
    });
    // As the export run does: the first access loads the window, the rows come, then the window is shown.
    list.hasFile(QStringLiteral("-"));
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : paths) {
        const QString name = path.mid(path.lastIndexOf(u'/') + 1);
        if (!list.hasFile(name))
            list.addFile(name, path, QStringLiteral("0,0010 MB"));
    }
    list.showWindow();
    QCoreApplication::processEvents();
    const double seconds = timer.nsecsElapsed() / 1e9;
    return list.window() && list.window()->files.rowCount() == titles ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    sonavi::bench::takeWindowBenchArguments(argc, argv);
    QApplication app(argc, argv);
    {
        QTemporaryDir listFolder;
        const double seconds = listFolder.isValid() ? burnerList(sonavi::bench::sized(20000, 200), listFolder.path()) : -1;
        if (seconds < 0) {
            std::fprintf(stderr, "cannot list the titles in the burner window\n");
            return 1;
        }
        figure("burner_list_20k_s", seconds, "s");
    }
    QTemporaryDir folder;
    const QStringList paths = folder.isValid() ? makeFiles(folder.path()) : QStringList();
    if (paths.isEmpty()) {
        std::fprintf(stderr, "cannot make the files\n");
        return 1;
    }
    QList<double> ratios, burns, writes;
    for (int run = 0; run < kRuns(); ++run) {
        discwright::sim::SimulatedDrive drive;
        drive.disc = discwright::sim::SimDisc::blankCdR();
        drive.writeBytesPerSecond = kWriteBytesPerSecond;
        drive.keepData = false;
        discwright::clsCDROM transport(drive);
        discwright::VX_ISO9660Writer project;
        for (const QString& path : paths)
            project.AddFile(path, QStringLiteral("\\"));
        discwright::VX_CDDataWriter writer(transport);
        writer.setTempDir(folder.path());
        writer.setISOClass(&project);
        writer.OnTheFly = true;
        writer.NextSessionAllowed = true;
        writer.EjectAfterWrite = false;
        dropFromCache(paths);

        QElapsedTimer timer;
        timer.start();
        const int result = writer.WriteISOtoCD(drive.path());
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (result != discwright::VX_CDDataWriter::Success || drive.writeSeconds <= 0) {
            std::fprintf(stderr, "burn failed with %d\n", result);
            return 1;
        }
        burns << seconds;
        writes << drive.writeSeconds;
        ratios << seconds / drive.writeSeconds;
    }
    figure("burn_s", median(burns), "s");
    figure("pure_write_s", median(writes), "s");
    figure("burn_over_write_s", median(ratios), "ratio");
    return 0;
}
