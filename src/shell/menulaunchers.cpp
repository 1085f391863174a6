#include "shell/menulaunchers.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace sonavi {

void UnloadAllForms(QWidget* mainWindow)
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != mainWindow)
            windows.append(w);
    // A window's own closing may close others; those are skipped.
    for (const QPointer<QWidget>& w : windows)
        if (w)
            w->close();
}

} // namespace sonavi
