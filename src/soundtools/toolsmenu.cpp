#include "soundtools/toolsmenu.h"

#include "core/config.h"
#include "soundtools/frmKonvertieren.h"

#include <QDir>

namespace sonavi {

ToolsMenu::ToolsMenu(QWidget* mainWindow, const Config& settings)
    : QObject(mainWindow)
    , mainWindow_(mainWindow)
    , settings_(settings)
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
        // One converter; it deletes itself when it closes.
        converter_.open([this] {
            auto* window = new frmKonvertieren(mainWindow_, QDir::currentPath(), settings_.DataFolder);
            window->setAttribute(Qt::WA_DeleteOnClose);
            return window;
        });
        break;
    case 4:
        emit updateWindowRequested();
        break;
    default:
        break;
    }
}

} // namespace sonavi
