/*
 * Connects the archive and help menus, the full view switches and the equalizer item to the
 * functions behind them. wireMenus calls one helper per group and returns the full view buttons to
 * its caller. The handlers look up the settings, windows and controls when they are clicked, so
 * they work with the state of that moment. The menu, playlist and mixer controls are taken to
 * exist; the archive pane is dereferenced when an archive item is used.
 */
#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivedatabases.h"
#include "archive/archivepane.h"
#include "archive/frmTitelEinlesen.h"
#include "core/config.h"
#include "decks/DeckSet.h"
#include "decks/MixerControls.h"
#include "playlists/PlaylistControls.h"
#include "app/MenuControls.h"
#include "app/ShellControls.h"
#include "app/openwindows.h"
#include "shell/frmInfo.h"
#include "app/fullviews.h"
#include "archive/frmZuletztCount.h"
#include "app/menulaunchers.h"
#include "shell/weblinks.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace sonavi {

namespace {

// The pane pointer is fetched once and copied into the handlers, so the pane must outlive the menu
// connections and may not be replaced later.
void wireArchiveMenu(Form1& form, MenuControls& menus)
{
    ArchivePane* pane = form.archivePane();
    QObject::connect(menus.TitelZumMusikarchivHinzufuegen, &QAction::triggered, &form, [&form, pane] {
        form.windows().import.open([&form, pane] {
            // The folder is read from the window state when the window is built, and
            // importFolderChanged writes a new choice back there. A window built later therefore
            // starts in the folder chosen last.
            auto* made =
                new frmTitelEinlesen(form.settings().windowState.ImportFolder.toString(), form.settings(), pane, &form);
            QObject::connect(made, &frmTitelEinlesen::importFolderChanged, &form,
                             [&form](const QString& folder) { form.settings().windowState.ImportFolder = folder; });
            return made;
        });
    });
    // Opening the menu enables the archive commands that are built by whether the archive shows titles.
    QObject::connect(menus.musikarchiv, &QMenu::aboutToShow, &form, [&form, &menus, pane] {
        // The list of built commands is fetched at each opening, so commands marked as built after
        // this wiring are included too.
        musikarchivMenuOpening(*pane->Data1, menus.builtArchiveCommands(), &form);
    });
    QObject::connect(menus.AlleTitelAusMusikarchivLoeschen, &QAction::triggered, &form,
                     [&form, pane] {
                         AlleTitelAusMusikarchivLoeschen(pane->settings, *pane->Data1, pane->Label19, &form);
                     });
    // The click goes to AutoDj_Click with the archive data. The Auto DJ window itself is opened
    // elsewhere, on the openAutoDj signal of the menu controls.
    QObject::connect(menus.AutoDj, &QAction::triggered, &menus, [&menus, pane] { menus.AutoDj_Click(*pane->Data1); });
    QObject::connect(menus.ZuletztGespieltLoeschen, &QAction::triggered, &form,
                     [&form, pane] { frmZuletztCount::showWindow(*pane->Data1, &form); });
}

// The web and help items need nothing from the main window; the form is just the context that ends
// their connections.
void wireHelpMenu(Form1& form, MenuControls& menus)
{
    QObject::connect(menus.SonaviHilfe, &QAction::triggered, &form, [] { openHelp(); });
    QObject::connect(menus.FAQimInternet, &QAction::triggered, &form, [] { openWebTarget(faqUrl()); });
    QObject::connect(menus.SONAVIHomepage, &QAction::triggered, &form,
                     [] { openWebTarget(QUrl(homePageAddress())); });
    QObject::connect(menus.EmailAnDenAutor, &QAction::triggered, &form, [] { openWebTarget(mailToAuthorUrl()); });
    // Info uses reopen where the other windows use open, so do not assume that the two treat an
    // existing window alike.
    QObject::connect(menus.Info, &QAction::triggered, &form,
                     [&form] { form.windows().info.reopen([&form] { return new frmInfo(&form); }); });
    QObject::connect(menus.AktuelleChartsImWeb, &QAction::triggered, &form, [] { openWebTarget(chartsUrl()); });
}

// Gives the playlist and the archive their full view switches, both as menu items and as buttons,
// and returns the button object.
FullViewButtons* wireFullViews(Form1& form, MenuControls& menus)
{
    PlaylistControls& playlists = *form.playlistControls();
    auto* buttons = new FullViewButtons(form.centralWidget(), form.Picture3, form.Picture4);
    // The set of controls is put together at each click instead of being stored. The lambda is
    // copied into every handler, which is sound because its references name the form's objects and
    // not locals.
    const auto controls = [&form, &menus, &playlists] {
        return FullViewControls {form.mainControls(), playlists.WLVollansicht, menus.MAVollansicht};
    };
    // A checkable QAction has already flipped its check mark when triggered is emitted. These
    // handlers go through onClickBeforeToggle instead of a plain connect, as does the equalizer
    // item.
    onClickBeforeToggle(playlists.WLVollansicht, &form, [controls] { WLVollansicht_Click(controls()); });
    onClickBeforeToggle(menus.MAVollansicht, &form, [controls] { MAVollansicht_Click(controls()); });
    QObject::connect(buttons, &FullViewButtons::image11Clicked, &form, [controls] { Image11_Click(controls()); });
    QObject::connect(buttons, &FullViewButtons::image12Clicked, &form, [controls] { Image12_Click(controls()); });
    QObject::connect(buttons->Command11, &QPushButton::clicked, &form, [controls] { Command11_Click(controls()); });
    return buttons;
}

} // namespace

FullViewButtons* wireMenus(Form1& form)
{
    MenuControls& menus = *form.menuControls();
    // close() sends a close event, so the main window's own closing steps run and may still refuse
    // it.
    QObject::connect(menus.XSONAVI[6], &QAction::triggered, &form, [&form] { form.close(); });
    wireArchiveMenu(form, menus);
    wireHelpMenu(form, menus);
    FullViewButtons* buttons = wireFullViews(form, menus);
    // The same as the equalizer icons.
    onClickBeforeToggle(menus.Equalizer, &form, [&form] { EqualizerIcon_Click(*form.mixerControls()); });
    return buttons;
}

} // namespace sonavi
