/*
 * Counts a playlist's titles, adds up their playing time and file sizes, and shows the result in a
 * message window. The text is built twice by the same function: first without the sizes, then
 * again with them once the files have been looked at.
 */
#include "playlists/playlistproperties.h"

#include "core/pathlook.h"
#include "core/rounding.h"
#include "playlists/PlaylistControls.h"
#include "playlists/Playlist.h"


namespace sonavi {

// 10000000 bytes give 10.0 * 0.9525 = 9.525, shown with one decimal and the locale's decimal sign.
// Group separators are left out, so 2000000000 bytes read 1905 before the decimal sign, without a
// break.
QString storageText(qint64 bytes, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(static_cast<double>(bytes) / 1000000.0 * 0.9525, 'f', 1) + QStringLiteral(" MB");
}

PlaylistTotals playlistTotals(const Playlist& list)
{
    // The bytes stay unset here, which makes the window show its waiting text in their place.
    PlaylistTotals totals;
    totals.titles = list.count();
    for (const PlaylistEntry& row : list.entries())
        totals.seconds = addSaturated(totals.seconds, playLengthSeconds(row.Zeit));
    return totals;
}

qint64 storageBytes(const QList<PathLook>& files)
{
    qint64 bytes = 0;
    for (const PathLook& file : files)
        if (file.regular)
            bytes += file.size;
    return bytes;
}

MessageWindowRequest playlistPropertiesWindow(const PlaylistTotals& totals, const QString& name,
                                              const QLocale& locale)
{
    MessageWindowRequest request;
    // The name is appended, not passed through arg(), so a "%1" inside it stays as it is.
    request.title = QStringLiteral(" Eigenschaften von Wiedergabeliste: ") + name;
    request.text = QStringLiteral("Anzahl Songs in Wiedergabeliste:        %1\n"
                                  "Gesamt Spielzeit der Wiedergabeliste: %2\n"
                                  "Gesamt Speicherbedarf :                     %3")
                       .arg(totals.titles)
                       .arg(playingTimeText(totals.seconds),
                            totals.bytes ? storageText(*totals.bytes, locale) : QStringLiteral("wird ermittelt ..."));
    request.captions[0] = QStringLiteral("Ja");
    request.captions[1] = QStringLiteral("OK");
    request.captions[2] = QStringLiteral("Abbrechen");
    // The outer two buttons are hidden, which leaves "OK" of the three captions.
    request.visible[0] = false;
    request.visible[2] = false;
    return request;
}

void EigenschaftenWiedergabeliste_Click(PlaylistControls& controls)
{
    const Playlist* list = controls.playlist(controls.AktiveListe);
    if (!list)
        return;
    const PlaylistTotals totals = playlistTotals(*list);
    const QString name = controls.WiedergabelisteName;
    const QLocale locale;
    MessageWindowRequest request = playlistPropertiesWindow(totals, name, locale);
    // The window comes at once; the files' sizes follow when they answer, beside it, where a share that does not
    // answer holds nothing but the look. A window closed meanwhile takes its look's answer with it.
    request.later = std::make_shared<LaterText>();
    QStringList paths;
    for (const PlaylistEntry& row : list->entries())
        paths << row.Pfad;
    // Totals, name and locale are captured by value, so the second text keeps the first one's
    // count and time even if the list changes meanwhile. The pointer to the LaterText is a bare
    // one; request holds the ownership.
    lookBeside(*request.later, paths, [later = request.later.get(), totals, name, locale](QList<PathLook> files) {
        PlaylistTotals known = totals;
        known.bytes = storageBytes(files);
        later->setText(playlistPropertiesWindow(known, name, locale).text);
    });
    seams().dialogs->messageWindow(controls.form(), request);
}

} // namespace sonavi
