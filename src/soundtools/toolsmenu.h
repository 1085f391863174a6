#pragma once
// The program menu's tools: the CD ripper, the file converter and the version query (XSONAVI 0, 2 and 4).
// The ripper and the version query are windows of other parts: they are asked for by signals, and their
// items stay disabled until a part answers them.

#include "core/openwindow.h"

#include <QObject>

class QWidget;

namespace sonavi {

struct Config;
class frmKonvertieren;

class ToolsMenu : public QObject {
    Q_OBJECT
public:
    // The converter's workers note their working files in the data folder of settings.
    ToolsMenu(QWidget* mainWindow, const Config& settings);

    // The click of item index of XSONAVI; separators and "&Beenden" are not handled here.
    void XSONAVI_Click(int index);

signals:
    // The Stop button of a deck is to be pressed (1, then 2, before the ripper opens).
    void stopDeckRequested(int deck);
    // The CD ripper is to open; its part locks the main window while it is open.
    void cdRipperWindowRequested();
    // The version query is to open with the component it offered last.
    void updateWindowRequested();

private:
    QWidget* mainWindow_;
    const Config& settings_;
    OpenWindow<frmKonvertieren> converter_;
};

} // namespace sonavi
