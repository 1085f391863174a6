#pragma once
// Named controls the sound-tool windows make alike.

#include <QRect>
#include <QString>

class QObject;
class QPushButton;
class QTimer;
class QWidget;

namespace sonavi {

QPushButton* toolButton(QWidget* parent, const char* name, const QString& caption, const QString& toolTip,
                        const QRect& geometry);
// Not started.
QTimer* toolTimer(QObject* parent, const char* name, int interval);

} // namespace sonavi
