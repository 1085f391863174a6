#pragma once
// The sampler: a small borderless window of ten pads over the cover picture. Holding a pad plays its sound
// over the music with the audible deck pulled down; the slider sets how far. The sounds, the table and the
// reduction belong to SamplePads; the window only shows them and reports the pads' presses.

#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace sonavi {

class SamplePads;

class frmSample : public QWidget {
    Q_OBJECT
public:
    // A new window, not shown; it deletes itself when it closes.
    explicit frmSample(SamplePads& pads, QWidget* parent = nullptr);
    ~frmSample() override;

    QFrame* Frame1;
    std::array<QPushButton*, 11> cmdSample {}; // 1..10
    QPushButton* Command1; // "X"
    QPushButton* Command2; // "E"
    QProgressBar* ProgressBar1;
    QSlider* Slider1;
    QLabel* Label1;
    QLabel* Label3;

    // The pads show the table: an assigned pad is enabled with its title as tooltip.
    void refreshPads();

signals:
    // Mouse down and up on a pad, any button; the receiver knows the crossfader.
    void padPressed(int pad);
    void padReleased(int pad);
    // "E": the window hides and the pad editor opens.
    void editorRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void alignLabel3();
    SamplePads& pads_;
};

} // namespace sonavi
