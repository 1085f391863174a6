// Image build of a made tree of 2000 files (200 MB in all, in 40 folders) by the burner library, next to
// genisoimage writing a plain ISO 9660 image of the same tree, in the same run. Both scan the tree and write
// the whole image; the tree is made once per run and is in the page cache for both.
#include "iso/VX_ISO9660Writer.h"

#include "benchfigure.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

int kFiles() { return sonavi::bench::sized<int>(2000, 20); }
int kFolders() { return sonavi::bench::sized<int>(40, 4); }
qint64 kTotalBytes() { return sonavi::bench::sized<qint64>(qint64(200) << 20, qint64(1) << 20); }
int kRuns() { return sonavi::bench::sized<int>(3, 1); }

void figure(const char* name, double value, const char* unit) { sonavi::bench::figure(name, value, unit, 3); }

// Sizes around the mean, summing to the total; contents differ per file.
bool makeTree(const QString& root)
{
    const qint64 mean = kTotalBytes() / kFiles();
    qint64 left = kTotalBytes();
    QByteArray data(2 * mean, Qt::Uninitialized);
    quint32 x = 12345;
    for (char& c : data) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    for (int i = 0; i < kFiles(); ++i) {
        const qint64 size = i == kFiles() - 1 ? left : mean / 2 + (qint64(i) * 7919) % mean;
        left -= size;
        const QString folder = QString("%1/Ordner_%2").arg(root).arg(i % kFolders(), 2, 10, QChar('0'));
        QDir().mkpath(folder);
        QFile file(QString("%1/titel_%2.mp3").arg(folder).arg(i, 4, 10, QChar('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(data.constData() + i % mean, size) != size)
            return false;
    }
    return true;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    sonavi::bench::takeShortMode(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString tree = tmp.path() + "/Baum";
    if (!makeTree(tree)) {
        std::fprintf(stderr, "cannot make the tree\n");
        return 1;
    }
    QList<double> own, reference;
    for (int run = 0; run < kRuns(); ++run) {
        const QString ownImage = tmp.path() + "/own.iso";
        const QString referenceImage = tmp.path() + "/genisoimage.iso";
        QFile::remove(ownImage);
        QFile::remove(referenceImage);

        QElapsedTimer timer;
        timer.start();
        discwright::VX_ISO9660Writer writer;
        if (!writer.AddDir(tree, "\\") || !writer.CreateISO(ownImage, false)) {
            std::fprintf(stderr, "build failed: %s\n", qPrintable(writer.lastErrorText()));
            return 1;
        }
        own.append(timer.nsecsElapsed() / 1e9);

        // Level 3 with the relaxations that keep names as they stand, as the library writes them.
        timer.restart();
        const int exitCode = QProcess::execute("genisoimage",
            {"-quiet", "-iso-level", "3", "-l", "-allow-lowercase", "-allow-multidot", "-relaxed-filenames",
             "-no-pad", "-o", referenceImage, tree});
        reference.append(timer.nsecsElapsed() / 1e9);
        if (exitCode != 0) {
            std::fprintf(stderr, "genisoimage failed\n");
            return 1;
        }
        std::fprintf(stderr, "run %d: %.3f s own, %.3f s genisoimage (%lld / %lld bytes)\n", run + 1, own.last(),
                     reference.last(), QFileInfo(ownImage).size(), QFileInfo(referenceImage).size());
        // Both images hold the whole tree.
        if (QFileInfo(ownImage).size() < kTotalBytes() || QFileInfo(referenceImage).size() < kTotalBytes()) {
            std::fprintf(stderr, "an image is smaller than the tree it holds\n");
            return 1;
        }
    }
    figure("iso_build_s", median(own), "s");
    figure("genisoimage_s", median(reference), "s");
    return 0;
}
