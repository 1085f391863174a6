#pragma once
// The level meter picture analyzer(i) of a deck display: black, without a border, showing a persistent
// drawing (MeterSurface) that stays until it is cleared. A click reports the pointer's screen position.

#include "decks/meterdrawing.h"

#include <QWidget>
#include <functional>

namespace sonavi {

class MeterPicture : public QWidget {
    Q_OBJECT
public:
    explicit MeterPicture(QWidget* parent = nullptr);

    // The drawing, at the picture's current size (a hidden picture learns of its size late).
    MeterSurface& surface();

    // Called on a click with the pointer's global position.
    std::function<void(const QPoint& globalPos)> clicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MeterSurface surface_;
};

} // namespace sonavi
