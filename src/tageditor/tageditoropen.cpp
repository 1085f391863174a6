#include "tageditor/tageditoropen.h"

#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "archive/messagewindow.h"
#include "core/appinfo.h"
#include "core/seams.h"
#include "core/utilities.h"
#include "core/waitcursor.h"
#include "decks/DeckSet.h"
#include "tageditor/frmTagBearbeiten.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <optional>

namespace sonavi {

frmTagBearbeiten* TitelBearbeiten_Click(ArchivePane& pane, DeckSet& decks, QWidget* mainWindow)
{
    std::optional<WaitCursor> wait(std::in_place);
    ArchiveView& data1 = *pane.Data1;
    ArchiveGrid& grid = *pane.DataGrid2;
    const QList<qint64> selected = grid.selectedBookmarks();
    if (selected.isEmpty() && !data1.hasCurrent())
        return nullptr;
    if (selected.size() == 1 && !DateiExistiert(data1.value(Field::Pfad))) {
        wait.reset();
        askMessageWindow(mainWindow, QStringLiteral(" Achtung!"),
                         QStringLiteral("Datei:\n") + data1.value(Field::Pfad)
                             + QStringLiteral("\nist nicht mehr vorhanden!"),
                         true, false, false, QStringLiteral("ok"));
        return nullptr;
    }
    QStringList paths;
    for (const qint64 bookmark : selected) {
        data1.setBookmark(bookmark);
        const QString path = data1.value(Field::Pfad);
        if (DateiExistiert(path))
            paths << path;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    const QString current = data1.value(Field::Pfad);
    if (grid.AlleTitelAusgewaehlt != 1 && !current.endsWith(QLatin1String("MP3"), Qt::CaseInsensitive)
        && !current.endsWith(QLatin1String("OGG"), Qt::CaseInsensitive)) {
        wait.reset();
        seams().dialogs->messageBox(mainWindow, QMessageBox::NoIcon, programName(),
                                    QStringLiteral("Dies ist keine MP3- oder OGG-Datei und kann deshalb nicht "
                                                   "bearbeitet werden"),
                                    QMessageBox::Ok, QMessageBox::Ok);
        return nullptr;
    }
    wait.reset();
    return showTagEditor(paths, current, DateiExistiert(current) && !QFileInfo(current).isWritable(), pane, decks, mainWindow);
}

frmTagBearbeiten* showTagEditor(const QStringList& paths, const QString& current, bool readOnly, ArchivePane& pane,
                                DeckSet& decks, QWidget* mainWindow)
{
    auto* editor = new frmTagBearbeiten(mainWindow, pane.DataGrid2, pane.Data1, &decks);
    for (const QString& path : paths)
        editor->addEntry(path, path);
    pane.DataGrid2->setEnabled(false);
    editor->lblDateiname->setText(current);
    if (readOnly)
        editor->setReadOnlyFile(true);
    editor->show();
    editor->raise();
    editor->activateWindow();
    // The first activation: every entry selected, then read.
    editor->Form_Activate();
    return editor;
}

bool TagEditorWindowOpener::openTagEditor(const TagEditorRequest& request)
{
    frmTagBearbeiten* editor = showTagEditor(request.files, request.currentPath, request.readOnly, pane_, decks_, mainWindow_);
    if (editor)
        emit opened(editor);
    return editor != nullptr;
}

} // namespace sonavi
