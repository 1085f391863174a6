#pragma once
// The small sans serif that the windows are laid out for ("MS Sans Serif" 8.25 pt unless a control asks for
// another size). The system answers that name with DejaVu Sans, a fifth wider, which cuts captions that
// fill their controls; Liberation Sans keeps the widths the twip sizes were made for.

#include <QFont>

class QWidget;

namespace sonavi {

QFont designSansFont(double points = 8.25);

// The widget's own font at another point size.
void setFontPointSize(QWidget* widget, int points);

} // namespace sonavi
