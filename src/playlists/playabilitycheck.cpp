#include "playlists/playabilitycheck.h"

#include "core/appinfo.h"
#include "core/besidework.h"
#include "core/seams.h"
#include "core/pathlook.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"
#include "playlists/findfiles.h"
#include "playlists/frmDateisuche.h"
#include "playlists/rowfiles.h"

#include <QEventLoop>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <memory>
#include <optional>

namespace sonavi {

namespace {

QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text)
{
    return seams().dialogs->messageBox(parent, QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No,
                                       QMessageBox::Yes);
}

} // namespace

QString playabilityReport(int list, int titles, int errors, bool changed)
{
    QString text = QStringLiteral("Die Wiedergabeliste Player%1 wurde geprüft\n\nAnzahl Titel: %2\nAnzahl Fehler: %3")
                       .arg(list)
                       .arg(titles)
                       .arg(std::max(errors, 0));
    if (changed)
        text += QStringLiteral("\n\nSie müssen die Wiedergabeliste nun erneut speichern!");
    return text;
}

MovedFileSearch searchMovedFile(QWidget* parent, const QString& name, ReadFolder read)
{
    // The mount table is read without a look at any mount; the walk's reads go to the worker, where a
    // share that stalls holds nothing but the worker, which is left to end on its own.
    const QList<MountedDrive> drives = seams().drives->mounted();
    frmDateisuche window(parent, name);
    window.show();
    const auto progress = std::make_shared<SearchProgress>();
    std::optional<QStringList> found;
    QEventLoop wait;
    runBeside<std::optional<QStringList>>(
        window,
        [progress, roots = searchedDrives(drives), name, borders = GetAllDrives(drives, 0), read = std::move(read)] {
            return std::optional(searchRoots(roots, name, borders, read, *progress));
        },
        [&](std::optional<QStringList> results) {
            found = std::move(results);
            wait.quit();
        },
        kNoDeadline);
    QObject::connect(&window, &QDialog::rejected, &wait, [&wait, &progress] {
        progress->cancel();
        wait.quit();
    });
    // Painting every folder would cost more than reading it.
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, &window, [&window, &progress] {
        const auto [folder, folders] = progress->lastReached();
        if (folders > 0)
            window.showProgress(folder, folders);
    });
    shown.start(100);
    // A quit of the program ends the wait too, as does a worker that could not start: the search then
    // counts as cancelled.
    wait.exec();
    if (progress->cancelled() || !found) {
        progress->cancel();
        return {{}, true};
    }
    return {*found, false};
}

void AbspielbarkeitPruefen_Click(PlaylistControls& controls)
{
    if (controls.checkRunning)
        return;
    const int n = controls.AktiveListe;
    Playlist* list = controls.playlist(n);
    if (!list)
        return;
    controls.checkRunning = true;
    QWidget* form = controls.form();
    const QString caption = form ? form->windowTitle() : QString();
    const auto restore = qScopeGuard([&] {
        if (form)
            form->setWindowTitle(caption);
        controls.checkRunning = false;
    });

    const bool automatic = seams().dialogs->messageBox(form, QMessageBox::Question, programName(),
                                                       QStringLiteral("Sollen Fehler automatisch korigiert werden?"),
                                                       QMessageBox::Yes | QMessageBox::No,
                                                       QMessageBox::Yes) == QMessageBox::Yes;
    QString progress = QStringLiteral("Wiedergabeliste prüfen, bitte warten");
    if (form)
        form->setWindowTitle(progress);
    emit controls.setDeckStatus(n, PlayState::Checking);
    emit controls.setDeckStatus(3 - n, PlayState::Stopped);

    // The rows are taken once: the run works on them to the end, whatever the mouse makes active meanwhile.
    // They are followed by their ids, so that a found path lands in its own row even when rows were
    // added, moved or removed meanwhile.
    QList<quint64> checked;
    QStringList paths;
    for (int k = 1; k <= list->count(); ++k) {
        checked.append(list->rowId(k));
        paths.append(list->path(k));
    }
    // The files are looked at beside the window, which answers meanwhile: a share that does not answer holds the
    // look, not the window. The program's end meanwhile ends the check.
    const QPointer<Playlist> alive(list);
    const std::optional<QList<PathLook>> files = lookWhileAnswering(paths);
    if (!files || !alive)
        return;

    int errors = 0;
    bool changed = false;
    // A dot a row; the caption takes them when the window shows it (at a question, at the end), not a copy a row.
    const auto showProgress = [&] {
        if (form)
            form->setWindowTitle(progress);
    };
    for (qsizetype k = 0; k < checked.size(); ++k) {
        const quint64 id = checked[k];
        const auto finishRow = qScopeGuard([&] { progress += u'.'; });
        int row = list->rowOf(id);
        const std::optional<PlaylistEntry> entry = list->entry(row);
        if (!entry || playableLook((*files)[k], entry->Pfad))
            continue;
        ++errors;
        showProgress();
        if (!automatic
            && ask(form, QStringLiteral("Fehlende Datei"),
                   QStringLiteral("Die Datei ist nicht mehr vorhanden, bzw. wurde verschoben:\n\n%1 - %2\n%3\n\n"
                                  "Soll jetzt nach dieser Datei gesucht werden?")
                       .arg(entry->Interpret, entry->Titel, entry->Pfad))
                   != QMessageBox::Yes)
            continue;
        const QString name = fileNameOf(entry->Pfad).trimmed();
        if (name.isEmpty())
            continue;
        if (form)
            form->setCursor(Qt::BusyCursor);
        const MovedFileSearch search = searchMovedFile(form, name);
        if (form)
            form->unsetCursor();
        if (search.cancelled)
            continue; // the row stays, with its error
        if (!search.results.isEmpty()) {
            bool accepted = false;
            for (const QString& found : std::as_const(search.results)) {
                if (found.trimmed().isEmpty())
                    continue;
                if (!automatic
                    && ask(form, programName(),
                           QStringLiteral("Datei gefunden, soll die Datei\n\n%1\n\neingefügt werden ?").arg(found))
                           != QMessageBox::Yes)
                    continue;
                row = list->rowOf(id);
                if (row == 0)
                    break;
                list->setPath(row, found);
                accepted = true;
                changed = true;
            }
            if (accepted)
                --errors;
            continue;
        }
        if (ask(form, programName(),
                QStringLiteral("Die Datei\n%1\nkonnte nicht gefunden werden, soll der Titel aus der Wiedergabeliste "
                               "gelöscht werden?")
                    .arg(entry->Pfad))
            == QMessageBox::Yes) {
            row = list->rowOf(id);
            if (row != 0 && list->removeAt(row)) {
                changed = true;
                --errors;
            }
        }
    }
    showProgress();
    if (form)
        form->setWindowTitle(caption);
    seams().dialogs->messageBox(form, QMessageBox::NoIcon, programName(),
                                playabilityReport(n, list->count(), errors, changed), QMessageBox::Ok,
                                QMessageBox::Ok);
    emit controls.setDeckStatus(1, PlayState::Ready);
    emit controls.setDeckStatus(2, PlayState::Ready);
}

} // namespace sonavi
