/*
 * Builds the design's font by point size and resizes a widget's own.
 */
#include "look/fonts.h"

#include <QWidget>

namespace sonavi {

QFont designSansFont(double points)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    return font;
}

void setFontPointSize(QWidget* widget, int points)
{
    // Working on a copy keeps the family and style.
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

} // namespace sonavi
