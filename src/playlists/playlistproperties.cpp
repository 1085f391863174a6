#include "playlists/playlistproperties.h"

#include "core/waitcursor.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"

#include <QFileInfo>

namespace sonavi {

QString storageText(qint64 bytes, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(static_cast<double>(bytes) / 1000000.0 * 0.9525, 'f', 1) + QStringLiteral(" MB");
}

PlaylistTotals playlistTotals(const Playlist& list)
{
    PlaylistTotals totals;
    totals.titles = list.count();
    for (const PlaylistEntry& row : list.entries()) {
        totals.seconds += playLengthSeconds(row.Zeit);
        const QFileInfo file(row.Pfad);
        if (file.isFile())
            totals.bytes += file.size();
    }
    return totals;
}

MessageWindowRequest playlistPropertiesWindow(const PlaylistTotals& totals, const QString& name,
                                              const QLocale& locale)
{
    MessageWindowRequest request;
    request.title = QStringLiteral(" Eigenschaften von Wiedergabeliste: ") + name;
    request.text = QStringLiteral("Anzahl Songs in Wiedergabeliste:        %1\n"
                                  "Gesamt Spielzeit der Wiedergabeliste: %2\n"
                                  "Gesamt Speicherbedarf :                     %3")
                       .arg(totals.titles)
                       .arg(playingTimeText(totals.seconds), storageText(totals.bytes, locale));
    request.captions[0] = QStringLiteral("Ja");
    request.captions[1] = QStringLiteral("OK");
    request.captions[2] = QStringLiteral("Abbrechen");
    request.visible[0] = false;
    request.visible[2] = false;
    return request;
}

void EigenschaftenWiedergabeliste_Click(PlaylistControls& controls)
{
    const Playlist* list = controls.playlist(controls.AktiveListe);
    if (!list)
        return;
    PlaylistTotals totals;
    {
        const WaitCursor wait;
        totals = playlistTotals(*list);
    }
    seams().dialogs->messageWindow(controls.form(),
                                   playlistPropertiesWindow(totals, controls.WiedergabelisteName, QLocale()));
}

} // namespace sonavi
