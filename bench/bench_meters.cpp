// The meter tick's drawing for one deck, as Timer2 does it 50 times a second for each deck: the spectrum
// composed from the bar graphic, the two-channel circles and the vertical bars; prints the time per draw.
#include "decks/meterdrawing.h"

#include "benchfigure.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cmath>
#include <utility>
#include <cstdio>

using namespace sonavi;

namespace {

int Draws() { return sonavi::bench::sized<int>(20000, 50); }

using sonavi::bench::figure;

// The time per draw; -1 when the draws left the meter blank.
double microsecondsPerDraw(const QString& style)
{
    MeterSurface meter;
    QImage abuff = makeSpectrumBuffer();
    const QImage gph = makeBarGraphic();
    std::array<float, 257> bins {};
    MeterReading reading;
    reading.active = true;
    reading.spectrum = &bins;
    reading.captionColour = QColor(255, 128, 0);
    reading.gridColour = QColor(0, 0, 96);
    QString vuColor = QStringLiteral("0");
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Draws(); ++i) {
        for (std::size_t k = 0; k < bins.size(); ++k)
            bins[k] = 0.25f * std::fabs(std::sin(0.01f * static_cast<float>(i + k)));
        reading.level = (i % 129) | ((128 - i % 129) << 16);
        drawDeckMeter(meter, abuff, gph, reading, style, vuColor);
    }
    const double microseconds = static_cast<double>(clock.nsecsElapsed()) / 1000.0 / Draws();
    const QImage drawn = meter.image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y) != meter.backColour)
                return microseconds;
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    sonavi::bench::takeShortMode(argc, argv);
    QGuiApplication app(argc, argv);
    for (const auto& [style, name] : {std::pair("Analyzer", "meter_draw_analyzer"),
                                      std::pair("Kreis 2Kanal", "meter_draw_circles"),
                                      std::pair("Vertikal", "meter_draw_bars")}) {
        const double microseconds = microsecondsPerDraw(QString::fromUtf8(style));
        if (microseconds < 0) {
            std::fprintf(stderr, "%s: the meter stayed blank\n", style);
            return 1;
        }
        figure(name, microseconds, "us");
    }
    return 0;
}
