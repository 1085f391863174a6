#pragma once
// The shell's own controls on the main window: the cover imgV2, the group pictures Image15 (volume) and
// Image16 (crossfader), the border strips Image17(0..14) of the frames, the archive's title bar Image19
// and picture column Image20, and the hidden picture list lstImages. The holder also runs the layout on
// every resize, minimise and restore of the window.

#include <QObject>
#include <array>

class QLabel;
class QTreeWidget;

namespace sonavi {

class Form1;

class ShellControls : public QObject {
    Q_OBJECT
public:
    explicit ShellControls(Form1& form);

    QLabel* imgV2;
    QLabel* Image15;
    QLabel* Image16;
    std::array<QLabel*, 15> Image17 {}; // index 2 is not used
    QLabel* Image19;
    QLabel* Image20;
    QTreeWidget* lstImages;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form1& form_;
};

} // namespace sonavi
