/*
 * Draws a deck's level meter into an image in the style named by the caller. For each reading
 * drawDeckMeter clears the surface, then hands over to drawSpectrum or drawLevelShapes, or for the
 * blinker only sets a background colour. Level shapes are given in meter units, which xScale and
 * yScale turn into pixels, while the spectrum is copied pixel for pixel. The caller's vuColor and
 * the surface's fillColour and backColour carry over from one reading to the next.
 */
#include "decks/meterdrawing.h"

#include "core/filenumber.h"
#include "core/rounding.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace sonavi {

namespace {

// Rows 0 to 12 of the bar graphic; rows 13 to 25 mirror them.
constexpr QRgb kBarRows[13] = {
    qRgb(207, 40, 16),  qRgb(208, 88, 0),   qRgb(208, 96, 0),   qRgb(208, 112, 0), qRgb(192, 120, 15),
    qRgb(223, 160, 31), qRgb(208, 176, 32), qRgb(191, 216, 47), qRgb(144, 216, 32), qRgb(47, 200, 16),
    qRgb(48, 184, 16),  qRgb(63, 176, 16),  qRgb(48, 152, 15),
};
constexpr int kBarHeight = 26;
constexpr int kBarWidth = 2;
constexpr int kSpectrumWidth = 369;
constexpr int kSpectrumHeight = 45;
// The part of abuff that reaches the meter.
constexpr int kBlockWidth = 120;
// Rows of the buffer from 23 down stay out of the meter; drawSpectrum puts the foot of its bars on
// row 22.
constexpr int kBlockHeight = 23;
constexpr int kBins = 256;
constexpr int kMaxLevelSum = 32767; // the blinker adds the levels in a 16-bit signed integer

double xScale(const QImage& image) { return image.width() / kMeterWidthUnits; }
double yScale(const QImage& image) { return image.height() / kMeterHeightUnits; }

// Copies the source rectangle of from to the point at of to, pixel for pixel, cut to both pictures.
void blockCopy(QImage& to, QPoint at, const QImage& from, const QRect& source)
{
    QPainter painter(&to);
    // Source mode replaces the target pixels instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, from, source);
}

// A box filled between two corners in meter units, both edges included as the pixels they fall on.
void fillBox(QImage& image, double x1, double y1, double x2, double y2, const QColor& colour)
{
    // The corners may come in either order, which lets the vertical bars be given from the bottom
    // up.
    const int left = roundToInt(std::min(x1, x2) * xScale(image));
    const int right = roundToInt(std::max(x1, x2) * xScale(image));
    const int top = roundToInt(std::min(y1, y2) * yScale(image));
    const int bottom = roundToInt(std::max(y1, y2) * yScale(image));
    // Cuts off what a high level pushes past the image. QRect includes both corners, so equal
    // corners still give a box one pixel wide.
    const QRect box = QRect(QPoint(left, top), QPoint(right, bottom)).intersected(image.rect());
    if (box.isEmpty())
        return;
    QPainter painter(&image);
    painter.fillRect(box, colour);
}

// A circle of the given radius in horizontal units; aspect below 1 flattens it.
void drawCircle(MeterSurface& meter, double x, double y, double radius, double aspect, const QColor& colour)
{
    QImage& image = meter.image;
    // The horizontal scale serves both radii, so a circle stays round when the two scales differ.
    const double rx = radius * xScale(image);
    QPainter painter(&image);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(meter.solidFill ? QBrush(meter.fillColour) : QBrush(Qt::NoBrush));
    painter.drawEllipse(QPointF(x * xScale(image), y * yScale(image)), rx, rx * aspect);
}

struct CircleStyle {
    const char* name;
    bool twoChannels;
    double aspect;
};

constexpr CircleStyle kCircleStyles[] = {
    {"Kreis 1Kanal", false, 1.0},
    {"Kreis 2Kanal", true, 1.0},
    {"Ellipse 1Kanal", false, 0.3},
    {"Ellipse 2Kanal", true, 0.6},
};

const CircleStyle* circleStyle(const QString& style)
{
    for (const CircleStyle& s : kCircleStyles)
        if (style == QLatin1String(s.name))
            return &s;
    return nullptr;
}

bool isLevelStyle(const QString& style)
{
    return style == u"Vertikal" || style == u"Horizontal" || circleStyle(style);
}

} // namespace

