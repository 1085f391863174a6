#include "soundtools/toolsmenu.h"

#include "soundtools/frmKonvertieren.h"

namespace sonavi {

ToolsMenu::ToolsMenu(QWidget* mainWindow)
    : QObject(mainWindow)
    , mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("ToolsMenu"));
}

void ToolsMenu::XSONAVI_Click(int index)
{
    switch (index) {
    case 0:
        // CD access is part of the program: no component to check before the ripper opens.
        emit stopDeckRequested(1);
        emit stopDeckRequested(2);
        emit cdRipperWindowRequested();
        break;
    case 2:
        frmKonvertieren::showWindow(mainWindow_);
        break;
    case 4:
        emit updateWindowRequested();
        break;
    default:
        break;
    }
}

} // namespace sonavi
