#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivepane.h"
#include "archivetools/exportrun.h"
#include "archivetools/frmDoubletten.h"
#include "archivetools/frmExport.h"
#include "archivetools/frmPrint.h"
#include "archivetools/playlistprint.h"
#include "cd/burnerexportlist.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"
#include "app/MenuControls.h"
#include "core/twips.h"
#include "soundtools/frmWriteWave.h"

#include <QAction>
#include <QLabel>

namespace sonavi {

namespace {

// The rows of playlist list as the printout takes them.
QList<PlaylistPrintRow> playlistPrintRows(const PlaylistControls& playlists, int list)
{
    QList<PlaylistPrintRow> rows;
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
        frmWriteWave* worker = frmWriteWave::create(qobject_cast<QWidget*>(parent()));
        if (over) {
            const QRect frame = over->frameGeometry();
            const QSize size = worker->frameGeometry().size();
            worker->move(frame.right() + 1 - size.width() - twipsToPixels(4000),
                         frame.bottom() + 1 - size.height() - twipsToPixels(100));
        }
        connect(worker, &frmWriteWave::KonvertierungFertig, this,
                [this, worker] { emit finished(worker->converted()); });
        worker->start(source, target);
        worker->show();
    }
};

} // namespace

void wireArchiveTools(Form1& form)
{
    MenuControls& menus = *form.menuControls();
    ArchivePane* pane = form.archivePane();
    PlaylistControls& playlists = *form.playlistControls();
    QObject::connect(menus.SucheDoubletten, &QAction::triggered, &form,
                     [&form, pane] {
                         QObject::connect(frmDoubletten::showWindow(*pane->Data1, &form),
                                          &frmDoubletten::archiveCountChanged, pane, &ArchivePane::showArchiveCount,
                                          Qt::UniqueConnection);
                     });
    menus.markBuilt(menus.SucheDoubletten);
    QObject::connect(menus.MADrucken, &QAction::triggered, &form,
                     [&form, pane] { frmPrint::showWindow(*pane->Data1, &form); });
    menus.markBuilt(menus.MADrucken);
    QObject::connect(playlists.WLDrucken, &QAction::triggered, &form, [&form, &playlists] {
        WLDrucken_Click(&form, playlistPrintRows(playlists, playlists.AktiveListe), playlists.AktiveListe);
    });
    auto* converter = new WriteWaveConverter(&form);
    auto* burner = new BurnerExportList(&form);
    QObject::connect(playlists.TitelExportieren, &QAction::triggered, &form, [&form, &playlists, converter, burner] {
        frmExport::showWindow(playlists.playlist(1), playlists.playlist(2), playlists.AktiveListe, &form, converter,
                              burner);
    });
}

} // namespace sonavi