MeterSurface::MeterSurface(QSize pixels)
    : image(pixels, QImage::Format_RGB32)
{
    // A new QImage holds undefined pixels until it is filled.
    clear();
}

void MeterSurface::clear() { image.fill(backColour); }

void MeterSurface::setBackColour(const QColor& colour)
{
    // The colour is stored before clearing because clear() fills with it. Everything drawn so far
    // is lost, so this has to come before any shape.
    backColour = colour;
    clear();
}

void MeterSurface::resize(QSize pixels)
{
    if (pixels == image.size())
        return;
    // Holds the old pixels while image is replaced; they return at the top left, and any added
    // area shows the background.
    QImage old = image;
    image = QImage(pixels, QImage::Format_RGB32);
    clear();
    blockCopy(image, QPoint(0, 0), old, old.rect());
}

QImage makeBarGraphic()
{
    QImage gph(kBarWidth, kBarHeight, QImage::Format_RGB32);
    for (int row = 0; row < kBarHeight; ++row) {
        // Row 12 and row 13 share a colour, as do row 0 and row 25.
        const QRgb colour = kBarRows[row < 13 ? row : kBarHeight - 1 - row];
        for (int column = 0; column < kBarWidth; ++column)
            gph.setPixel(column, row, colour);
    }
    return gph;
}

QImage makeSpectrumBuffer()
{
    QImage abuff(kSpectrumWidth, kSpectrumHeight, QImage::Format_RGB32);
    abuff.fill(Qt::black);
    return abuff;
}

ChannelLevels splitLevel(qint32 level)
{
    // Without this test, -1 would split into 65535 for both channels.
    if (level == -1)
        return {};
    const auto word = static_cast<quint32>(level);
    // The low word is the left channel: 0x00200010 gives left 16 and right 32.
    return {static_cast<int>(word & 0xFFFF), static_cast<int>(word >> 16)};
}

std::optional<QColor> colourFromNumber(const QString& number)
{
    const auto n = fileInt(number);
    if (!n || *n < 0 || *n > 0xFFFFFF)
        return std::nullopt;
    // Red is the lowest byte, so 255 is pure red and 65280 pure green; colourNumber packs in the
    // same order.
    return QColor(*n & 0xFF, (*n >> 8) & 0xFF, (*n >> 16) & 0xFF);
}

QString colourNumber(const QColor& colour)
{
    return QString::number(colour.red() + 256 * colour.green() + 65536 * colour.blue());
}

std::optional<QColor> blinkerColour(const QString& vuColor, ChannelLevels levels)
{
    const int sum = levels.left + levels.right;
    if (sum > kMaxLevelSum)
        return std::nullopt;
    // Levels of 100 and 50 glow at 150; sums from 255 up give full brightness.
    const int glow = std::clamp(sum, 0, 255);
    if (vuColor == u"rot")
        return QColor(glow, 0, 0);
    if (vuColor == u"gruen")
        return QColor(0, glow, 0);
    if (vuColor == u"blau")
        return QColor(0, 0, glow);
    return std::nullopt;
}

