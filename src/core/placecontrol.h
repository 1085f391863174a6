#pragma once
// Creating a named control at its design place.

#include "core/twipgeometry.h"

#include <QRect>
#include <QString>
#include <QWidget>

namespace sonavi {

// The objectName of element index of a control array, e.g. "LTiempo(1)".
inline QString indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// A new control of type W in parent with objectName name. A label shows its text as written (core/plaintext.h).
template <typename W>
W* newNamedControl(QWidget* parent, const QString& name)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    if constexpr (requires(W* control) { control->setTextFormat(Qt::PlainText); })
        w->setTextFormat(Qt::PlainText);
    return w;
}

// A new control of type W in parent, with objectName name, at geometry (pixels; see twipRect).
template <typename W>
W* placeControl(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* w = newNamedControl<W>(parent, name);
    w->setGeometry(geometry);
    return w;
}

// The same at a design place in twips, which the control keeps exactly (see placeTwips).
template <typename W>
W* placeControl(QWidget* parent, const QString& name, double left, double top, double width, double height)
{
    auto* w = newNamedControl<W>(parent, name);
    placeTwips(w, left, top, width, height);
    return w;
}

} // namespace sonavi
