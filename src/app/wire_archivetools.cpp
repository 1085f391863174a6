/*
 * Connects the menu commands for the duplicate search, the archive printout, the playlist printout
 * and the title export. wireArchiveTools itself shows no window: a click passes a factory to the
 * matching slot in OpenWindows, or calls the playlist print function. The menu controls and the
 * playlist controls must exist before it runs, because both are dereferenced at once, while the
 * archive pane's data is first touched in the click handlers. Two export helpers are made up front
 * and handed to the export window.
 */
#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivepane.h"
#include "archivetools/exportrun.h"
#include "archivetools/frmDoubletten.h"
#include "archivetools/frmExport.h"
#include "archivetools/frmPrint.h"
#include "archivetools/playlistprint.h"
#include "cd/burnerexportlist.h"
#include "core/config.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"
#include "app/MenuControls.h"
#include "app/openwindows.h"
#include "soundtools/frmWriteWave.h"

#include <QAction>
#include <QLabel>

namespace sonavi {

namespace {

// The rows of playlist list as the printout takes them.
QList<PlaylistPrintRow> playlistPrintRows(const PlaylistControls& playlists, int list)
{
    QList<PlaylistPrintRow> rows;
    // A list number without a playlist gives an empty row list, so callers need no check of their
    // own.
    if (const Playlist* playlist = playlists.playlist(list))
        for (const PlaylistEntry& entry : playlist->entries())
            rows.append({entry.Titel, entry.Interpret, entry.Zeit, entry.Pfad});
    return rows;
}

// The export's WAV files come from the sound tools' converter window, one window per title, placed under
// the export window's lower right corner.
class WriteWaveConverter final : public ExportConverter {
public:
    using ExportConverter::ExportConverter;
    void convert(const QString& source, const QString& target, QWidget* over) override
    {
        // The converter's parent, the main window, becomes the first argument, while over is the
        // export window that the worker is placed against.
        frmWriteWave* worker = frmWriteWave::showConverting(qobject_cast<QWidget*>(parent()), source, target, over);
        // The result is read from the worker when it reports its end, not when it starts. With
        // this as context, the connection ends if the converter goes first.
        connect(worker, &frmWriteWave::KonvertierungFertig, this,
                [this, worker] { emit finished(worker->converted()); });
    }
};

} // namespace

void wireArchiveTools(Form1& form)
{
    MenuControls& menus = *form.menuControls();
    ArchivePane* pane = form.archivePane();
    PlaylistControls& playlists = *form.playlistControls();
    OpenWindows& windows = form.windows();
    QObject::connect(menus.SucheDoubletten, &QAction::triggered, &form, [&form, &windows, pane] {
        windows.duplicates.open([&form, pane] {
            auto* made = new frmDoubletten(*pane->Data1, &form);
            QObject::connect(made, &frmDoubletten::archiveCountChanged, pane, &ArchivePane::showArchiveCount);
            return made;
        });
    });
    menus.markBuilt(menus.SucheDoubletten);
    QObject::connect(menus.MADrucken, &QAction::triggered, &form, [&form, &windows, pane] {
        windows.print.open([&form, pane] { return new frmPrint(*pane->Data1, &form, form.settings().DataFolder); });
    });
    menus.markBuilt(menus.MADrucken);
    QObject::connect(playlists.WLDrucken, &QAction::triggered, &form, [&form, &playlists] {
        // Rows and list number are taken at the click, so the printout follows the list that is
        // active then, not the one active during wiring.
        WLDrucken_Click(&form, playlistPrintRows(playlists, playlists.AktiveListe), playlists.AktiveListe,
                        form.settings().DataFolder);
    });
    auto* converter = new WriteWaveConverter(&form);
    auto* burner = new BurnerExportList(&form);
    QObject::connect(playlists.TitelExportieren, &QAction::triggered, &form,
                     [&form, &windows, &playlists, converter, burner] {
                         windows.exporter.open([&form, &windows, &playlists, converter, burner] {
                             auto* made = new frmExport(playlists.playlist(1), playlists.playlist(2),
                                                        playlists.AktiveListe, &form, converter, burner);
                             // Closing drops the slot's hold on this window. The factory reads
                             // AktiveListe and both playlists each time it runs.
                             QObject::connect(made, &frmExport::closed, &form, [&windows] { windows.exporter.forget(); });
                             return made;
                         });
                     });
}

} // namespace sonavi
