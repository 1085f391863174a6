#pragma once
// The loudness window's drawings: a level picture (one column per scanned point, on a scale 500 wide and
// 128 high, with a red marker line) and a small level meter. Both draw what they hold; they hold what the
// window gives them.

#include <QColor>
#include <QVector>
#include <QWidget>

namespace sonavi {

class LevelPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScaleWidth = 500;
    static constexpr int kScaleHeight = 128;

    // fromTop: each column hangs from the top edge; otherwise a column of the back colour stands on the
    // bottom (the fore colour covers the rest of the column).
    LevelPicture(QWidget* parent, bool fromTop, const QColor& fore);

    void clear();
    void setBackColor(const QColor& color);
    // Point k (1..500) reads level (0..128).
    void setLevel(int k, int level);
    // The marker line at scale x.
    void setMarker(int x);
    int marker() const { return marker_; }
    const QVector<int>& levels() const { return levels_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool fromTop_;
    QColor back_ = Qt::black;
    QColor fore_;
    QVector<int> levels_; // index k - 1; -1 where nothing is drawn
    int marker_ = 0;
};

class LevelMeter : public QWidget {
    Q_OBJECT
public:
    // downwards: the level grows from the top edge, otherwise from the bottom.
    LevelMeter(QWidget* parent, bool downwards);
    // level 0..128; none empties the meter.
    void showLevel(int level);
    void empty();
    // 0..1, the part of the meter lit.
    double lit() const { return lit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool downwards_;
    double lit_ = 0;
};

} // namespace sonavi
