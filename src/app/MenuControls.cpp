/*
 * Builds the main window's menus and two popup menus, keeps their enabled and checked states, and
 * gives their entries pictures. The constructor creates the entries and puts those without a
 * working command on a list, unbuilt_, which keeps them disabled. Marking an entry as built takes
 * it off that list, and the state updates for the archive popup consult the list so that they
 * cannot enable an entry too early. The lyrics entry is handled here from click to window, while
 * other entries are triggered, checked or enabled on request. SetMenuBitmaps works on a finished
 * MenuControls and can be called again for a particular popup menu.
 */
#include "app/MenuControls.h"

#include "app/menulaunchers.h"
#include "archive/archivecommands.h"
#include "core/plaintext.h"
#include "look/menupictures.h"
#include "playlists/PlaylistControls.h"
#include "shell/frmLyrics.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

namespace sonavi {

namespace {

// The menu and its menuAction get the same object name, so a lookup by name finds either one,
// depending on the type asked for. The parent widget owns the menu.
QMenu* menu(QWidget* parent, const QString& name, const QString& caption)
{
    auto* m = new QMenu(caption, parent);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

// The action is created by the menu and belongs to it, so callers keep a plain pointer that is
// valid as long as the menu lives.
QAction* item(QMenu* m, const QString& name, const QString& caption)
{
    QAction* action = m->addAction(caption);
    action->setObjectName(name);
    return action;
}

// Returns the separator as a named action, so that it can sit in an indexed array beside real
// entries, as in XSONAVI and LyricsEinblenden.
QAction* separator(QMenu* m, const QString& name)
{
    QAction* action = m->addSeparator();
    action->setObjectName(name);
    return action;
}

// One row of a picture table: the action and the number handed to setMenuPicture. It owns nothing
// and lives only for the call.
struct MenuItemPicture {
    QAction* item;
    int picture;
};

void attachPictures(std::initializer_list<MenuItemPicture> table)
{
    for (const MenuItemPicture& entry : table)
        setMenuPicture(entry.item, entry.picture);
}

// addMenu does not take ownership in Qt, so the submenu is made with the parent menu as its parent
// and is deleted with it.
QMenu* submenu(QMenu* parent, const QString& name, const QString& caption)
{
    QMenu* m = menu(parent, name, caption);
    parent->addMenu(m);
    return m;
}

} // namespace

// The form is both the QObject parent and the parent widget of the top menus, so all of them go
// with it. It must not be null, since the lyrics window is later placed by dereferencing form_.
MenuControls::MenuControls(QWidget* form)
    : QObject(form)
    , form_(form)
{
    datei = menu(form, QStringLiteral("datei"), QStringLiteral("&Sonavi"));
    // The empty entries stand at the separators' places, so that a caption has the same index as
    // its action.
    const QString dateiCaptions[] = {QStringLiteral("CD &Ripper (aktuelle Wiedergabe wird unterbrochen)"), {},
                                     QStringLiteral("Datei &konvertieren"), {},
                                     QStringLiteral("&Update (Versionsabfrage)"), {},
                                     QStringLiteral("&Beenden")};
    // Odd indices become separators and even ones entries: k = 2 gives the entry "XSONAVI(2)" with
    // the third caption, k = 3 the separator "XSONAVI(3)".
    for (int k = 0; k < 7; ++k) {
        const QString name = QStringLiteral("XSONAVI(%1)").arg(k);
        XSONAVI[static_cast<size_t>(k)] = k % 2 ? separator(datei, name) : item(datei, name, dateiCaptions[k]);
    }
    // Index 6, the entry that ends the program, is left out and so can be used from the start.
    for (int k : {0, 2, 4})
        waiting(XSONAVI[static_cast<size_t>(k)]);

    musikarchiv = menu(form, QStringLiteral("musikarchiv"), QStringLiteral("&Musikarchiv"));
    // The object name is spelled with an umlaut, unlike the member, so a lookup by name must use
    // that spelling.
    TitelZumMusikarchivHinzufuegen = item(musikarchiv, QStringLiteral("TitelZumMusikarchivHinzufügen"),
                                          QStringLiteral("Titel zum Musikarchiv &hinzufügen"));
    musikarchiv->addSeparator();
    Suchen = waiting(item(musikarchiv, QStringLiteral("Suchen"), QStringLiteral("&Suchen")));
    AutoDj = waiting(item(musikarchiv, QStringLiteral("AutoDj"), QStringLiteral("&Auto DJ")));
    Wunschzettel = waiting(item(musikarchiv, QStringLiteral("Wunschzettel"), QStringLiteral("&Wunschzettel")));
    musikarchiv->addSeparator();
    AlleTitelAusMusikarchivLoeschen = item(musikarchiv, QStringLiteral("AlleTitelAusMusikarchivLoeschen"),
                                           QStringLiteral("Alle Titel aus dem Musikarchiv &löschen"));
    MADrucken = waiting(item(musikarchiv, QStringLiteral("MADrucken"), QStringLiteral("&Drucken")));
    musikarchiv->addSeparator();
    MAVollansicht = item(musikarchiv, QStringLiteral("MAVollansicht"), QStringLiteral("&Vollansicht"));
    MAVollansicht->setCheckable(true);
    EigenschaftenMusikarchiv =
        waiting(item(musikarchiv, QStringLiteral("EigenschaftenMusikarchiv"), QStringLiteral("&Eigenschaften")));
    musikarchiv->addSeparator();
    SucheDoubletten =
        waiting(item(musikarchiv, QStringLiteral("SucheDoubletten"), QStringLiteral("Suche nach Doubletten")));
    ZuletztGespieltLoeschen = item(musikarchiv, QStringLiteral("ZuletztGespieltLoeschen"),
                                   QStringLiteral("Einträge in \"Zuletzt Gespielt\" löschen"));

    MenMusikarchiv = menu(form, QStringLiteral("MenMusikarchiv"), QStringLiteral("MA"));
    QMenu* ma = MenMusikarchiv;
    TitelzumPlayer1hinzufuegen = item(ma, QStringLiteral("TitelzumPlayer1hinzufuegen"),
                                      QStringLiteral("Titel zum Player &1 hinzufügen"));
    TitelzumPlayer2hinzufuegen = item(ma, QStringLiteral("TitelzumPlayer2hinzufuegen"),
                                      QStringLiteral("Titel zum Player &2 hinzufügen"));
    TitelAufBeidePlayerVerteilen = item(ma, QStringLiteral("TitelAufBeidePlayerVerteilen"),
                                        QStringLiteral("Titel auf &beide Player verteilen"));
    TitelZumWunschzettelHinzufuegen = item(ma, QStringLiteral("TitelZumWunschzettelHinzufuegen"),
                                           QStringLiteral("Titel zum &Wunschzettel hinzufügen"));
    ma->addSeparator();
    MAAlleTitelAuswaehlen = item(ma, QStringLiteral("MAAlleTitelAuswaehlen"), QStringLiteral("&Alle Titel auswählen"));
    ma->addSeparator();
    TitelBearbeiten = item(ma, QStringLiteral("TitelBearbeiten"), QStringLiteral("Titel &bearbeiten (ID3Tag editieren)"));
    GainTitel = item(ma, QStringLiteral("GainTitel"),
                     QStringLiteral("Lautstärke des Titel anpassen (aktuelle Wiedergabe wird unterbrochen)"));
    TitelMitKopfhoererVorhoeren = item(ma, QStringLiteral("TitelMitKopfhörerVorhören"),
                                       QStringLiteral("Titel mit Kopfhörer vorhören"));
    ma->addSeparator();
    TitelAusMusikarchivlLoeschen = item(ma, QStringLiteral("TitelAusMusikarchivlLoeschen"),
                                        QStringLiteral("Titel aus Musikarchiv &löschen"));
    // This runs after the last entry has been added, because it disables just what the menu holds
    // at this moment. An entry added below the loop would start enabled and be missing from
    // unbuilt_.
    for (QAction* a : ma->actions())
        if (!a->isSeparator())
            waiting(a);
    // Hiding the menu's action keeps it out of a menu bar, while the menu itself can still be
    // popped up at a position.
    ma->menuAction()->setVisible(false);

    player = menu(form, QStringLiteral("player"), QStringLiteral("&Player"));
    Wiedergabemodus = submenu(player, QStringLiteral("Wiedergabemodus"), QStringLiteral("&Wiedergabemodus"));
    MMixer = submenu(player, QStringLiteral("MMixer"), QStringLiteral("&Mixer"));
    Equalizer = waiting(item(player, QStringLiteral("Equalizer"), QStringLiteral("&Equalizer")));
    Equalizer->setCheckable(true);
    player->addSeparator();
    Charts = submenu(player, QStringLiteral("Charts"), QStringLiteral("&Charts"));
    MeineCharts = waiting(item(Charts, QStringLiteral("MeineCharts"), QStringLiteral("&Meine Sonavi Charts")));
    AktuelleChartsImWeb =
        item(Charts, QStringLiteral("AktuelleChartsImWeb"), QStringLiteral("Aktuelle Charts im &Web"));
    player->addSeparator();
    AudioCdStarten = waiting(item(player, QStringLiteral("AudioCdStarten"), QStringLiteral("&Audio CD starten")));
    AudioCdBeenden = waiting(item(player, QStringLiteral("AudioCdBeenden"), QStringLiteral("Audio CD &beenden")));

    Extras = menu(form, QStringLiteral("Extras"), QStringLiteral("&Extras"));
    Bildschirmschoner =
        waiting(item(Extras, QStringLiteral("Bildschirmschoner"), QStringLiteral("&Bildschirmschoner")));
    Optionen = waiting(item(Extras, QStringLiteral("Optionen"), QStringLiteral("&Optionen")));
    SampleAnzeigen = waiting(item(Extras, QStringLiteral("SampleAnzeigen"), QStringLiteral("&Sampler anzeigen")));
    SampleAnzeigen->setCheckable(true);
    RekorderAnzeigen =
        waiting(item(Extras, QStringLiteral("RekorderAnzeigen"), QStringLiteral("&Rekorder anzeigen")));
    Extras->addSeparator();
    TerminPlay = waiting(item(Extras, QStringLiteral("TerminPlay"), QStringLiteral("&Termin-Play")));
    // Index 0 is the separator above the entry, which is why the click handler ignores every index
    // but 1.
    LyricsEinblenden[0] = separator(Extras, QStringLiteral("LyricsEinblenden(0)"));
    LyricsEinblenden[1] =
        item(Extras, QStringLiteral("LyricsEinblenden(1)"), QStringLiteral("Lyrics einblenden"));
    LyricsEinblenden[1]->setCheckable(true);
    // Qt toggles the check mark before it reports the click; the click decides from the mark as it was.
    connect(LyricsEinblenden[1], &QAction::triggered, this, [this](bool checked) {
        // For a click on the unmarked entry Qt reports checked = true. The mark is set back to
        // false, the handler then sees a closed window, opens it and sets the mark itself.
        LyricsEinblenden[1]->setChecked(!checked);
        LyricsEinblenden_Click(1);
    });

    Hilfe = menu(form, QStringLiteral("Hilfe"), QStringLiteral("&Hilfe"));
    SonaviHilfe = item(Hilfe, QStringLiteral("SonaviHilfe"), QStringLiteral("&Sonavi Hilfe"));
    FAQimInternet = item(Hilfe, QStringLiteral("FAQimInternet"), QStringLiteral("&FAQ im Internet"));
    SONAVIHomepage = item(Hilfe, QStringLiteral("SONAVIHomepage"), QStringLiteral("Sonavi &Homepage"));
    EmailAnDenAutor = item(Hilfe, QStringLiteral("EmailAnDenAutor"), QStringLiteral("&E-Mail an den Autor"));
    Hilfe->addSeparator();
    Info = item(Hilfe, QStringLiteral("Info"), QStringLiteral("&Info"));

    MenBild = menu(form, QStringLiteral("MenBild"), QStringLiteral("MenBild"));
    BildKopieren = waiting(item(MenBild, QStringLiteral("BildKopieren"), QStringLiteral("Bild kopieren")));
    BildSpeichern = waiting(item(MenBild, QStringLiteral("BildSpeichern"), QStringLiteral("Bild speichern")));
    MenBild->menuAction()->setVisible(false);
}

// Shared by the click and by showLyrics, so both work on the window that lyricsWindow holds,
// whichever of them comes first.
frmLyrics* MenuControls::loadLyrics()
{
    return lyricsWindow.ensure([this] {
        auto* window = new frmLyrics(form_);
        window->placeOver(*form_);
        // A window closed by the user does not pass through the click handler, so its signal has
        // to clear the mark. Otherwise the next click would try to close instead of open.
        connect(window, &frmLyrics::closed, this, [this] { LyricsEinblenden[1]->setChecked(false); });
        return window;
    });
}

// The check mark is the only record of whether the window is open: marked means close, unmarked
// means open. It must therefore hold the state from before the click when this is called.
void MenuControls::LyricsEinblenden_Click(int index)
{
    if (index != 1)
        return;
    if (LyricsEinblenden[1]->isChecked()) {
        LyricsEinblenden[1]->setChecked(false);
        lyricsWindow.close();
        return;
    }
    frmLyrics* window = loadLyrics();
    // Placed again although loadLyrics places a new window, because one loaded earlier by
    // showLyrics may date from before the main window was moved.
    window->placeOver(*form_);
    window->show();
    LyricsEinblenden[1]->setChecked(true);
}

// Fills the window without showing it or touching the check mark, so lyrics can be set while the
// window is hidden and appear at the next click.
void MenuControls::showLyrics(const QString& text, const QString& caption)
{
    frmLyrics* window = loadLyrics();
    // Set as plain text, so that angle brackets in the lyrics appear as typed and are not read as
    // markup.
    window->Text1->setPlainText(text);
    window->setWindowTitle(plainWindowTitle(caption));
}

// Returns its argument so that the constructor can wrap the creation of an entry in it. Call it
// once for an entry, before any state update reaches it.
QAction* MenuControls::waiting(QAction* item)
{
    item->setEnabled(false);
    unbuilt_.append(item);
    return item;
}

void MenuControls::markBuilt(QAction* item)
{
    // removeAll returns the number of entries removed, so a second call finds none and does
    // nothing. An entry that has been disabled for another reason since then is not switched on
    // again.
    if (unbuilt_.removeAll(item))
        item->setEnabled(true);
}

// Meant for set-up, before a CD runs: repeated during playback it would leave both entries
// disabled, as markBuilt then no longer enables the start entry.
void MenuControls::markAudioCdBuilt()
{
    markBuilt(AudioCdStarten);
    markBuilt(AudioCdBeenden);
    // markBuilt has just enabled both entries, but there is nothing to end yet. The result equals
    // enableAudioCdStart(true).
    AudioCdBeenden->setEnabled(false);
}

// Keeps the two entries opposite, so one of them is available at a time. It does not look at
// unbuilt_, so markAudioCdBuilt has to come first.
void MenuControls::enableAudioCdStart(bool on)
{
    AudioCdStarten->setEnabled(on);
    AudioCdBeenden->setEnabled(!on);
}

// enableArchivePopup sets the same entry from its own states, so whichever of the two is called
// last decides.
void MenuControls::showAudioCdMode(bool on) { TitelzumPlayer2hinzufuegen->setEnabled(!on); }

// Returns the built ones in the fixed order of the list below. The entry that deletes all titles
// never goes through waiting in the constructor, so it is included from the start.
QList<QAction*> MenuControls::builtArchiveCommands() const
{
    QList<QAction*> items;
    for (QAction* item : {Suchen, AlleTitelAusMusikarchivLoeschen, MADrucken, AutoDj})
        if (!unbuilt_.contains(item))
            items << item;
    return items;
}

// The wish is not remembered for an unbuilt entry: it stays disabled now, and markBuilt later
// enables it whatever was last asked for.
void MenuControls::enableBuilt(QAction* item, bool enabled) { item->setEnabled(enabled && !unbuilt_.contains(item)); }

void MenuControls::enableArchivePopup(const ArchivePopupStates& states)
{
    enableBuilt(TitelzumPlayer1hinzufuegen, states.player1);
    enableBuilt(TitelzumPlayer2hinzufuegen, states.player2);
    enableBuilt(TitelAufBeidePlayerVerteilen, states.beide);
    enableBuilt(TitelZumWunschzettelHinzufuegen, states.wunschzettel);
    enableBuilt(MAAlleTitelAuswaehlen, states.alleAuswaehlen);
    // An empty value means no decision, and the entry keeps the state it had before. The other
    // states are plain values and are applied each time.
    if (states.bearbeiten)
        enableBuilt(TitelBearbeiten, *states.bearbeiten);
    enableBuilt(GainTitel, states.gain);
    enableBuilt(TitelMitKopfhoererVorhoeren, states.kopfhoerer);
    enableBuilt(TitelAusMusikarchivlLoeschen, states.loeschen);
}

// setChecked does not emit triggered, so showing a stored state does not act like a click on the
// entry.
void MenuControls::showEqualizerSwitch(bool on)
{
    Equalizer->setCheckable(true);
    Equalizer->setChecked(on);
}

void MenuControls::AutoDj_Click(const ArchiveView& data1)
{
    // The qualifier is needed because the member of the same name hides the free function. Without
    // a position nothing is emitted, and no Auto DJ window is asked for.
    if (const std::optional<int> position = sonavi::AutoDj_Click(data1, form_))
        emit openAutoDj(*position);
}

void MenuControls::popUpCoverMenu(const QPoint& at) { MenBild->popup(at); }

// Goes through the action, so whatever is connected to the menu entry runs as for a click. A
// disabled action would ignore the trigger.
void MenuControls::openImportWindow() { TitelZumMusikarchivHinzufuegen->trigger(); }

void MenuControls::showSamplerShown(bool shown) { SampleAnzeigen->setChecked(shown); }

// The first and the last tables are applied on every call, the middle one depends on
// popupMenuName: empty for the player menu, or one of two popup names. Another name is no error
// and adds nothing. Without playlists their entries are skipped and the rest still get their
// pictures.
void SetMenuBitmaps(const MenuControls& m, const PlaylistControls* playlists, const QString& popupMenuName)
{
    attachPictures({{m.XSONAVI[0], 5}, {m.XSONAVI[2], 6}, {m.XSONAVI[4], 7}, {m.XSONAVI[6], 8}});
    if (popupMenuName.isEmpty()) {
        attachPictures({{m.Wiedergabemodus->menuAction(), 21}, {m.MMixer->menuAction(), 22},
                        {m.Charts->menuAction(), 23}, {m.AudioCdStarten, 24}, {m.AudioCdBeenden, 25}});
    } else if (popupMenuName == QStringLiteral("xMenMusikarchiv")) {
        // The name compared above has a leading x, so the menu's object name "MenMusikarchiv"
        // would not select this table.
        attachPictures({{m.TitelzumPlayer1hinzufuegen, 9}, {m.TitelzumPlayer2hinzufuegen, 10},
                        {m.TitelAufBeidePlayerVerteilen, 11}, {m.TitelZumWunschzettelHinzufuegen, 12},
                        {m.MAAlleTitelAuswaehlen, 0}, {m.TitelBearbeiten, 3}, {m.GainTitel, 4},
                        {m.TitelMitKopfhoererVorhoeren, 50}, {m.TitelAusMusikarchivlLoeschen, 2}});
    } else if (popupMenuName == QStringLiteral("xMenWiedergabeliste") && playlists) {
        const PlaylistControls& p = *playlists;
        attachPictures({{p.MarkiertenTitelAusWiedergabelisteLoeschen, 2}, {p.AlleTitelAusWiedergabelisteLoeschen, 15},
                        {p.TitelzurWL2hinzufuegen, 37}, {p.TitelzurWL1hinzufuegen, 36},
                        {p.TitelAlsNaechstes[1], 42}, {p.TitelAlsNaechstes[2], 43}, {p.Shuffle, 38},
                        {p.WLDrucken, 16}, {p.TitelExportieren, 39}, {p.m3uHinzufuegen, 44}, {p.m3uSpeichern, 45},
                        {p.AbspielbarkeitPruefen, 40}, {p.TitelAnspielen, 41}, {p.WLGain, 4},
                        {p.EigenschaftenWiedergabeliste, 18}, {p.TitelVorhoerenWL, 50}});
    }
    attachPictures({{m.TitelZumMusikarchivHinzufuegen, 1}, {m.Suchen, 13}, {m.AutoDj, 14}, {m.Wunschzettel, 12},
                    {m.AlleTitelAusMusikarchivLoeschen, 15}, {m.MADrucken, 16}, {m.MAVollansicht, 17},
                    {m.EigenschaftenMusikarchiv, 18}, {m.SucheDoubletten, 52}, {m.ZuletztGespieltLoeschen, 8}});
    if (playlists)
        attachPictures({{playlists->WiedergabelisteSpeichern, 19}, {playlists->WiedergabelisteOeffnen, 20},
                        {playlists->WLLoeschen, 2}, {playlists->WLVollansicht, 17}});
    attachPictures({{m.Bildschirmschoner, 26}, {m.Optionen, 18}, {m.SampleAnzeigen, 27}, {m.RekorderAnzeigen, 28},
                    {m.TerminPlay, -1}, {m.SonaviHilfe, 29}, {m.FAQimInternet, 30}, {m.SONAVIHomepage, 33},
                    {m.EmailAnDenAutor, 34}, {m.Info, 35}});
}

} // namespace sonavi
