#pragma once
// The window that empties the "Zuletzt Gespielt" column (Extra2) of the records the archive shows now:
// it paints itself in the top right corner of the screen, clears the column half a second later with the
// main window locked, refreshes the grid and closes itself. A failure is reported.

#include <QWidget>

class QProgressBar;
class QTimer;

namespace sonavi {

class ArchiveView;

class frmZuletztCount : public QWidget {
    Q_OBJECT
public:
    frmZuletztCount(ArchiveView& data1, QWidget* mainWindow);

    // Loads and shows the window; it does its work on its own and closes when done.
    static frmZuletztCount* showWindow(ArchiveView& data1, QWidget* mainWindow);

    QProgressBar* ProgressBar1;
    QTimer* Timer1;

    // The first tick of Timer1: the clearing itself.
    void Timer1_Timer();

private:
    ArchiveView& data1_;
    QWidget* mainWindow_;
};

} // namespace sonavi
