/*
 * Paints two widgets: a picture of level columns with a red marker line, and a bar meter. The
 * setters only store a value and ask for a repaint, so several changes before the next paint event
 * can share one redraw. Both paint handlers work from that stored state and the widget's current
 * size.
 */
#include "soundtools/levelpictures.h"

#include <QPainter>

namespace sonavi {

LevelPicture::LevelPicture(QWidget* parent, bool fromTop, const QColor& fore)
    : QWidget(parent)
    , fromTop_(fromTop)
    , fore_(fore)
    , levels_(kScaleWidth, -1)
{
}

void LevelPicture::clear()
{
    levels_.fill(-1);
    update();
}

void LevelPicture::setBackColor(const QColor& color)
{
    back_ = color;
    update();
}

void LevelPicture::setLevel(int k, int level)
{
    if (k < 1 || k > kScaleWidth)
        return;
    // A stored level lies in 0..128, so -1 stays reserved for points without a reading, which the
    // painting skips.
    levels_[k - 1] = std::clamp(level, 0, kScaleHeight);
    update();
}

void LevelPicture::setMarker(int x)
{
    marker_ = x;
    update();
}

void LevelPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), back_);
    // From here on coordinates are scale units, whatever the widget's size. The pens are cosmetic
    // so that this scaling does not thicken the lines.
    painter.scale(double(width()) / kScaleWidth, double(height()) / kScaleHeight);
    QPen pen(fore_);
    pen.setCosmetic(true);
    painter.setPen(pen);
    for (int k = 1; k <= kScaleWidth; ++k) {
        const int level = levels_[k - 1];
        if (level < 0)
            continue;
        // From the top edge down to the level, or down to where the level's column begins.
        const int end = fromTop_ ? level : kScaleHeight - level;
        painter.drawLine(QPointF(k, 1), QPointF(k, end));
    }
    QPen red(Qt::red);
    red.setCosmetic(true);
    painter.setPen(red);
    painter.drawLine(QPointF(marker_, 0), QPointF(marker_, kScaleHeight));
}

LevelMeter::LevelMeter(QWidget* parent, bool downwards)
    : QWidget(parent)
    , downwards_(downwards)
{
}

void LevelMeter::showLevel(int level)
{
    // Levels up to 15 light nothing and 115 or more light everything; 65 gives 0.5.
    lit_ = std::clamp((level - 15) / 100.0, 0.0, 1.0);
    update();
}

void LevelMeter::empty()
{
    lit_ = 0;
    update();
}

void LevelMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const int h = int(height() * lit_);
    // y grows downwards, so a bar on the bottom edge starts at height minus h: with height 200 and
    // lit_ 0.25 it covers 150 to 200.
    const QRect bar = downwards_ ? QRect(0, 0, width(), h) : QRect(0, height() - h, width(), h);
    painter.fillRect(bar, Qt::green);
}

} // namespace sonavi
