// Closing the ripper in the middle of a long track's copy: a disc image with one track of 70 minutes (a 740 MB
// WAV when whole), its copy started and the window closed after 5 s of copying. The window's thread must not
// stand still while the unfinished WAV goes: the longest gap of a 1 ms timer during the copy and from the close
// until the WAV is gone from the data folder, and the time close() itself takes.
#include "benchfigure.h"
#include "cd/CdState.h"
#include "cd/frmCDRipper.h"
#include "core/config.h"
#include "platform/audio/audio.h"
#include "support/cd_image.h"
#include "support/data_folder.h"
#include "support/fake_seams.h"
#include "support/open_files.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>

using namespace sonavi;

int main(int argc, char** argv)
{
    bench::takeWindowBenchArguments(argc, argv);
    QTemporaryDir home; // the data folder lies in the home folder
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    test::FakeSeams fakes; // no lame: the copy never gets that far
    Config settings;
    const QString data = test::useFreshDataFolder(settings);
    QDir().mkpath(data + "/CdArchiv");
    QDir().mkpath(data + "/Musik");
    if (!audio::InitOffline(0))
        return 1;
    QTemporaryDir images;
    const int sectors = bench::sized(75 * 60 * 70, 75 * 20);
    auto drive = std::make_shared<test::FakeCdDrive>(test::makeCdImage(images.path(), {{sectors}}));
    AudioCdSource source;
    CdState state {source};
    test::CdDrivesForTest drives(state, {drive});
    QString ripFolder;
    auto window = std::make_unique<frmCDRipper>(state, settings, ripFolder);
    window->tracks.setChecked(0, true);
    window->show();

    // The timer's gaps, counted apart before and after the close.
    QElapsedTimer clock;
    QElapsedTimer sincePing;
    double longestCopying = 0;
    double longestClosing = 0;
    double closeMs = 0;
    bool closed = false;
    QTimer ping;
    ping.setInterval(1);
    ping.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ping, &QTimer::timeout, [&] {
        double& longest = closed ? longestClosing : longestCopying;
        longest = std::max(longest, sincePing.nsecsElapsed() / 1e6);
        sincePing.restart();
    });
    QTimer::singleShot(bench::sized(5000, 100), window.get(), [&] {
        QElapsedTimer took;
        took.start();
        window->close();
        closeMs = took.nsecsElapsed() / 1e6;
        closed = true;
        longestCopying = std::max(longestCopying, sincePing.nsecsElapsed() / 1e6 - closeMs);
        longestClosing = std::max(longestClosing, closeMs);
        sincePing.restart();
    });
    clock.start();
    sincePing.start();
    ping.start();
    window->cmdButton[7]->click(); // the copy runs here, with the events let through, until the close ends it
    const QDeadlineTimer limit(60000);
    while ((test::holdsFileIn(data) || QFileInfo::exists(data + "/TRACK1.WAV")) && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double goneAfterMs = clock.nsecsElapsed() / 1e6;
    ping.stop();

    bench::figure("rip_close_call_ms", closeMs, "ms");
    bench::figure("rip_close_longest_gap_ms", longestClosing, "ms");
    bench::figure("rip_copy_longest_gap_ms", longestCopying, "ms");
    bench::figure("rip_close_wav_gone_s", goneAfterMs / 1000 - bench::sized(5.0, 0.1), "s");
    bench::figure("rip_close_wav_left", test::holdsFileIn(data) || QFileInfo::exists(data + "/TRACK1.WAV") ? 1 : 0, "",
                  0);
    window.reset();
    while (audio::Free()) {
    }
    return 0;
}
