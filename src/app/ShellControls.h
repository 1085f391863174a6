#pragma once
// The shell's own controls on the main window: the cover imgV2, the group pictures Image15 (volume) and
// Image16 (crossfader) with the volume caption Label2, the border strips Image17(0..14) of the frames, the archive's title bar Image19
// and picture column Image20, and the hidden picture list lstImages. The holder also announces every
// resize, minimise and restore of the window, for the layout.

#include "core/mainframes.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>

class QLabel;
class QTimer;
class QTreeWidget;

namespace sonavi {

class ShellControls : public QObject {
    Q_OBJECT
public:
    explicit ShellControls(const MainFrames& frames);

    // The sampler window frmSample that the layout places over the cover and hides with the minimised
    // window, with its pad frame that the layout centres; handed in by whoever made it, nullptr while
    // there is none.
    void setSamplerWindow(QWidget* window, QWidget* padFrame)
    {
        samplerWindow_ = window;
        samplerFrame_ = padFrame;
    }
    QWidget* samplerWindow() const { return samplerWindow_; }
    QWidget* samplerFrame() const { return samplerFrame_; }
    // The timer that runs in the wide layout only: the scheduled-play runner's Timer6.
    void setWideLayoutTimer(QTimer* timer) { wideLayoutTimer_ = timer; }
    QTimer* wideLayoutTimer() const { return wideLayoutTimer_; }

    QLabel* imgV2;
    QLabel* Image15;
    QLabel* Label2; // the volume group's caption
    QLabel* Image16;
    std::array<QLabel*, 15> Image17 {}; // index 2 is not used
    QLabel* Image19;
    QLabel* Image20;
    QTreeWidget* lstImages;

signals:
    void windowResized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainFrames frames_;
    QPointer<QWidget> samplerWindow_;
    QPointer<QWidget> samplerFrame_;
    QPointer<QTimer> wideLayoutTimer_;
};

} // namespace sonavi
