#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivedatabases.h"
#include "archive/archivepane.h"
#include "archive/frmTitelEinlesen.h"
#include "core/config.h"
#include "decks/DeckSet.h"
#include "shell/MenuControls.h"
#include "shell/frmInfo.h"
#include "shell/frmZuletztCount.h"
#include "shell/menulaunchers.h"

#include <QAction>
#include <QMenu>

namespace sonavi {

namespace {

void wireArchiveMenu(Form1& form, MenuControls& menus)
{
    ArchivePane* pane = form.archivePane();
    QObject::connect(menus.TitelZumMusikarchivHinzufuegen, &QAction::triggered, &form, [&form, pane] {
        frmTitelEinlesen* window =
            frmTitelEinlesen::showWindow(config().windowState.ImportFolder.toString(), pane, &form);
        QObject::disconnect(window, &frmTitelEinlesen::importFolderChanged, &form, nullptr);
        QObject::connect(window, &frmTitelEinlesen::importFolderChanged, &form,
                         [](const QString& folder) { config().windowState.ImportFolder = folder; });
    });
    // Opening the menu enables the archive commands that are built by whether the archive shows titles.
    QObject::connect(menus.musikarchiv, &QMenu::aboutToShow, &form, [&form, &menus, pane] {
        QList<QAction*> items;
        for (QAction* item : {menus.Suchen, menus.AlleTitelAusMusikarchivLoeschen, menus.MADrucken, menus.AutoDj})
            if (!menus.unbuilt().contains(item))
                items << item;
        musikarchivMenuOpening(*pane->Data1, items, &form);
    });
    QObject::connect(menus.AlleTitelAusMusikarchivLoeschen, &QAction::triggered, &form,
                     [&form, pane] { AlleTitelAusMusikarchivLoeschen(*pane->Data1, pane->Label19, &form); });
    QObject::connect(menus.ZuletztGespieltLoeschen, &QAction::triggered, &form,
                     [&form, pane] { frmZuletztCount::showWindow(*pane->Data1, &form); });
}

void wireHelpMenu(Form1& form, MenuControls& menus)
{
    QObject::connect(menus.SonaviHilfe, &QAction::triggered, &form, [] { openHelp(); });
    QObject::connect(menus.FAQimInternet, &QAction::triggered, &form, [] { openWebTarget(faqUrl()); });
    QObject::connect(menus.SONAVIHomepage, &QAction::triggered, &form,
                     [] { openWebTarget(QUrl(homePageAddress())); });
    QObject::connect(menus.EmailAnDenAutor, &QAction::triggered, &form, [] { openWebTarget(mailToAuthorUrl()); });
    QObject::connect(menus.Info, &QAction::triggered, &form, [&form] { frmInfo::showWindow(&form); });
    QObject::connect(menus.AktuelleChartsImWeb, &QAction::triggered, &form, [] { openWebTarget(chartsUrl()); });
}

} // namespace

void wireMenus(Form1& form)
{
    MenuControls& menus = *form.menuControls();
    QObject::connect(menus.XSONAVI[6], &QAction::triggered, &form, [&form] { form.close(); });
    wireArchiveMenu(form, menus);
    wireHelpMenu(form, menus);
    QObject::connect(&form.deckSet(), &DeckSet::showLyrics, &menus,
                     [&menus](const QString& text, const QString& caption) { menus.showLyrics(text, caption); });
}

} // namespace sonavi
