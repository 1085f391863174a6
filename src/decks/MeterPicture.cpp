/*
 * Keeps a drawing that others fill through surface(), and copies it to the screen on each repaint.
 */
#include "decks/MeterPicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace sonavi {

MeterPicture::MeterPicture(QWidget* parent)
    : QWidget(parent)
    , surface_(size())
{
    // Qt skips erasing the background, so the image has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Bei Mausklick Eigenschaften VU-Meter"));
}

MeterSurface& MeterPicture::surface()
{
    surface_.resize(size());
    return surface_;
}

void MeterPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), surface().image);
}

void MeterPicture::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the picture before releasing cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
        clicked(event->globalPosition().toPoint());
}

} // namespace sonavi