void drawSpectrum(MeterSurface& meter, QImage& abuff, const QImage& gph, const std::array<float, 257>& bins)
{
    {
        QPainter painter(&abuff);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // The buffer's width of 369 ends the loop at bin 122, and only bins up to 39 lie within
        // the 120 columns copied to the meter.
        for (int k = 1; k <= kBins && 3 * k < abuff.width(); ++k) {
            // A NaN or infinite bin counts as silence, which keeps undefined values out of the
            // rounding below.
            const double v = std::isfinite(bins[k]) ? std::clamp(static_cast<double>(bins[k]), -1.0, 1.0) : 0.0;
            // A value of 0 still gives a bar one pixel high, while a negative one can give a
            // height of 0 or less, which is not drawn.
            const double bar = 130 * v + 1;
            int height = roundToInt(bar);
            int top = roundToInt(23 - bar);
            // A bar above the graphic's height keeps its foot and shows the graphic's full height.
            if (height > gph.height()) {
                // For 0.5 the bar is 66 high with its top at -43. Moving the top down by 40 to -3
                // and cutting the height to 26 leaves the foot on row 22.
                top += height - gph.height();
                height = gph.height();
            }
            if (height > 0)
                painter.drawImage(QPoint(3 * k, top), gph, QRect(0, 0, kBarWidth, height));
        }
    }
    // The painter's block has ended by now, so the bars are complete in abuff before it is copied.
    blockCopy(meter.image, QPoint(0, 0), abuff, QRect(0, 0, kBlockWidth, kBlockHeight));
    // Blackened for the next reading, or taller old bars would show behind shorter new ones.
    abuff.fill(Qt::black);
}

void drawLevelShapes(MeterSurface& meter, const QString& style, ChannelLevels levels, const QColor& colour)
{
    const double w = kMeterWidthUnits;
    const double h = kMeterHeightUnits;
    if (style == u"Vertikal") {
        // Level 50 fills half the height and 100 all of it. Level 0 falls on the row just below
        // the image and is cut off.
        fillBox(meter.image, 0, h, w / 2 - 16, h - levels.left / 100.0 * h, colour);
        fillBox(meter.image, w / 2 + 16, h, w, h - levels.right / 100.0 * h, colour);
    } else if (style == u"Horizontal") {
        // Each level step is 13 units wide; level 0 still leaves a column one pixel wide at the
        // left edge.
        fillBox(meter.image, 0, 0, 13.0 * levels.left, h / 2 - 20, colour);
        fillBox(meter.image, 0, h / 2 + 20, 13.0 * levels.right, h, colour);
    } else if (const CircleStyle* circle = circleStyle(style)) {
        if (circle->twoChannels) {
            drawCircle(meter, w / 4, h / 2, 3.0 * levels.left, circle->aspect, colour);
            drawCircle(meter, 3 * w / 4, h / 2, 3.0 * levels.right, circle->aspect, colour);
        } else {
            // The single shape grows with both channels together, so levels 10 and 20 give a
            // radius of 90 units.
            drawCircle(meter, w / 2, h / 2, 3.0 * (levels.left + levels.right), circle->aspect, colour);
        }
    }
}

void drawDeckMeter(MeterSurface& meter, QImage& abuff, const QImage& gph, const MeterReading& reading,
                   const QString& style, QString& vuColor)
{
    // An inactive deck gets just this cleared surface, in the background colour last set.
    meter.clear();
    if (!reading.active)
        return;
    if (style != u"Blinker") {
        // The previous tick's colour fills the circles of this one.
        if (const std::optional<QColor> fill = colourFromNumber(vuColor))
            meter.fillColour = *fill;
        meter.setBackColour(Qt::black);
    }
    const ChannelLevels levels = splitLevel(reading.level);
    if (style == u"Analyzer") {
        if (reading.spectrum)
            drawSpectrum(meter, abuff, gph, *reading.spectrum);
    } else if (isLevelStyle(style)) {
        // Stored after the fill colour was taken above, so this colour draws the outline now and
        // fills the circles at the next reading.
        if (reading.captionColour.isValid())
            vuColor = colourNumber(reading.captionColour);
        // Replaces the black set above and wipes the image, so it must run before the shapes are
        // drawn.
        if (reading.gridColour.isValid())
            meter.setBackColour(reading.gridColour);
        if (const std::optional<QColor> colour = colourFromNumber(vuColor))
            drawLevelShapes(meter, style, levels, *colour);
    } else if (style == u"Blinker") {
        // With no glow colour, from an unknown name or a sum above the limit, the former
        // background stays.
        if (const std::optional<QColor> glow = blinkerColour(vuColor, levels))
            meter.setBackColour(*glow);
    }
}

} // namespace sonavi
