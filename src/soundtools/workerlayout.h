#pragma once
// The look the two converter worker windows share: on black, the source path in green at the top, the
// progress bar, the target path in red below it.

#include <Qt>

class QLabel;
class QProgressBar;
class QString;
class QWidget;

namespace sonavi {

struct WorkerControls {
    QLabel* lblQuelldatei;
    QProgressBar* ProgressBar1;
    QLabel* lblZieldatei;
};

// The window flags of a worker window: fixed size, on top, only a close box.
Qt::WindowFlags workerWindowFlags();
// Sizes the window, gives it its title and makes its three controls.
WorkerControls buildWorkerWindow(QWidget* window, const QString& title);

} // namespace sonavi
