#pragma once
// Creating a named control at its design place.

#include <QRect>
#include <QString>
#include <QWidget>

namespace sonavi {

// A new control of type W in parent, with objectName name, at geometry (pixels; see twipRect).
template <typename W>
W* placeControl(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
}

} // namespace sonavi
