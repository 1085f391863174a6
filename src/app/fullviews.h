#pragma once
// The full views of the main window: the playlist full view stretches both deck frames over the window's
// height and hides the archive; the archive full view hides the decks and lets the archive fill the window.
// The check marks of WLVollansicht and MAVollansicht are the view state. A missing control or a refused
// value skips that step only.

#include "app/maincontrols.h"

#include <QObject>

class QAction;
class QLabel;
class QPushButton;
class QWidget;

namespace sonavi {

struct FullViewControls {
    MainControls main;                // the window, whose outer height is H, and its controls
    QAction* WLVollansicht = nullptr; // check mark: the playlist full view is on
    QAction* MAVollansicht = nullptr; // check mark: the archive full view is on
};

// The five click handlers.
void WLVollansicht_Click(const FullViewControls& c);
void Image11_Click(const FullViewControls& c);
void Image12_Click(const FullViewControls& c);
void Command11_Click(const FullViewControls& c);
void MAVollansicht_Click(const FullViewControls& c);

// The view's own controls: the arrows Image11(1..2) and Image12(1..2) on the deck displays and the button
// Command11 "WL Minimieren"; their clicks run the handlers above.
class FullViewButtons : public QObject {
    Q_OBJECT
public:
    // The button goes into the window's client area, the arrows into the two deck displays.
    FullViewButtons(QWidget* client, QWidget* display1, QWidget* display2);

    QLabel* Image11[3] {};
    QLabel* Image12[3] {};
    QPushButton* Command11 = nullptr;

signals:
    void image11Clicked();
    void image12Clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace sonavi
