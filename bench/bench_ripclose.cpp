// Closing the ripper during a long track's rip: a disc image with one track of 70 minutes (a 740 MB WAV when
// whole), its rip started and the window closed once when half of it is copied, once 5 s after the start (a disc
// image is copied by then, and the encoder has the WAV). The window's thread must not stand still while the WAV
// goes: the longest gap of a 1 ms timer from the close until the WAV is gone from the data folder, the time
// close() itself takes, and the longest gap during the copy for comparison.
#include "benchfigure.h"
#include "cd/frmCDRipper.h"
#include "platform/audio/audio.h"
#include "ripperstand.h"
#include "support/cd_image.h"
#include "support/fake_seams.h"
#include "support/open_files.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>

using namespace sonavi;

namespace {

enum class CloseAt { HalfCopied, FiveSeconds };

// One rip of the disc's track, closed as asked; prints the figures named after the case. False, with no
// figure, when the window was not closed while the rip's WAV was there.
bool closeDuringRip(const std::shared_ptr<test::FakeCdDrive>& drive, CloseAt closeAt, const std::string& name)
{
    bench::RipperStand stand(drive);
    const QString& data = stand.data;
    const std::unique_ptr<frmCDRipper>& window = stand.window;

    // The timer's gaps, counted apart before and after the close.
    QElapsedTimer clock;
    QElapsedTimer sincePing;
    double longestCopying = 0;
    double longestClosing = 0;
    double closeMs = 0;
    double closedAtMs = 0;
    double copiedPercent = 0;
    bool closed = false;
    bool wavAtClose = false;
    const auto wavLeft = [&] { return test::holdsFileIn(data) || !stand.wav().isEmpty(); };
    const auto closeNow = [&] {
        wavAtClose = wavLeft();
        QElapsedTimer took;
        took.start();
        closedAtMs = clock.nsecsElapsed() / 1e6;
        copiedPercent = window->SliderPosition->value() / 100.0;
        window->close();
        closeMs = took.nsecsElapsed() / 1e6;
        closed = true;
        longestClosing = std::max(longestClosing, closeMs);
        sincePing.restart();
    };
    QTimer ping;
    ping.setInterval(1);
    ping.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ping, &QTimer::timeout, [&] {
        double& longest = closed ? longestClosing : longestCopying;
        longest = std::max(longest, sincePing.nsecsElapsed() / 1e6);
        sincePing.restart();
        const bool due = closeAt == CloseAt::HalfCopied ? window->SliderPosition->value() >= 5000
                                                        : clock.elapsed() >= bench::sized(5000, 100);
        if (!closed && due)
            closeNow();
    });
    clock.start();
    sincePing.start();
    ping.start();
    window->cmdButton[7]->click(); // the copy runs here, with the events let through
    const QDeadlineTimer limit(60000);
    while ((!closed || wavLeft()) && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double goneAfterMs = clock.nsecsElapsed() / 1e6;
    ping.stop();
    if (!closed || !wavAtClose) {
        std::fprintf(stderr, "%s: the window was not closed during the rip\n", name.c_str());
        return false;
    }

    bench::figure(("rip_close_" + name + "_copied_percent").c_str(), copiedPercent, "%", 1);
    bench::figure(("rip_close_" + name + "_call_ms").c_str(), closeMs, "ms");
    bench::figure(("rip_close_" + name + "_longest_gap_ms").c_str(), longestClosing, "ms");
    bench::figure(("rip_close_" + name + "_copy_longest_gap_ms").c_str(), longestCopying, "ms");
    bench::figure(("rip_close_" + name + "_wav_gone_s").c_str(), (goneAfterMs - closedAtMs) / 1000, "s");
    bench::figure(("rip_close_" + name + "_wav_left").c_str(), wavLeft() ? 1 : 0, "", 0);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bench::takeWindowBenchArguments(argc, argv);
    QTemporaryDir home; // the data folder lies in the home folder
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    test::FakeSeams fakes; // lame does not run: the WAV stays the rip's until the close
    if (!audio::InitOffline(0))
        return 1;
    QTemporaryDir images;
    const int sectors = bench::sized(75 * 60 * 70, 75 * 20);
    const auto drive = std::make_shared<test::FakeCdDrive>(test::makeCdImage(images.path(), {{sectors}}));
    const bool closed = closeDuringRip(drive, CloseAt::HalfCopied, "half_copied")
                        && closeDuringRip(drive, CloseAt::FiveSeconds, "after_5s");
    while (audio::Free()) {
    }
    return closed ? 0 : 1;
}
