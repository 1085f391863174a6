#pragma once
// The display of a scheduled title: borderless, white, with the file's path, the progress and a stop
// button. It is no child of the main window, which it disables while it is open, so that its stop
// button stays usable.

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace sonavi {

class TerminPlayStream;

class frmJingleAnzeige : public QWidget {
    Q_OBJECT
public:
    frmJingleAnzeige(QWidget* mainWindow, TerminPlayStream& stream);

    QLabel* Label2[2] {};
    QLabel* Label1;
    QPushButton* Command1;
    QProgressBar* ProgressBar1;
    QLabel* Label4;
    QTimer* Timer1;

    // Shows path; a display that is not open yet loads first: centred over the main window, Timer1 on,
    // the main window disabled.
    void showPath(const QString& path);
    // A tick of Timer1: the progress of the scheduled stream.
    void Timer1_Timer();

signals:
    // Command1, "Termin-Play stoppen".
    void stopClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QWidget> mainWindow_;
    TerminPlayStream& stream_;
};

} // namespace sonavi
