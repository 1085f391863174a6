// The ripper's copy from the disc: a disc image with one track of 20 minutes (a 212 MB WAV), its rip started with
// the real clock, and the copy timed from the click until the WAV is whole and finished. lame does not run: the WAV
// stays.
#include "benchfigure.h"
#include "cd/CdRipper.h"
#include "platform/audio/audio.h"
#include "ripperstand.h"
#include "support/cd_image.h"
#include "support/fake_seams.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace sonavi;

int main(int argc, char** argv)
{
    bench::takeWindowBenchArguments(argc, argv);
    QTemporaryDir home; // the data folder lies in the home folder
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    test::FakeSeams fakes;
    seams().clock = fakes.previous().clock; // the program's own waits
    if (!audio::InitOffline(0))
        return 1;
    QTemporaryDir images;
    const int sectors = bench::sized(75 * 60 * 20, 75 * 20);
    const qint64 trackBytes = qint64(sectors) * 2352;
    const auto drive = std::make_shared<test::FakeCdDrive>(test::makeCdImage(images.path(), {{sectors}}));

    auto stand = std::make_unique<bench::RipperStand>(drive);

    QElapsedTimer clock;
    clock.start();
    stand->window->cmdButton[7]->click();
    // The copy and the WAV's finish run on a worker; the (stand-in) encoder is started once the WAV is whole.
    while (fakes.processes.calls.isEmpty() && stand->window->ripper->busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    const double seconds = clock.nsecsElapsed() / 1e9;
    const qint64 wavBytes = QFileInfo(stand->wav()).size();
    stand.reset();
    while (audio::Free()) {
    }
    if (wavBytes != 44 + trackBytes) {
        std::fprintf(stderr, "the copy did not happen: the WAV holds %lld bytes, not %lld\n",
                     static_cast<long long>(wavBytes), static_cast<long long>(44 + trackBytes));
        return 1;
    }
    bench::figure("rip_copy_mb_per_s", double(trackBytes) / 1e6 / seconds, "MB/s", 1);
    return 0;
}
