#pragma once
// Control geometry in twips. A control keeps the exact twips it was given (the screen shows whole pixels),
// so that a layout that reads back what it set computes with the values it meant; once something else
// moves or sizes the control, its pixels count again. For a top-level window, left, top, width and height
// are those of its outer frame.

#include <optional>

class QAbstractItemView;
class QWidget;

namespace sonavi {

enum class TwipEdge { Left, Top, Width, Height };

double twips(const QWidget* control, TwipEdge edge);
// False, and nothing changed, when there is no control or a width or height is below zero.
bool setTwips(QWidget* control, TwipEdge edge, double value);
// Design geometry of a new control.
void placeTwips(QWidget* control, double left, double top, double width, double height);
// Width of a list column; false when the list is missing or the width below zero.
bool setColumnTwips(QAbstractItemView* list, int column, double width);
double columnTwips(const QAbstractItemView* list, int column);

// A twip value that may be missing: arithmetic with a missing value is missing, so that an assignment
// whose operands cannot be read is skipped.
class Tw {
public:
    Tw() = default;
    Tw(double value)
        : value_(value)
    {
    }
    explicit operator bool() const { return value_.has_value(); }
    double operator*() const { return *value_; }

    friend Tw operator+(Tw a, Tw b) { return a && b ? Tw(*a + *b) : Tw(); }
    friend Tw operator-(Tw a, Tw b) { return a && b ? Tw(*a - *b) : Tw(); }
    friend Tw operator*(Tw a, Tw b) { return a && b ? Tw(*a * *b) : Tw(); }
    friend Tw operator/(Tw a, Tw b) { return a && b ? Tw(*a / *b) : Tw(); }

private:
    std::optional<double> value_;
};

// A control looked up by name; every read of a missing control is missing and every write to it skipped.
class TwipControl {
public:
    explicit TwipControl(QWidget* control = nullptr)
        : control_(control)
    {
    }
    QWidget* widget() const { return control_; }
    explicit operator bool() const { return control_ != nullptr; }

    Tw left() const { return get(TwipEdge::Left); }
    Tw top() const { return get(TwipEdge::Top); }
    Tw width() const { return get(TwipEdge::Width); }
    Tw height() const { return get(TwipEdge::Height); }
    bool setLeft(Tw v) { return set(TwipEdge::Left, v); }
    bool setTop(Tw v) { return set(TwipEdge::Top, v); }
    bool setWidth(Tw v) { return set(TwipEdge::Width, v); }
    bool setHeight(Tw v) { return set(TwipEdge::Height, v); }
    void setVisible(bool visible) const;

private:
    Tw get(TwipEdge edge) const;
    bool set(TwipEdge edge, Tw value);

    QWidget* control_;
};

} // namespace sonavi
