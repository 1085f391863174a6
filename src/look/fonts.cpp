#include "look/fonts.h"

namespace sonavi {

QFont designSansFont(double points)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    return font;
}

} // namespace sonavi
