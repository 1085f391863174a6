// The meter tick's drawing for one deck, as Timer2 does it 50 times a second for each deck: the spectrum
// composed from the bar graphic, the two-channel circles and the vertical bars; prints the time per draw.
#include "decks/meterdrawing.h"

#include "benchfigure.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cmath>
#include <cstdio>

using namespace sonavi;

namespace {

int Draws() { return sonavi::bench::sized<int>(20000, 50); }

using sonavi::bench::figure;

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
    return static_cast<double>(clock.nsecsElapsed()) / 1000.0 / Draws();
}

} // namespace

int main(int argc, char** argv)
{
    sonavi::bench::takeShortMode(argc, argv);
    QGuiApplication app(argc, argv);
    figure("meter_draw_analyzer", microsecondsPerDraw(QStringLiteral("Analyzer")), "us");
    figure("meter_draw_circles", microsecondsPerDraw(QStringLiteral("Kreis 2Kanal")), "us");
    figure("meter_draw_bars", microsecondsPerDraw(QStringLiteral("Vertikal")), "us");
    return 0;
}
