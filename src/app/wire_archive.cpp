/*
 * Tells the user with a message box when the archive view reports that it opened its file
 * read-only.
 */
#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "core/appinfo.h"
#include "core/seams.h"

#include <QDir>

namespace sonavi {

void wireArchive(Form1& form)
{
    // Without an archive pane nothing is connected. A signal sent before this point is lost, so
    // the wiring must come before the archive is opened. The form as context ends the connection
    // with itself.
    if (ArchivePane* pane = form.archivePane())
        QObject::connect(pane->Data1, &ArchiveView::openedReadOnly, &form, [&form](const QString& path) {
            seams().dialogs->messageBox(&form, QMessageBox::Information, programName(),
                                        QStringLiteral("Das Musikarchiv „%1“ kann nur gelesen werden (die Datei oder "
                                                       "ihr Ordner ist schreibgeschützt). Änderungen am Musikarchiv "
                                                       "können nicht gespeichert werden.")
                                            .arg(QDir::toNativeSeparators(path)),
                                        QMessageBox::Ok, QMessageBox::Ok);
        });
}

} // namespace sonavi
