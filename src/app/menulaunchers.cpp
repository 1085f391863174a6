#include "app/menulaunchers.h"

#include "archive/archiveview.h"
#include "core/appinfo.h"
#include "core/seams.h"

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

std::optional<int> AutoDj_Click(const ArchiveView& data1, QWidget* parent)
{
    if (data1.recordCount().value_or(0) == 0) {
        seams().dialogs->messageBox(
            parent, QMessageBox::NoIcon, programName(),
            QStringLiteral("Sie müssen erst Titel zum Musikarchiv hinzufügen bevor Sie Auto DJ starten können"),
            QMessageBox::Ok, QMessageBox::Ok);
        return std::nullopt;
    }
    return data1.absolutePosition();
}

} // namespace sonavi
