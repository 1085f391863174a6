#pragma once
// Drawing of the decks' level meters, in plain functions on images so that each style can be rendered
// without a window. A meter has its own units: 1665 across and 355 / 0.9130405 down, whatever its size in
// pixels; the spectrum is composed in pixels.

#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <optional>

namespace sonavi {

inline constexpr double kMeterWidthUnits = 1665.0;
inline constexpr double kMeterHeightUnits = 355.0 / 0.9130405;

// The persistent picture of a meter with the drawing state it keeps between ticks.
struct MeterSurface {
    explicit MeterSurface(QSize pixels = QSize(108, 24));

    QImage image;
    QColor backColour = Qt::black;
    QColor fillColour = Qt::black;
    bool solidFill = true; // circles are filled with fillColour

    // Fills the picture with the background colour.
    void clear();
    // A new background colour repaints the whole picture in it.
    void setBackColour(const QColor& colour);
    // Same size as new, keeping what fits of the old drawing.
    void resize(QSize pixels);
};

// The bar graphic gph: 2 x 26 pixels, red at both ends through yellow to green in the middle.
QImage makeBarGraphic();
// The black composing picture abuff: 369 x 45 pixels.
QImage makeSpectrumBuffer();

struct ChannelLevels {
    int left = 0;
    int right = 0;
};
// The engine's level word split into left (low 16 bits) and right (high 16 bits); the error answer -1
// counts as silence.
ChannelLevels splitLevel(qint32 level);

// A colour number (red + 256 green + 65536 blue) as a colour; nothing for anything else.
std::optional<QColor> colourFromNumber(const QString& number);
QString colourNumber(const QColor& colour);

// The blinker's background for the colour name "rot", "gruen" or "blau" ("gruen" lights green by the
// sum of both levels, capped at 255); nothing for any other colour value.
std::optional<QColor> blinkerColour(const QString& vuColor, ChannelLevels levels);

// The spectrum of bins 1 to 256 (magnitudes about 0..1, from bins[1]) composed in abuff from gph, copied
// to the meter's top-left corner, and abuff cleared to black for its next user. Bars higher than the
// graphic are drawn at the graphic's full height.
void drawSpectrum(MeterSurface& meter, QImage& abuff, const QImage& gph, const std::array<float, 257>& bins);

// The shapes of a line or circle style ("Vertikal", "Horizontal", "Kreis 1Kanal", "Kreis 2Kanal",
// "Ellipse 1Kanal", "Ellipse 2Kanal") in colour, circles filled as the surface says. Other styles draw
// nothing.
void drawLevelShapes(MeterSurface& meter, const QString& style, ChannelLevels levels, const QColor& colour);

// What one meter tick reads of a deck.
struct MeterReading {
    bool active = false;                        // the stream is playing, stalled or paused
    qint32 level = 0;                           // the engine's level word
    const std::array<float, 257>* spectrum = nullptr; // for "Analyzer"
    QColor captionColour;                       // text colour of Player 1's artist caption
    QColor gridColour;                          // background of the archive grid
};

// One deck's part of the meter tick in the given style; the line and circle styles store the caption
// colour in vuColor as a colour number.
void drawDeckMeter(MeterSurface& meter, QImage& abuff, const QImage& gph, const MeterReading& reading,
                   const QString& style, QString& vuColor);

} // namespace sonavi
